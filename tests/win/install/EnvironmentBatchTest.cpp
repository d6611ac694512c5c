/*
 * Runs RunBatch in scratch folders and checks several things. The batch sees InstallDir,
 * InstallDrive and FontDir, and QUIVBAT.BAT is gone afterwards whether or not the call waits.
 * Blank text or an unwritable folder runs nothing.
 */
#include "install/EnvironmentBatch.h"
#include "install/PathVariables.h"
#include "install/portable/FolderLookup.h"
#include "platform/File.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Waits up to ten seconds for a file to appear (exists) or go.
bool awaitFile(const std::string& path, bool exists)
{
    for (int i = 0; i < 200 && ScratchFolder::Exists(path) != exists; ++i)
        Sleep(50);
    return ScratchFolder::Exists(path) == exists;
}

} // namespace

TEST(EnvironmentBatch, ExportsThePathVariablesAndDeletesItsFile)
{
    ScratchFolder scratch;
    // With a pause line, only its removal lets the run end.
    EXPECT_TRUE(RunBatch(scratch.Path().c_str(), true, true,
                         "echo %InstallDir%^|%InstallDrive%^|%FontDir%> out.txt\npause\n"));
    // The drive letter and colon, "C:" for a folder under C:\.
    const std::string drive = scratch.Path().substr(0, 2);
    EXPECT_EQ(scratch.Path() + "|" + drive + "|" + specialFolders().fontDir().CStr() + "\r\n",
              ScratchFolder::ReadFile(scratch / "out.txt"));
    EXPECT_FALSE(ScratchFolder::Exists(scratch / "QUIVBAT.BAT"));
}

TEST(EnvironmentBatch, WithoutWaitingTheBatchDeletesItsOwnFile)
{
    ScratchFolder scratch;
    // Without waiting, the call can return before the batch writes, hence the polling below.
    EXPECT_TRUE(RunBatch(scratch.Path().c_str(), true, false, "echo ran> out.txt"));
    EXPECT_TRUE(awaitFile(scratch / "out.txt", true));
    EXPECT_TRUE(awaitFile(scratch / "QUIVBAT.BAT", false));
    EXPECT_EQ("ran\r\n", ScratchFolder::ReadFile(scratch / "out.txt"));
}

TEST(EnvironmentBatch, BlankTextsAndUnwritableFilesRunNothing)
{
    ScratchFolder scratch;
    // Whitespace alone counts as blank: the call returns false and writes no batch file.
    EXPECT_FALSE(RunBatch(scratch.Path().c_str(), true, true, " \r\n\t"));
    EXPECT_FALSE(ScratchFolder::Exists(scratch / "QUIVBAT.BAT"));
    // (Without the writer's pauses between its attempts.)
    const FileWaitFunction wait = SetFileWaitFunction([](unsigned) {});
    // The folder does not exist, so writing the batch file fails.
    EXPECT_FALSE(RunBatch((scratch / "missing").c_str(), true, true, "echo ran> out.txt"));
    // Restores the previous wait function for the tests that follow.
    SetFileWaitFunction(wait);
}
