/*
 * Checks the targets of uninstall removals against the special folders. The folder list is built
 * once and normalised to full form, and each removal first tests its target with
 * treeHoldsProtectedFolder.
 */
#include "uninstall/FolderGuard.h"

#include "install/PathVariables.h"
#include "install/portable/PathValues.h"
#include "platform/Directories.h"
#include "platform/ProcessPaths.h"
#include "platform/SystemPaths.h"
#include "uninstall/portable/ProtectedFolders.h"

namespace {

// The special folders in their full, long form, so that a short name or a ".." cannot hide one.
const Vector<String>& specialFolderList()
{
    // The flag is set before the list is built, so later calls reuse the same list for the rest of
    // the process.
    static bool made = false;
    static Vector<String> folders;
    if (!made) {
        made = true;
        initPlatformPaths();
        PathValues values(specialFolders());
        values.tempDir = tempDir();
        values.windowsDir = windowsDir();
        collectSpecialFolders(values, folders);
        for (String& folder : folders) {
            String full = fullPath(folder);
            // A folder whose full path cannot be made keeps its original text.
            if (!full.IsEmpty())
                folder = static_cast<String&&>(full);
        }
    }
    return folders;
}

} // namespace

bool isProtectedFolder(const String& dir)
{
    const String full = fullPath(dir);
    // An empty full path counts as protected, so the removal is refused.
    return full.IsEmpty() || treeHoldsProtectedFolder(full, specialFolderList());
}

bool removeEmptyFolder(const String& dir)
{
    // The && stops removeDirectory from running on a protected folder.
    return !isProtectedFolder(dir) && removeDirectory(dir);
}

bool removeInstallTree(const String& installDir)
{
    return !isProtectedFolder(installDir) && deleteTree(installDir);
}
