#pragma once
// Deleting the whole installation directory at the end of an uninstallation.

#include "core/String.h"

// Whether installDir must stay whatever the product installed there: a drive or network
// root, or one of the system's and the user's special folders (the program files, Windows,
// system, fonts, desktop, documents, start menu, temporary folders and the like) or a folder
// that holds one. Also true when the system cannot make the path full.
bool isProtectedInstallDir(const String& installDir);

// Deletes installDir with everything below it (deleteTree) unless isProtectedInstallDir: a
// product installed into such a folder takes only its own files with it. True when the tree
// was deleted; false when it was refused (nothing deleted) or a part of it stayed.
bool removeInstallTree(const String& installDir);
