/*
 * Tests ProgramFile, which opens a file and reads bytes at given offsets: a read must lie wholly
 * inside the file, a zero-byte read at the end succeeds, a seek past the end succeeds though
 * reading there fails, and while it is open others may read the file but not open it for writing.
 * TempFile writes the given bytes to a new temporary file and deletes it when destroyed.
 */
#include "archive/ProgramFile.h"

#include "platform/Win32.h"

#include <gtest/gtest.h>

namespace {

// A temporary file holding bytes; removed at the end of the test.
class TempFile {
public:
    explicit TempFile(const char* bytes, DWORD size)
    {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        // With 0 as the unique number, GetTempFileNameA creates an empty file with a new name,
        // which CREATE_ALWAYS then overwrites.
        GetTempFileNameA(dir, "pf", 0, path_);
        HANDLE h = CreateFileA(path_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes, size, &written, nullptr);
        CloseHandle(h);
    }
    ~TempFile() { DeleteFileA(path_); }
    const char* path() const { return path_; }

private:
    char path_[MAX_PATH] = {};
};

} // namespace

TEST(ProgramFile, ReadsAtOffsetsWithinTheFile)
{
    TempFile temp("0123456789", 10);
    ProgramFile file;
    ASSERT_TRUE(file.open(temp.path()));
    EXPECT_EQ(file.size(), 10u);
    char buffer[4] = {};
    ASSERT_TRUE(file.readAt(6, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "6789");
    ASSERT_TRUE(file.readAt(1, buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "12");
    // A zero-byte read exactly at the end succeeds; one byte later it fails.
    EXPECT_TRUE(file.readAt(10, buffer, 0));
    EXPECT_FALSE(file.readAt(7, buffer, 4));    // passes the end
    EXPECT_FALSE(file.readAt(11, buffer, 0));   // starts beyond it
    EXPECT_TRUE(file.seek(10));
    EXPECT_TRUE(file.seek(11));                 // beyond the end: only reading there fails
}

TEST(ProgramFile, OthersMayReadWhileItIsOpen)
{
    TempFile temp("abc", 3);
    ProgramFile file;
    ASSERT_TRUE(file.open(temp.path()));
    // This open succeeds only while ProgramFile's handle shares reading and does not hold write
    // access.
    HANDLE reader = CreateFileA(temp.path(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    HANDLE writer = CreateFileA(temp.path(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The handle ProgramFile holds does not share writing, so this open fails.
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);   // no one writes the program while it is read
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}

TEST(ProgramFile, MissingFileDoesNotOpen)
{
    ProgramFile file;
    EXPECT_FALSE(file.open("C:\\no such folder\\setup.EXE"));
    EXPECT_FALSE(file.isOpen());
    char c;
    // A file that never opened refuses every read.
    EXPECT_FALSE(file.readAt(0, &c, 1));
}
