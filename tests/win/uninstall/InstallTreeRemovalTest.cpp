/*
 * Checks isProtectedInstallDir and removeInstallTree. A product's own folder under a scratch
 * folder is not protected and goes with everything it holds. Special folders, the folders holding
 * them and drive roots are protected however they are spelled. A protected tree is refused.
 */
#include "uninstall/InstallTreeRemoval.h"

#include "install/PathVariables.h"
#include "install/portable/FolderLookup.h"
#include "platform/ProcessPaths.h"
#include "platform/SystemPaths.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

TEST(InstallTreeRemoval, AProductsOwnFolderGoesWithEverythingInIt)
{
    ScratchFolder scratch;
    const std::string app = scratch / "App";
    ASSERT_TRUE(CreateDirectoryA(app.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((app + "\\Data").c_str(), nullptr));
    scratch.WriteFile("App\\Data\\a.txt", "a");
    EXPECT_FALSE(isProtectedInstallDir(app.c_str()));
    // The trailing backslash is accepted. The nested Data folder and its file go with App, while
    // the scratch parent stays.
    EXPECT_TRUE(removeInstallTree((app + "\\").c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(app));
    EXPECT_TRUE(ScratchFolder::Exists(scratch.Path()));
}

TEST(InstallTreeRemoval, SpecialFoldersAndTheFoldersThatHoldThemStay)
{
    initPlatformPaths();
    FolderLookup& folders = specialFolders();
    const String favorites = folders.favoritesDir();
    const String fonts = folders.fontDir();
    const String programs = folders.programFilesDir();
    // Every spelling must count as protected: a trailing backslash, the profile above Favorites,
    // the short name, a path climbing back with .., and a drive with or without its backslash.
    const String cases[] = {
        favorites,
        favorites + "\\",
        parentDirectory(favorites),   // the user's profile holds it
        folders.programsMenuDir(),
        programs,
        shortPath(programs),          // the same folder by its short name
        programs + "\\App\\..",
        fonts,
        windowsDir(),
        tempDir(),
        "C:\\",
        "C:",
    };
    for (const String& dir : cases)
        EXPECT_TRUE(isProtectedInstallDir(dir)) << dir.CStr();
    // A product folder inside one of them is the product's own.
    EXPECT_FALSE(isProtectedInstallDir(programs + "\\Vendor\\App"));
    EXPECT_FALSE(isProtectedInstallDir(favorites + "\\App"));
}

TEST(InstallTreeRemoval, RefusedTreeKeepsEverything)
{
    // The temporary directory is the user's: refused, whatever it holds.
    ScratchFolder scratch;
    scratch.WriteFile("mine.txt", "mine");
    // Refused with false. The scratch file written just before must still be there afterwards.
    EXPECT_FALSE(removeInstallTree(tempDir()));
    EXPECT_TRUE(ScratchFolder::Exists(scratch / "mine.txt"));
}
