/*
 * Checks the folder guard against real folders. A product's own tree under a scratch folder is not
 * protected and may be removed. Special folders, the folders that hold them and drive roots are
 * reported protected however the path is spelled. removeEmptyFolder deletes a folder only when it
 * holds nothing and is not special.
 */
#include "uninstall/FolderGuard.h"

#include "install/PathVariables.h"
#include "install/portable/FolderLookup.h"
#include "platform/ProcessPaths.h"
#include "platform/SystemPaths.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

TEST(FolderGuard, AProductsOwnFolderGoesWithEverythingInIt)
{
    ScratchFolder scratch;
    const std::string app = scratch / "App";
    ASSERT_TRUE(CreateDirectoryA(app.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((app + "\\Data").c_str(), nullptr));
    scratch.WriteFile("App\\Data\\a.txt", "a");
    EXPECT_FALSE(isProtectedFolder(app.c_str()));
    // The path ends in a backslash. The whole tree, with its nested Data folder and file, is
    // expected gone, while the scratch parent stays.
    EXPECT_TRUE(removeInstallTree((app + "\\").c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(app));
    EXPECT_TRUE(ScratchFolder::Exists(scratch.Path()));
}

TEST(FolderGuard, SpecialFoldersAndTheFoldersThatHoldThemStay)
{
    initPlatformPaths();
    FolderLookup& folders = specialFolders();
    const String favorites = folders.favoritesDir();
    const String fonts = folders.fontDir();
    const String programs = folders.programFilesDir();
    // Each spelling must resolve to a protected folder: a trailing backslash, the profile above
    // Favorites, the short name, a path that climbs back with .., and a drive with or without its
    // backslash.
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
        EXPECT_TRUE(isProtectedFolder(dir)) << dir.CStr();
    // A product folder inside one of them is the product's own.
    EXPECT_FALSE(isProtectedFolder(programs + "\\Vendor\\App"));
    EXPECT_FALSE(isProtectedFolder(favorites + "\\App"));
}

TEST(FolderGuard, AnEmptyFolderGoesUnlessItIsSpecial)
{
    ScratchFolder scratch;
    const std::string empty = scratch / "Empty";
    ASSERT_TRUE(CreateDirectoryA(empty.c_str(), nullptr));
    // True only when the folder went. The scratch folder itself is refused once kept.txt is in it.
    EXPECT_TRUE(removeEmptyFolder(empty.c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(empty));
    scratch.WriteFile("kept.txt", "k");
    EXPECT_FALSE(removeEmptyFolder(scratch.Path().c_str()));  // not empty
    // The test prefix's Favorites folder is empty: only the guard keeps it.
    const String favorites = specialFolders().favoritesDir();
    EXPECT_FALSE(removeEmptyFolder(favorites));
    EXPECT_TRUE(ScratchFolder::Exists(favorites.CStr()));
}
