#pragma once
// The folders that deleting an installation's whole directory tree must leave alone: a user
// who installed a product into a system or personal folder must not lose that folder.

#include "core/String.h"
#include "core/Vector.h"

class PathVariableSource;

// Appends to folders the value of every path variable that names a system or personal folder
// (all but the drives, the installation's and the shared directory and the installer's own
// file and directory); the device directory's list is split at ';'; empty values are left out.
void collectSpecialFolders(PathVariableSource& source, Vector<String>& folders);

// Whether deleting the tree at path would take more than the product's own folder: path is a
// drive or network-share root, or equals or holds one of folders. Letter case and trailing
// backslashes are disregarded; the texts are compared as they are (pass full paths).
bool treeHoldsProtectedFolder(const String& path, const Vector<String>& folders);
