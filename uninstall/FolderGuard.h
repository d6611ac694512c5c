#pragma once
// What the uninstaller never removes, whatever a product put there: drive and network roots,
// the system's and the user's special folders (the program files, Windows, system, fonts,
// desktop, documents, start menu, temporary folders and the like) and every folder that holds
// one. A user who installed a product into such a folder, or whose folder a product's empty
// directory sat in, keeps the folder.

#include "core/String.h"

// Whether dir is such a folder (compared in full, long form); also true when the system cannot
// make the path full. The special folders are looked up once.
bool isProtectedFolder(const String& dir);

// Removes the directory dir when it is empty (removeDirectory) and not isProtectedFolder. True
// when it went.
bool removeEmptyFolder(const String& dir);

// Deletes installDir with everything below it (deleteTree) unless isProtectedFolder: a product
// installed into such a folder takes only its own files with it. True when the tree was
// deleted; false when it was refused (nothing deleted) or a part of it stayed.
bool removeInstallTree(const String& installDir);
