/*
 * Exercises WriteFile, which writes a byte buffer to a path, stamps the file with an archive time
 * and applies attributes, and reports failures into InstallTexts as error or log lines. Each test
 * makes its own ScratchFolder and InstallTexts, so the texts start empty for every case. The
 * helpers supply options whose failure text the error lines must begin with, one fully set archive
 * time, and the file's last-write time read back through fileTimes. The sixth argument decides
 * whether a destination that cannot be written is registered for replacement at restart.
 */
#include "install/FileWriter.h"
#include "platform/FileAttributes.h"
#include "platform/SystemErrorText.h"
#include "platform/Win32.h"
#include "platform/portable/DateTime.h"
#include "tests/win/support/RestartFlag.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the failure text is set; a failed write's message must start with it followed by a blank,
// which the tests check as Find(...) == 0.
FileWriteOptions options()
{
    FileWriteOptions o;
    o.writeFailedText = "Could not write";
    return o;
}

// A fully set archive time; the tests compare its year, day, hour and minute with the written
// file, and clearing its month marks it as unset.
ArchiveTime march5()
{
    ArchiveTime t;
    t.year = 2007;
    t.month = 3;
    t.day = 5;
    t.hour = 14;
    t.minute = 30;
    t.second = 10;
    return t;
}

// fileTimes fills creation, access and last-write times; only the last-write time is returned,
// because that is the one compared with the archive time.
DateTime lastWrite(const String& path)
{
    DateTime c, a, w;
    fileTimes(path.CStr(), c, a, w);
    return w;
}

} // namespace

TEST(FileWriter, WritesBytesTimeAndMaskedAttributes)
{
    ScratchFolder scratch;
    const String path = (scratch / "a.txt").c_str();
    InstallTexts texts;
    const uint32_t wanted = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_DIRECTORY; // the directory bit is not settable
    FileWriteOptions o = options();
    o.verify = true;
    // With verify set the write must still succeed and add nothing to either text.
    ASSERT_TRUE(WriteFile(path, "hello", 5, march5(), wanted, false, o, texts));
    EXPECT_EQ("hello", ScratchFolder::ReadFile(path.CStr()));
    DateTime w = lastWrite(path);
    EXPECT_EQ(2007, w.year);
    EXPECT_EQ(5, w.day);
    EXPECT_EQ(14, w.hour);
    EXPECT_EQ(30, w.minute);
    int32_t attributes = getAttributes(path.CStr());
    // Only the three requested bits are compared, since the file may carry others; of these,
    // read-only and hidden must be set and the directory bit must be clear.
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
              attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_DIRECTORY));
    // A write that succeeds leaves both texts empty, so any line here would mean something was
    // reported.
    EXPECT_TRUE(texts.errors.IsEmpty());
    EXPECT_TRUE(texts.log.IsEmpty());
}

TEST(FileWriter, UnsetTimeAndKeptAttributesStayAsWritten)
{
    ScratchFolder scratch;
    const String path = (scratch / "b.txt").c_str();
    InstallTexts texts;
    ArchiveTime noDate = march5();
    // A zero month marks the archive time as unset, so the file keeps the time it was written
    // rather than taking the archive's year.
    noDate.month = 0;
    // All bits set as attributes keeps the attributes as written, so even an empty file does not
    // become read-only.
    ASSERT_TRUE(WriteFile(path, "", 0, noDate, 0xFFFFFFFFu, false, options(), texts));
    EXPECT_NE(2007, lastWrite(path).year);
    EXPECT_FALSE(isReadOnly(path.CStr()));
}

