#include "install/FileOperations.h"
#include "platform/FileAttributes.h"
#include "platform/SystemPaths.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(FileOperations, MovePathOptions)
{
    ScratchFolder scratch;
    const String a = scratch.WriteFile("a.txt", "A").c_str();
    const String b = scratch.WriteFile("b.txt", "B").c_str();
    const String missing = (scratch / "none.txt").c_str();

    SetLastError(0);
    EXPECT_FALSE(MovePath(String(), b, 0));
    EXPECT_EQ(87u, GetLastError());
    EXPECT_FALSE(MovePath(missing, b, 0));
    EXPECT_TRUE(MovePath(a, a, 0));
    EXPECT_FALSE(MovePath(a, missing, kMoveReplaceOnly));
    EXPECT_FALSE(MovePath(a, b, kMoveNoReplace));
    EXPECT_EQ("B", ScratchFolder::ReadFile(b.CStr()));

    // Without kMoveNoReplace an existing target, even a read-only one, is replaced.
    ASSERT_TRUE(setReadOnly(b.CStr(), true));
    EXPECT_TRUE(MovePath(a, b, kMoveReplaceOnly));
    EXPECT_FALSE(ScratchFolder::Exists(a.CStr()));
    EXPECT_EQ("A", ScratchFolder::ReadFile(b.CStr()));

    const String deep = (scratch / "x\\y\\b.txt").c_str();
    EXPECT_FALSE(MovePath(b, deep, 0));
    EXPECT_TRUE(MovePath(b, deep, kMoveCreateDir));
    EXPECT_EQ("A", ScratchFolder::ReadFile(deep.CStr()));
}

TEST(FileOperations, DeleteFileOptions)
{
    ScratchFolder scratch;
    const String locked = scratch.WriteFile("ro.txt", "R").c_str();
    ASSERT_TRUE(setReadOnly(locked.CStr(), true));
    EXPECT_FALSE(DeleteFile(locked, kDeleteKeepReadOnly));
    EXPECT_TRUE(ScratchFolder::Exists(locked.CStr()));
    EXPECT_TRUE(DeleteFile(locked, 0));
    EXPECT_FALSE(ScratchFolder::Exists(locked.CStr()));

    // Scheduled only: the file stays until the restart.
    const String later = scratch.WriteFile("later.txt", "L").c_str();
    EXPECT_TRUE(DeleteFile(later, kDeleteAtRestartOnly));
    EXPECT_TRUE(ScratchFolder::Exists(later.CStr()));

    // A file held open without sharing cannot go now; with kDeleteScheduleOnFailure it is
    // registered for the restart instead.
    const String busy = scratch.WriteFile("busy.txt", "B").c_str();
    HANDLE h = CreateFileA(busy.CStr(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_FALSE(DeleteFile(busy, 0));
    EXPECT_TRUE(DeleteFile(busy, kDeleteScheduleOnFailure));
    CloseHandle(h);
    EXPECT_TRUE(ScratchFolder::Exists(busy.CStr()));
}

TEST(FileOperations, RestartMoveLeavesBothFilesForNow)
{
    ScratchFolder scratch;
    const String source = scratch.WriteFile("new.dll", "N").c_str();
    const String target = (scratch / "old.dll").c_str();
    EXPECT_TRUE(MovePath(source, target, kMoveAtRestart));
    EXPECT_TRUE(ScratchFolder::Exists(source.CStr()));
}

// The restart-time operations that the system has recorded ("PendingFileRenameOperations": pairs
// of NT paths, the second empty for a deletion), their first paths.
std::vector<std::string> pendingRestartPaths()
{
    std::vector<std::string> paths;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return paths;
    DWORD size = 0;
    if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::string data(size, '\0');
        if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&data[0]), &size) == ERROR_SUCCESS) {
            data.resize(size);
            for (size_t at = 0; at < data.size() && data[at];) {
                const size_t end = data.find('\0', at);
                paths.push_back(data.substr(at, end - at));
                at = data.find('\0', end + 1);
                at = at == std::string::npos ? data.size() : at + 1;
            }
        }
    }
    RegCloseKey(key);
    return paths;
}

// The system carries restart-time operations out as a 64-bit program, for which a 32-bit
// program's system directory is another folder: a deletion recorded there names the file in
// the folder where this program put it (as the file system names it).
TEST(FileOperations, RestartDeletionInTheSystemDirectoryNamesTheFileWhereItIs)
{
    const String path = joinPath(systemDir(), "quiv-restart-probe.tmp");
    HANDLE h = CreateFileA(path.CStr(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS, 0,
                           nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path.CStr();
    char real[MAX_PATH] = {};
    const DWORD length = GetFinalPathNameByHandleA(h, real, MAX_PATH, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    ASSERT_GT(length, 4u);
    ASSERT_EQ(0, std::strncmp(real, "\\\\?\\", 4)) << real;
    EXPECT_TRUE(DeleteFile(path, kDeleteAtRestartOnly));
    DeleteFileA(path.CStr());
    const std::vector<std::string> pending = pendingRestartPaths();
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(0, _stricmp(("\\??\\" + std::string(real + 4)).c_str(), pending.back().c_str()))
        << real << " recorded as " << pending.back();
}

TEST(FileOperations, FileVersionText)
{
    ScratchFolder scratch;
    EXPECT_TRUE(fileVersionText(scratch.WriteFile("plain.dll", "MZ").c_str()).IsEmpty());
    EXPECT_TRUE(fileVersionText((scratch / "none.dll").c_str()).IsEmpty());
}
