/*
 * Runs ProcessDeletions over short FileDeletion lists in a scratch folder and checks which files
 * go, the log lines written and whether a restart is flagged. A file held open is either logged as
 * failed or, with flag 2, scheduled for the restart.
 */
#include "install/FileDeletions.h"
#include "platform/FileAttributes.h"
#include "platform/Win32.h"
#include "tests/win/support/RestartFlag.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds one deletion entry; the condition is narrowed to the int8_t the field holds.
FileDeletion entry(const char* path, int condition, const char* value, uint32_t flags = 0)
{
    FileDeletion e;
    e.path = path;
    e.condition = static_cast<int8_t>(condition);
    e.value = value;
    e.flags = flags;
    return e;
}

// The deletions of a whole (not decoding) file-data block.
void processDeletions(const Array<FileDeletion>& list, const std::string& dir, InstallTexts& texts)
{
    ChangeJournal whole;
    whole.follow(nullptr);
    ProcessDeletions(list, dir.c_str(), texts, whole);
}

} // namespace

TEST(FileDeletions, SizeConditionAndProtectedFiles)
{
    clearRestartRequired();
    ScratchFolder scratch;
    const std::string small = scratch.WriteFile("small.tmp", "abc");
    const std::string large = scratch.WriteFile("large.tmp", "0123456789");
    const std::string other = scratch.WriteFile("keep.txt", "x");
    const std::string hidden = scratch.WriteFile("sub.log", "y");
    // Read-only and hidden attributes do not stop the deletion checked below.
    ASSERT_TRUE(setAttributes(hidden.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));

    Array<FileDeletion> list(2);
    // With condition 6 and "5", small.tmp (3 bytes) goes while large.tmp (10 bytes) stays;
    // keep.txt matches neither entry.
    list[0] = entry("*.tmp", 6, "5");
    list[1] = entry("sub.log", 0, "");
    InstallTexts texts;
    processDeletions(list, scratch.Path(), texts);

    EXPECT_FALSE(ScratchFolder::Exists(small));
    EXPECT_TRUE(ScratchFolder::Exists(large));
    EXPECT_TRUE(ScratchFolder::Exists(other));
    EXPECT_FALSE(ScratchFolder::Exists(hidden));
    EXPECT_EQ("Deleted file: " + small + "\r\nDeleted file: " + hidden + "\r\n", texts.log.CStr());
    EXPECT_FALSE(restartRequired());
}

TEST(FileDeletions, FileInUseIsLoggedOrScheduled)
{
    clearRestartRequired();
    ScratchFolder scratch;
    const std::string busy = scratch.WriteFile("busy.dat", "b");
    // Share mode 0 holds the file open without sharing, so deleting it now fails.
    HANDLE h = CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);

    Array<FileDeletion> now(1);
    now[0] = entry("busy.dat", 0, "");
    InstallTexts logged;
    processDeletions(now, scratch.Path(), logged);
    // Find returning 0 means the log begins with this text; the system's reason follows it.
    EXPECT_EQ(0, logged.log.Find(("Failed to delete file '" + busy + "': ").c_str()));
    EXPECT_FALSE(restartRequired());

    Array<FileDeletion> later(1);
    later[0] = entry("busy.dat", 0, "", 2);
    InstallTexts scheduled;
    processDeletions(later, scratch.Path(), scheduled);
    // The handle is closed only after the call, so the file is still busy while it runs.
    CloseHandle(h);
    EXPECT_EQ(0, scheduled.log.Find(("File '" + busy + "' will be deleted after rebooting: ").c_str()));
    EXPECT_TRUE(restartRequired());
    EXPECT_TRUE(scheduled.errors.IsEmpty());
}