// A new file is created where nothing is; what is there is replaced (through a temporary file
// beside it, none left over) or, when a folder or nothing to write into is in the way, left as it
// was with the system's reason in the error text.
TEST(FileWriter, CreatesNewReplacesExistingAndLeavesWhatCannotBeWritten)
{
    ScratchFolder scratch;
    ASSERT_TRUE(CreateDirectoryA((scratch / "Old").c_str(), nullptr));
    const String existing = scratch.WriteFile("Old\\x.txt", "older and longer").c_str();
    const String fresh = (scratch / "Old\\y.txt").c_str();
    InstallTexts texts;
    // On failure the error and log text are printed with the assertion.
    ASSERT_TRUE(WriteFile(existing, "new", 3, march5(), 0xFFFFFFFFu, true, options(), texts))
        << texts.errors.CStr() << texts.log.CStr();
    ASSERT_TRUE(WriteFile(fresh, "fresh", 5, march5(), 0xFFFFFFFFu, false, options(), texts));
    EXPECT_EQ("new", ScratchFolder::ReadFile(existing.CStr()));
    EXPECT_EQ("fresh", ScratchFolder::ReadFile(fresh.CStr()));
    EXPECT_EQ(2007, lastWrite(existing).year);
    EXPECT_EQ(2007, lastWrite(fresh).year);
    EXPECT_TRUE(texts.errors.IsEmpty());
    // Counting the folder's entries shows the replacement left no temporary file behind: only the
    // two special entries and the two written files remain.
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((scratch / "Old\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    int entries = 0;
    do {
        ++entries;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    EXPECT_EQ(4, entries); // ".", "..", x.txt, y.txt

    const String folder = (scratch / "Old").c_str();
    InstallTexts onFolder;
    // A folder in the way makes the write fail with the access-denied reason after the failure
    // text, and the folder stays.
    EXPECT_FALSE(WriteFile(folder, "x", 1, march5(), 0xFFFFFFFFu, false, options(), onFolder));
    EXPECT_EQ(0, onFolder.errors.Find("Could not write "));
    EXPECT_NE(-1, onFolder.errors.Find(systemErrorText(ERROR_ACCESS_DENIED).CStr()));
    EXPECT_NE(-1, getAttributes(folder.CStr()) & FILE_ATTRIBUTE_DIRECTORY);

    const String nowhere = (scratch / "Missing\\z.txt").c_str();
    InstallTexts noFolder;
    // A file under a missing folder fails with path-not-found, and WriteFile does not make the
    // folder: its attributes read back as -1.
    EXPECT_FALSE(WriteFile(nowhere, "z", 1, march5(), 0xFFFFFFFFu, false, options(), noFolder));
    EXPECT_NE(-1, noFolder.errors.Find(systemErrorText(ERROR_PATH_NOT_FOUND).CStr()));
    EXPECT_EQ(-1, getAttributes((scratch / "Missing").c_str()));
}

// A read-only destination (the test bed's Wine refuses to write it, as Windows does) is
// written only when the attributes are cleared after the first failure.
TEST(FileWriter, ReadOnlyDestinationIsWrittenOnlyWithAttributeClearing)
{
    ScratchFolder scratch;
    const String path = scratch.WriteFile("ro.txt", "old").c_str();
    // Hidden is set with read-only so that the later check shows both being cleared.
    ASSERT_TRUE(setAttributes(path.CStr(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));

    InstallTexts refused;
    // Without clearAttributesOnFailure the write fails, the old bytes remain and the read-only bit
    // is kept.
    EXPECT_FALSE(WriteFile(path, "new", 3, march5(), 0xFFFFFFFFu, false, options(), refused));
    EXPECT_EQ("old", ScratchFolder::ReadFile(path.CStr()));
    EXPECT_EQ(0, refused.errors.Find("Could not write "));
    EXPECT_TRUE(isReadOnly(path.CStr()));

    InstallTexts texts;
    FileWriteOptions o = options();
    o.clearAttributesOnFailure = true;
    EXPECT_TRUE(WriteFile(path, "new", 3, march5(), 0xFFFFFFFFu, false, o, texts));
    EXPECT_EQ("new", ScratchFolder::ReadFile(path.CStr()));
    // The attributes requested are all bits set, meaning keep, so the cleared bits are not put
    // back after the write.
    EXPECT_EQ(0, getAttributes(path.CStr()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(texts.errors.IsEmpty());
}

TEST(FileWriter, FileInUseIsReplacedAtRestartWhenItExisted)
{
    ScratchFolder scratch;
    const String path = scratch.WriteFile("busy.dll", "old").c_str();
    // Share mode 0 holds the file exclusively, so WriteFile cannot open or replace it while this
    // handle is open.
    HANDLE h = CreateFileA(path.CStr(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);

    // The restart flag outlives any one call, so it is cleared first to make the checks below
    // depend only on this test.
    clearRestartRequired();
    InstallTexts fresh;
    // With the sixth argument false a busy file is a plain failure: no restart is requested and
    // the message goes to the errors.
    EXPECT_FALSE(WriteFile(path, "new", 3, march5(), 0xFFFFFFFFu, false, options(), fresh));
    EXPECT_FALSE(restartRequired());
    EXPECT_EQ(0, fresh.errors.Find("Could not write "));

    InstallTexts texts;
    // With it true the call still returns false, but the new bytes go to a temporary file
    // registered to replace the destination at restart, and the message goes to the log instead of
    // the errors.
    EXPECT_FALSE(WriteFile(path, "new", 3, march5(), 0xFFFFFFFFu, true, options(), texts));
    CloseHandle(h);
    EXPECT_TRUE(restartRequired());
    EXPECT_TRUE(texts.errors.IsEmpty());
    EXPECT_EQ(0, texts.log.Find("Could not write "));
    std::string log = texts.log.CStr();
    const std::string registered = " has been successfully registered for replacement.\r\n"
                                   "Temporary file is ";
    // The log reads "P has been successfully registered for replacement.\r\nTemporary file is
    // T\r\n"; the substring starts just after the phrase and is cut at the next CRLF, leaving T.
    size_t at = log.find(std::string(path.CStr()) + registered);
    ASSERT_NE(std::string::npos, at);
    std::string temporary = log.substr(at + path.Length() + registered.size());
    temporary = temporary.substr(0, temporary.find("\r\n"));
    EXPECT_EQ("new", ScratchFolder::ReadFile(temporary));
    EXPECT_NE(std::string::npos, temporary.find("QVT"));
    // "Reboot will be required." is 24 characters and the whole phrase 28, so find + 24 == size -
    // 4 holds only when the phrase ends the log.
    EXPECT_EQ(log.size() - 4, log.find("Reboot will be required.\r\n\r\n") + 24);
}
