/*
 * Builds uncompressed data blocks in the record layout ExtractFiles reads and checks where each
 * file kind lands. The tests also check what enters the shared-file, COM-server, type-library,
 * font and shortcut lists, and which paths enter the uninstall list. The fixture points every
 * target directory into a scratch folder and lets %Here% in destinations expand to it. A last test
 * feeds a block while it is still decoding and checks that a failed decode takes back what was
 * written.
 */
#include "install/FileExtraction.h"

#include "app/InstallerState.h"
#include "app/portable/FatalTexts.h"
#include "archive/format/ArchiveFormat.h"
#include "archive/format/FileRecord.h"
#include "archive/format/SettingsLayout.h"
#include "platform/FileAttributes.h"
#include "platform/WholeFile.h"
#include "platform/Win32.h"
#include "tests/support/DamagedBlock.h"
#include "tests/win/support/ScratchFolder.h"
#include "tests/win/support/ScratchKey.h"
#include "ui/Progress.h"

#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

// One record as the data block holds it.
struct Record {
    // The constructor does not set time; tests that need one assign it afterwards.
    Record(std::string n, uint32_t k, uint32_t f, std::string d, std::string t = "", std::string dest = "")
        : name(std::move(n)), kind(k), flags(f), data(std::move(d)), text(std::move(t)), destination(std::move(dest))
    {
    }
    std::string name;
    uint32_t kind;
    uint32_t flags;
    std::string data;
    // Written after the time fields; the tests use it as a font's or shortcut's title.
    std::string text;
    // Written last. Empty keeps the stored name in the kind's directory, a plain name renames the
    // file, a trailing backslash names a subfolder, and %Here% is expanded.
    std::string destination;
    ArchiveTime time;
};

// Little-endian: 0x01020304 is appended as 04 03 02 01.
void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Appends the text and a terminating NUL, so an empty text is one zero byte.
void putText(std::string& out, const std::string& text)
{
    out += text;
    out.push_back('\0');
}

// The block of records and its stored-size list.
struct Block {
    std::string bytes;
    Vector<int32_t> sizes;

    // Each record holds its name, kind, flags, an attribute word, the data and its checksum, six
    // time fields, then text, an icon name only for shortcut flags, arguments and destination. The
    // data carries no length of its own, so sizes, one entry per record in order, marks where it
    // ends.
    explicit Block(const std::vector<Record>& records)
    {
        for (const Record& r : records) {
            putText(bytes, r.name);
            putU32(bytes, r.kind);
            putU32(bytes, r.flags);
            putU32(bytes, kKeepAttributes);
            bytes += r.data;
            putU32(bytes, archiveChecksum(r.data.data(), static_cast<int>(r.data.size())));
            const int32_t t[6] = {r.time.year, r.time.month, r.time.day, r.time.hour, r.time.minute, r.time.second};
            for (int32_t v : t)
                putU32(bytes, static_cast<uint32_t>(v));
            putText(bytes, r.text);
            if (r.flags & (kFileDesktopShortcut | kFileStartMenuShortcut))
                putText(bytes, "icon.ico");
            putText(bytes, "-args");
            putText(bytes, r.destination);
            sizes.Append(static_cast<int32_t>(r.data.size()));
        }
    }
};

// Set by SetUp for expandHere, which takes no folder of its own.
std::string testFolder;

// %Here% stands for the scratch folder.
void expandHere(String& text)
{
    text.Replace("%Here%", testFolder.c_str());
}

