#include "install/ChangeJournal.h"

#include "app/portable/FatalTexts.h"
#include "archive/BlockDecoding.h"
#include "archive/format/ArchiveFormat.h"
#include "platform/FileAttributes.h"
#include "platform/WholeFile.h"
#include "platform/Win32.h"
#include "tests/support/DamagedBlock.h"
#include "tests/win/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A folder of a fixed name (a death test's second process makes what the first looks at) with
// one file of before, old.txt; what a run made in it before is gone.
std::string fixedFolder()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + "quiv-change-journal";
    for (const char* file : {"\\new\\deep\\made.txt", "\\top.txt"}) {
        SetFileAttributesA((dir + file).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA((dir + file).c_str());
    }
    RemoveDirectoryA((dir + "\\new\\deep").c_str());
    RemoveDirectoryA((dir + "\\new").c_str());
    CreateDirectoryA(dir.c_str(), nullptr);
    writeWholeFile((dir + "\\old.txt").c_str(), "before");
    return dir;
}

// Makes two directories and two files (one read-only) through the journal before it follows
// the decoding of block; then writes old.txt over, which waits for the block.
void makeThenReplace(const std::string& dir, const std::vector<uint8_t>& block)
{
    ChangeJournal journal;
    ASSERT_TRUE(journal.makeDirectory((dir + "\\new\\deep").c_str()));
    for (const char* file : {"\\new\\deep\\made.txt", "\\top.txt"}) {
        journal.beforeWriting((dir + file).c_str());
        writeWholeFile((dir + file).c_str(), "made");
    }
    setAttributes((dir + "\\top.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    BlockDecoding decoding;
    ASSERT_TRUE(decoding.start(block.data(), static_cast<int>(block.size()), INT32_MAX));
    journal.follow(&decoding);
    journal.beforeWriting((dir + "\\old.txt").c_str());
    EXPECT_FALSE(journal.undecided());
    writeWholeFile((dir + "\\old.txt").c_str(), "after");
}

} // namespace

// What the journal noted stays when the block decodes, and goes (read-only or not, the
// directories too) when it does not, which ends the run with code 60 before the file of before
// is written over.
TEST(ChangeJournal, ABlockThatDoesNotDecodeTakesBackWhatWasMade)
{
    std::string data;
    for (int i = 0; data.size() < 3000000; ++i)
        data += std::to_string(i * 7919 % 1000) + (i % 9 ? " " : "\r\n");
    const std::string dir = fixedFolder();
    makeThenReplace(dir, compressedWithDamage(data, data.size()));
    EXPECT_EQ("made", ScratchFolder::ReadFile(dir + "\\new\\deep\\made.txt"));
    EXPECT_EQ("made", ScratchFolder::ReadFile(dir + "\\top.txt"));
    EXPECT_EQ("after", ScratchFolder::ReadFile(dir + "\\old.txt"));

    fixedFolder();
    EXPECT_EXIT(makeThenReplace(dir, compressedWithDamage(data, data.size() / 2)), testing::ExitedWithCode(3),
                testing::HasSubstr(corruptInstallerText(String(), kCorruptDataBlock).CStr()));
    EXPECT_FALSE(ScratchFolder::Exists(dir + "\\new"));
    EXPECT_FALSE(ScratchFolder::Exists(dir + "\\top.txt"));
    EXPECT_EQ("before", ScratchFolder::ReadFile(dir + "\\old.txt"));
}
