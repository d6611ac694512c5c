/*
 * Checks that the backup value name is the product name with backslashes, CR, LF and tabs dropped,
 * plus " Backup".
 */
#include "install/portable/BackupValueName.h"

#include <gtest/gtest.h>

#include <string>

TEST(BackupValueName, ProductNameWithoutBackslashesAndLineCharacters)
{
    EXPECT_EQ(std::string("Quiv Demo Backup"), backupValueName("Quiv Demo").CStr());
    EXPECT_EQ(std::string("AB C Backup"), backupValueName("A\\B\r\n\t C").CStr());
    EXPECT_EQ(std::string(" Backup"), backupValueName("").CStr());
}