// Gives each test a scratch folder with app, shared, fonts and sys directories, a scratch registry
// key for fonts, and fresh texts and results; extract builds a Block from records and runs
// ExtractFiles over it.
class FileExtractionTest : public testing::Test {
protected:
    void SetUp() override
    {
        testFolder = scratch.Path();
        for (const char* dir : {"app", "shared", "fonts", "sys"})
            CreateDirectoryA((scratch / dir).c_str(), nullptr);
        setup.directories.install = (scratch / "app").c_str();
        setup.directories.shared = (scratch / "shared").c_str();
        setup.directories.fonts = (scratch / "fonts").c_str();
        setup.directories.system = (scratch / "sys").c_str();
        // Points inside app but is not made here; a test that needs it makes it first.
        setup.directories.uninstaller = (scratch / "app\\uninst").c_str();
        setup.writeOptions.writeFailedText = "Write failed";
        setup.directoryFailedText = "Dir failed";
        setup.expand = expandHere;
        setup.fontsRoot = HKEY_CURRENT_USER;
        // Font registrations go to a Fonts subkey of the scratch key under HKEY_CURRENT_USER, not
        // the system's.
        setup.fontsKey = (fontsKey / "Fonts").c_str();
    }

    void extract(const std::vector<Record>& records)
    {
        Block block(records);
        // A null decoding: the whole block is already in memory.
        ExtractFiles(reinterpret_cast<const uint8_t*>(block.bytes.data()),
                     static_cast<uint32_t>(block.bytes.size()), nullptr, block.sizes, setup, texts, results);
    }

    std::string at(const std::string& relative) const { return scratch / relative; }
    std::string read(const std::string& relative) const { return ScratchFolder::ReadFile(at(relative)); }

    ScratchFolder scratch;
    ScratchKey fontsKey;
    ExtractionSetup setup;
    InstallTexts texts;
    ExtractionResults results;
};

// Copies a Vector<String> into std::strings so the lists compare with EXPECT_EQ.
std::vector<std::string> strings(const Vector<String>& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i].CStr());
    return out;
}

} // namespace

TEST_F(FileExtractionTest, PlacesEachKindAndFillsTheLists)
{
    CreateDirectoryA(at("app\\uninst").c_str(), nullptr);
    extract({
        {"plain.txt", kKindInstallDir, 0, "one"},
        {"renamed.txt", kKindInstallDir, 0, "two", "", "Final Name.txt"},
        {"deep\\doc.txt", kKindInstallDir, 0, "three", "", "%Here%\\app\\docs\\"},
        {"lib.dll", kKindSharedDir, 0, "four"},
        {"sys.dll", kKindSystemDir, 0, "five"},
        {"com.dll", kKindSystemComServer, 0, "six"},
        {"tlb.tlb", kKindSystemTypeLibrary, kFileLeaveAtUninstall, "seven"},
        {"face.ttf", kKindFont, 0, "eight", "Face Regular"},
        {"tool.exe", kKindInstallDirStartup, 0, "nine", "Tool"},
        {"un.txt", kKindInstallDir, kFileInUninstallDir | kFileStartMenuShortcut, "ten", "Notes"},
    });

    EXPECT_EQ("", std::string(texts.errors.CStr()));
    EXPECT_EQ("one", read("app\\plain.txt"));
    EXPECT_EQ("two", read("app\\Final Name.txt"));
    EXPECT_EQ("three", read("app\\docs\\doc.txt"));
    EXPECT_EQ("four", read("shared\\lib.dll"));
    EXPECT_EQ("five", read("sys\\sys.dll"));
    EXPECT_EQ("six", read("sys\\com.dll"));
    EXPECT_EQ("seven", read("sys\\tlb.tlb"));
    EXPECT_EQ("eight", read("fonts\\face.ttf"));
    EXPECT_EQ("nine", read("app\\tool.exe"));
    EXPECT_EQ("ten", read("app\\uninst\\un.txt"));

    // Only the shared-directory entry is bare; system-directory entries carry a trailing mark, "^"
    // for the COM server and a space for the others.
    EXPECT_EQ((std::vector<std::string>{at("shared\\lib.dll"), at("sys\\sys.dll") + " ", at("sys\\com.dll") + "^",
                                        at("sys\\tlb.tlb") + " "}),
              strings(results.sharedFiles));
    EXPECT_EQ(std::vector<std::string>{at("sys\\com.dll")}, strings(results.comServers));
    EXPECT_EQ(std::vector<std::string>{at("sys\\tlb.tlb")}, strings(results.typeLibraries));
    ASSERT_EQ(1, results.fonts.Count());
    EXPECT_STREQ("Face Regular", results.fonts[0].title.CStr());
    EXPECT_STREQ("face.ttf", results.fonts[0].storedName.CStr());
    DWORD type = 0;
    std::string registered;
    EXPECT_TRUE(fontsKey.ReadRaw("Fonts", "Face Regular", type, registered));
    // The registered value is the stored name with its NUL, 9 bytes for "face.ttf".
    EXPECT_EQ(std::string("face.ttf", 9), registered);
    ASSERT_EQ(2, results.shortcuts.Count());
    EXPECT_STREQ("Tool", results.shortcuts[0].title.CStr());
    EXPECT_EQ(at("app\\tool.exe"), results.shortcuts[0].destination.CStr());
    // The startup kind alone makes a shortcut; with flags 0 the record held no icon name.
    EXPECT_STREQ("", results.shortcuts[0].icon.CStr());
    EXPECT_STREQ("un.txt", results.shortcuts[1].storedName.CStr());
    EXPECT_STREQ("icon.ico", results.shortcuts[1].icon.CStr());
    EXPECT_STREQ("-args", results.shortcuts[1].arguments.CStr());

    // Kinds 0 and 5 only; the docs directory is new, the installation directory is not.
    const std::string expected = at("app\\plain.txt") + "\r\n" + at("app\\Final Name.txt") + "\r\n~" +
                                 at("app\\docs") + "\r\n" + at("app\\docs\\doc.txt") + "\r\n" +
                                 at("app\\tool.exe") + "\r\n" + at("app\\uninst\\un.txt") + "\r\n";
    EXPECT_EQ(expected, texts.uninstallList.CStr());
}

