#pragma once
// The name of the value that keeps a replaced association value beside it: written by the
// installer where it replaces a default value, read back by the uninstaller when it restores.

#include "core/String.h"

// productName followed by " Backup", with every backslash, CR, LF and tab removed.
String backupValueName(const String& productName);
