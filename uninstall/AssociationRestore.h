#pragma once
// Undoing the file associations of an installation.

#include "core/String.h"
#include "core/Vector.h"
#include "platform/Win32.h"
#include "uninstall/portable/UninstallFileContents.h"

// For each association in order, below root (HKEY_CLASSES_ROOT for the uninstallation):
// every default value the installation replaced gets its old text back from the value
// backupValueName(productName) beside it (at the extension, the file type, its "DefaultIcon",
// "shell" and the verb's "command"), and that value goes; "DefaultIcon" goes unless its value
// was restored, so does the verb unless its command was, "shell" when left without subkeys,
// and the file type when left without subkeys, with the extension too unless the extension's
// value was restored. So an association made from nothing disappears, and a replaced one is
// as it was. Keys are only
// opened, never created (except the verb, which is then deleted); failures are silent.
void restoreAssociations(const Vector<RecordedAssociation>& associations, const String& productName,
                         HKEY root = HKEY_CLASSES_ROOT);