TEST_F(FileExtractionTest, UninstallEntriesLeftOutByProductOrRecordFlag)
{
    std::vector<Record> records = {
        {"kept.txt", kKindInstallDir, kFileLeaveAtUninstall, "a", "", "sub\\"},
        {"listed.txt", kKindInstallDir, 0, "b", "", "SUB\\"},
        {"again.txt", kKindInstallDir, 0, "c", "", "Sub\\"},
    };
    // Each listed path keeps its record's own spelling: SUB for the directory and listed.txt, Sub
    // for again.txt.
    extract(records);
    // The directory made for a left file is not entered; later files name it once.
    EXPECT_EQ("~" + at("app\\SUB") + "\r\n" + at("app\\SUB\\listed.txt") + "\r\n" + at("app\\Sub\\again.txt") + "\r\n",
              texts.uninstallList.CStr());
}

TEST_F(FileExtractionTest, WholeTreeProductMakesNoUninstallEntries)
{
    // The flag is a bit position, shifted into the 64-bit product flags.
    setup.productFlags = 1ull << kFlagUninstallWholeTree;
    extract({{"other.txt", kKindInstallDir, 0, "d", "", "more\\"}, {"top.txt", kKindInstallDir, 0, "e"}});
    EXPECT_EQ("d", read("app\\more\\other.txt"));
    EXPECT_EQ("e", read("app\\top.txt"));
    EXPECT_STREQ("", texts.uninstallList.CStr());
}

