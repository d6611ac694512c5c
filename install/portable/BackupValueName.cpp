/*
 * Derives the backup value's name from the product name alone.
 */
#include "install/portable/BackupValueName.h"

String backupValueName(const String& productName)
{
    String name = productName + " Backup";
    name.RemoveChars("\\\r\n\t");
    return name;
}
