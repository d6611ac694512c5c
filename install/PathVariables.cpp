/*
 * Expands path variables in a text. Each call builds a fresh PathValues from the run state, the
 * shared path, the process's own paths and the special folders, which are made once. Every Expand
 * overload ends in the three-argument one.
 */
#include "install/PathVariables.h"

#include "app/InstallerState.h"
#include "archive/portable/ProductSettings.h"
#include "install/SystemFolderSource.h"
#include "install/portable/PathValues.h"
#include "install/portable/FolderLookup.h"
#include "platform/ProcessPaths.h"

FolderLookup& specialFolders()
{
    static SystemFolderSource source;
    // Both are made on the first call and kept for the process. source is declared first, so it is
    // built before folders refers to it and destroyed after it.
    static FolderLookup folders(source);
    return folders;
}

void Expand(String& text)
{
    Expand(text, specialFolders());
}

void ExpandPathVariables(String& text)
{
    Expand(text);
}

void Expand(String& text, FolderLookup& folders)
{
    Expand(text, folders, productSettings().sharedPath);
}

void Expand(String& text, FolderLookup& folders, const String& sharedDir)
{
    // A text without '%' returns at once, skipping the platform-path setup and the gathering of
    // every directory.
    if (text.FindChar('%') < 0)
        return;
    PathValues values = processPathValues(folders, sharedDir);
    expandPathVariables(text, values);
}

PathValues processPathValues(FolderLookup& folders, const String& sharedDir)
{
    initPlatformPaths();
    PathValues values(folders);
    values.installDir = installerState().installDir;
    values.sharedDir = sharedDir;
    values.installerPath = selfPath();
    values.installerDir = selfDir();
    values.installerName = selfName();
    values.tempDir = tempDir();
    values.windowsDir = windowsDir();
    return values;
}