TEST_F(FileExtractionTest, ExistenceModesAndTheExistingFileInTheUninstallList)
{
    scratch.WriteFile("app\\there.txt", "old");
    scratch.WriteFile("app\\left.txt", "old");
    // Values 1 to 3 in the existence field; every other record in this file leaves it 0.
    const uint32_t never = 1u << kFileExistenceShift, ifExists = 2u << kFileExistenceShift,
                   ifMissing = 3u << kFileExistenceShift;
    extract({
        {"never.txt", kKindInstallDir, never, "new"},
        {"absent.txt", kKindInstallDir, ifExists, "new"},
        {"there.txt", kKindInstallDir, ifMissing, "new"},
        {"left.txt", kKindInstallDir, ifMissing | kFileLeaveAtUninstall, "new"},
        {"fresh.txt", kKindInstallDir, ifMissing, "new"},
    });
    // Mode 1 writes nothing even with no file there, and mode 2 writes nothing when the file is
    // absent.
    EXPECT_FALSE(ScratchFolder::Exists(at("app\\never.txt")));
    EXPECT_FALSE(ScratchFolder::Exists(at("app\\absent.txt")));
    EXPECT_EQ("old", read("app\\there.txt"));
    EXPECT_EQ("new", read("app\\fresh.txt"));
    // Mode 3 keeps the existing there.txt yet lists it for uninstall; left.txt is kept too, but
    // its leave flag keeps it off the list.
    EXPECT_EQ(at("app\\there.txt") + "\r\n" + at("app\\fresh.txt") + "\r\n", texts.uninstallList.CStr());
}

TEST_F(FileExtractionTest, DirectoryThatCannotBeMadeSkipsTheFile)
{
    // A file named blocker stands where the destination's directory must be made.
    scratch.WriteFile("app\\blocker", "a file where a directory should go");
    setup.productFlags = 1ull << kFlagVerboseLog;
    extract({{"x.txt", kKindInstallDir, 0, "x", "", "blocker\\"}, {"y.txt", kKindInstallDir, 0, "y"}});

    const std::string errors = texts.errors.CStr();
    const std::string head = "Dir failed " + at("app\\blocker") + "\r\n";
    const std::string tail = "\r\nNot installed: " + at("app\\blocker\\x.txt") + "\r\n\r\n";
    // The errors text must be longer than head and tail together, leaving room for the system's
    // message.
    ASSERT_GT(errors.size(), head.size() + tail.size()) << errors;
    EXPECT_EQ(head, errors.substr(0, head.size()));
    EXPECT_EQ(tail, errors.substr(errors.size() - tail.size()));
    // The system's text for the error stands on one line of its own between them.
    const std::string middle = errors.substr(head.size(), errors.size() - head.size() - tail.size());
    EXPECT_EQ(std::string::npos, middle.find('\n')) << errors;
    EXPECT_EQ(at("app\\y.txt") + "\r\n", texts.uninstallList.CStr());
    // The verbose flag makes y.txt log its stored name and full path; x.txt, never placed, has no
    // line.
    EXPECT_EQ("y.txt -> " + at("app\\y.txt") + "\r\n", texts.log.CStr());
}

TEST_F(FileExtractionTest, SharedFileUpToDateIsLoggedAndKept)
{
    scratch.WriteFile("shared\\lib.dll", "installed");
    ArchiveTime old;
    old.year = 2001;
    old.month = 1;
    old.day = 2;
    old.hour = 3;
    Record r{"lib.dll", kKindSharedDir, 0, "older"};
    // The record's 2001 time is older than the file written just before.
    r.time = old;
    extract({r});
    EXPECT_EQ("installed", read("shared\\lib.dll"));
    EXPECT_EQ(at("shared\\lib.dll") + " is up to date.\r\n", texts.log.CStr());
    // The kept file still enters the shared list, with no mark.
    EXPECT_EQ(std::vector<std::string>{at("shared\\lib.dll")}, strings(results.sharedFiles));
}

// Without records the walk still ends the progress bar at 87 %.
TEST_F(FileExtractionTest, NoRecordsPlaceNothingAndEndTheBarAt87)
{
    OpenProgress();
    HWND bar = FindWindowExA(installerState().progressDialog, nullptr, PROGRESS_CLASSA, nullptr);
    ASSERT_NE(nullptr, bar);
    // Starting at 40 shows that the walk itself moves the bar to 87.
    SetProgress(40);
    extract({});
    EXPECT_EQ(87, SendMessageA(bar, PBM_GETPOS, 0, 0));
    CloseProgress();
    EXPECT_STREQ("", texts.uninstallList.CStr());
    EXPECT_STREQ("", texts.log.CStr());
    EXPECT_TRUE(results.sharedFiles.IsEmpty());
}

