/*
 * Decides whether an installation directory may be deleted as a whole and deletes it. Unlike a
 * cached list, the special folders are collected and made full again on every call.
 */
#include "uninstall/InstallTreeRemoval.h"

#include "install/PathVariables.h"
#include "install/portable/PathValues.h"
#include "platform/Directories.h"
#include "platform/ProcessPaths.h"
#include "platform/SystemPaths.h"
#include "uninstall/portable/ProtectedFolders.h"

bool isProtectedInstallDir(const String& installDir)
{
    const String tree = fullPath(installDir);
    // A path that cannot be made full is treated as protected.
    if (tree.IsEmpty())
        return true;
    PathValues values(specialFolders());
    values.tempDir = tempDir();
    values.windowsDir = windowsDir();
    Vector<String> folders;
    collectSpecialFolders(values, folders);
    // Both sides in their full, long form, so that a short name or a ".." cannot hide a folder.
    for (String& folder : folders) {
        String full = fullPath(folder);
        if (!full.IsEmpty())
            folder = static_cast<String&&>(full);
    }
    return treeHoldsProtectedFolder(tree, folders);
}

bool removeInstallTree(const String& installDir)
{
    // The && means deleteTree runs only after the protection check passes.
    return !isProtectedInstallDir(installDir) && deleteTree(installDir);
}