namespace {

// A folder of a fixed name: a death test's second process writes where the first looks. It
// holds one file of before, "kept.txt".
std::string fixedFolder(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + name;
    // Clears what an earlier run or the death test left, the files before the sub directory that
    // holds one of them.
    for (const char* file : {"\\first.txt", "\\sub\\second.bin", "\\kept.txt", "\\third.txt"})
        DeleteFileA((dir + file).c_str());
    RemoveDirectoryA((dir + "\\sub").c_str());
    CreateDirectoryA(dir.c_str(), nullptr);
    writeWholeFile((dir + "\\kept.txt").c_str(), "before");
    return dir;
}

} // namespace

// The block still being decoded as the files are written: a good one places them all; one
// damaged inside the third file's data ends the run with code 60 and takes back what the walk
// made (the first file, the directory made for the third); the file that was there before is
// not replaced.
TEST(FileExtractionWhileDecoding, ABlockThatDoesNotDecodeLeavesNothingBehind)
{
    // A fixed seed gives the same 1.2 MB text in the death test's second process, which builds the
    // block again.
    std::mt19937 rng(8);
    std::string second;
    while (second.size() < 1200000)
        second += std::to_string(rng() % 1000) + (rng() % 5 ? " " : "\r\n");
    const Block block({{"first.txt", kKindInstallDir, 0, "the first file"},
                       {"kept.txt", kKindInstallDir, 0, "after"},
                       {"second.bin", kKindInstallDir, 0, second, "", "sub\\"},
                       {"third.txt", kKindInstallDir, 0, "the third file"}});
    const std::string dir = fixedFolder("quiv-extract-while-decoding");
    ExtractionSetup setup;
    setup.directories.install = dir.c_str();
    setup.writeOptions.writeFailedText = "Write failed";
    // Returns false only when decoding cannot start; texts and results are thrown away.
    auto extract = [&](const std::vector<uint8_t>& compressed) {
        BlockDecoding decoding;
        if (!decoding.start(compressed.data(), static_cast<int>(compressed.size()), INT32_MAX))
            return false;
        InstallTexts texts;
        ExtractionResults results;
        // The decoding is passed so ExtractFiles follows it rather than treating the block as
        // whole.
        ExtractFiles(decoding.output(), decoding.outputLength(), &decoding, block.sizes, setup, texts, results);
        return true;
    };

    // With the damage offset at the block's full length the block decodes, as the reads below
    // confirm.
    ASSERT_TRUE(extract(compressedWithDamage(block.bytes, block.bytes.size())));
    EXPECT_EQ("the first file", ScratchFolder::ReadFile(dir + "\\first.txt"));
    EXPECT_TRUE(second == ScratchFolder::ReadFile(dir + "\\sub\\second.bin"));
    EXPECT_EQ("after", ScratchFolder::ReadFile(dir + "\\kept.txt"));
    EXPECT_EQ("the third file", ScratchFolder::ReadFile(dir + "\\third.txt"));

    // Restores the folder to its one file of before, so the death test starts as the first run
    // did.
    fixedFolder("quiv-extract-while-decoding");
    const std::vector<uint8_t> damaged = compressedWithDamage(block.bytes, block.bytes.size() / 2);
    EXPECT_EXIT(extract(damaged), testing::ExitedWithCode(3),
                testing::HasSubstr(corruptInstallerText(String(), kCorruptDataBlock).CStr()));
    // Checked in this process after the child exits: what the child made is gone.
    EXPECT_FALSE(ScratchFolder::Exists(dir + "\\first.txt"));
    EXPECT_FALSE(ScratchFolder::Exists(dir + "\\sub"));
    EXPECT_EQ("before", ScratchFolder::ReadFile(dir + "\\kept.txt"));
    EXPECT_FALSE(ScratchFolder::Exists(dir + "\\third.txt"));
}
