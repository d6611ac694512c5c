/*
 * Tests the directory helpers on real folders, each test inside its own ScratchFolder: existence
 * checks, making and removing paths, deleting whole trees behind the isProtectedTree guard, and
 * searching with findFiles. The helpers convert Vector<String> results to std::vector for gmock
 * matchers and give an item's position in a list. FindFilesTest lays out a fixed tree whose files
 * have known sizes, because findFiles returns the total size of what it matched, so each number
 * shows which files were counted.
 */
#include "platform/Directories.h"
#include "platform/ProcessPaths.h"
#include "platform/Win32.h"
#include "tests/win/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> strings(const Vector<String>& list)
{
    std::vector<std::string> out;
    for (const String& s : list)
        out.emplace_back(s.CStr(), static_cast<size_t>(s.Length()));
    return out;
}

bool isDirectory(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

size_t indexOf(const std::vector<std::string>& list, const std::string& item)
{
    // Gives list.size() when item is absent.
    return std::find(list.begin(), list.end(), item) - list.begin();
}

} // namespace

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(Directories, DirectoryExistsAndKeepsTheCurrentDirectory)
{
    ScratchFolder scratch;
    std::string file = scratch.WriteFile("f.txt", "x");
    // directoryExists must not move the current directory, so it is compared before and after.
    char before[MAX_PATH], after[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    EXPECT_TRUE(directoryExists(scratch.Path().c_str()));
    EXPECT_FALSE(directoryExists(file.c_str()));
    EXPECT_FALSE(directoryExists((scratch / "missing").c_str()));
    EXPECT_FALSE(directoryExists(""));
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(before, after);
}

TEST(Directories, CreateDirectoryPathMakesEveryMissingLevel)
{
    ScratchFolder scratch;
    Vector<String> made;
    EXPECT_TRUE(createDirectoryPath((scratch / "A\\B\\C").c_str(), &made));
    EXPECT_TRUE(isDirectory(scratch / "A"));
    EXPECT_TRUE(isDirectory(scratch / "A\\B"));
    EXPECT_TRUE(isDirectory(scratch / "A\\B\\C"));
    ASSERT_EQ(3, made.Count());   // the levels made, outermost first
    EXPECT_EQ(scratch / "A", made[0].CStr());
    EXPECT_EQ(scratch / "A\\B\\C", made[2].CStr());

    // An existing path succeeds and adds nothing to made, which stays at 3.
    EXPECT_TRUE(createDirectoryPath((scratch / "A\\B\\C").c_str(), &made)); // already there
    EXPECT_EQ(3, made.Count());
    EXPECT_TRUE(createDirectoryPath((scratch / "A\\D\\").c_str()));  // trailing backslash
    EXPECT_TRUE(isDirectory(scratch / "A\\D"));
    // A bare drive root counts as already there; an empty path fails.
    EXPECT_TRUE(createDirectoryPath("C:\\"));
    EXPECT_FALSE(createDirectoryPath(""));

    // A file in the way: no level below it can be made.
    scratch.WriteFile("file", "x");
    EXPECT_FALSE(createDirectoryPath((scratch / "file\\X\\Y").c_str()));
}

TEST(Directories, RemoveDirectoryTakesOnlyEmptyOnes)
{
    ScratchFolder scratch;
    CreateDirectoryA((scratch / "Empty").c_str(), nullptr);
    CreateDirectoryA((scratch / "Full").c_str(), nullptr);
    scratch.WriteFile("Full\\f.txt", "x");
    // A trailing backslash is accepted.
    EXPECT_TRUE(removeDirectory((scratch / "Empty\\").c_str()));
    EXPECT_FALSE(isDirectory(scratch / "Empty"));
    EXPECT_FALSE(removeDirectory((scratch / "Full").c_str()));
    EXPECT_TRUE(isDirectory(scratch / "Full"));
    // The drive root is never removed.
    EXPECT_FALSE(removeDirectory("C:\\"));
}

TEST(Directories, DeleteTreeRemovesEverythingBelow)
{
    ScratchFolder scratch;
    std::string top = scratch / "Tree";
    ASSERT_TRUE(createDirectoryPath((top + "\\Sub\\Deep").c_str()));
    scratch.WriteFile("Tree\\a.txt", "a");
    scratch.WriteFile("Tree\\Sub\\b.txt", "b");
    std::string locked = scratch.WriteFile("Tree\\Sub\\Deep\\c.txt", "c");
    // The read-only file deep in the tree must be deleted as well.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    CreateDirectoryA((top + "\\Empty").c_str(), nullptr);

    EXPECT_TRUE(deleteTree(top.c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(top));
    // A path that no longer exists makes deleteTree return false.
    EXPECT_FALSE(deleteTree(top.c_str())); // nothing there any more
}

TEST(Directories, DeleteTreeGoesOnPastAFileItCannotDelete)
{
    ScratchFolder scratch;
    std::string top = scratch / "Tree";
    ASSERT_TRUE(createDirectoryPath((top + "\\Sub").c_str()));
    std::string held = scratch.WriteFile("Tree\\held.txt", "h");
    scratch.WriteFile("Tree\\Sub\\b.txt", "b");
    // Share mode 0 keeps the file from being deleted while this handle is open.
    HANDLE h = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);

    // The held file makes deleteTree return false with a nonzero last error, yet Sub beside it is
    // still removed.
    EXPECT_FALSE(deleteTree(top.c_str()));
    EXPECT_NE(0u, GetLastError());
    EXPECT_TRUE(ScratchFolder::Exists(held));
    EXPECT_FALSE(ScratchFolder::Exists(top + "\\Sub"));
    CloseHandle(h);
}

TEST(Directories, DeleteTreeRefusesRootsAndTheWindowsDirectory)
{
    // windowsDir is only filled once initPlatformPaths has run.
    initPlatformPaths();
    const std::string windows(windowsDir().CStr());
    ASSERT_FALSE(windows.empty());
    std::string upper = windows;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Root and Windows-directory spellings with doubled separators, "." and ".." parts, a trailing
    // backslash, other case, a share root and the empty path must all count as protected.
    const std::string refused[] = {
        "C:\\", "C:", "c:\\\\", "C:\\.", "C:\\\\.\\", windows + "\\System32\\..",
        windows, windows + "\\", upper, "\\\\server\\share\\", "",
    };
    for (const std::string& path : refused) {
        // The guard is checked on its own first, so that a fault in it cannot wipe a drive.
        ASSERT_TRUE(isProtectedTree(path.c_str())) << path;
        EXPECT_FALSE(deleteTree(path.c_str())) << path;
    }
    // System32 must still be there after all the refused calls.
    EXPECT_TRUE(isDirectory(windows + "\\System32"));

    ScratchFolder scratch;
    EXPECT_FALSE(isProtectedTree(scratch.Path().c_str()));
    EXPECT_FALSE(isProtectedTree((windows + "\\Temp\\x").c_str())); // below it is fine
}

class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* dir : {"Data\\S1\\T", "Data\\S2", "Data\\Empty"})
            createDirectoryPath((scratch / dir).c_str());
        // Sizes 5, 1, 3, 2 and 1 bytes let each total identify the matched files.
        scratch.WriteFile("Data\\a.txt", "12345");
        scratch.WriteFile("Data\\b.log", "1");
        scratch.WriteFile("Data\\S1\\c.txt", "123");
        scratch.WriteFile("Data\\S1\\T\\d.txt", "12");
        scratch.WriteFile("Data\\S2\\e.txt", "1");
    }
    std::string in(const char* name) { return scratch / (std::string("Data\\") + name); }
    ScratchFolder scratch;
};

TEST_F(FindFilesTest, ListsTheFilesOfOneDirectory)
{
    Vector<String> list;
    // The stale entry shows that findFiles empties the list before filling it.
    list.Append("stale");
    // Only a.txt matches in Data itself: 5 bytes.
    EXPECT_EQ(5, findFiles(list, 0, in("*.txt").c_str()));
    EXPECT_THAT(strings(list), ElementsAre(in("a.txt")));

    // "*" adds b.log: 5 + 1 = 6.
    EXPECT_EQ(6, findFiles(list, 0, in("*").c_str()));
    EXPECT_THAT(strings(list), UnorderedElementsAre(in("a.txt"), in("b.log")));

    // kFindListDirectories also lists the three subdirectories, which add nothing to the total.
    EXPECT_EQ(6, findFiles(list, kFindListDirectories, in("*").c_str()));
    EXPECT_THAT(strings(list),
                UnorderedElementsAre(in("a.txt"), in("b.log"), in("S1"), in("S2"), in("Empty")));

    EXPECT_EQ(0, findFiles(list, 0, in("*.none").c_str()));
    EXPECT_THAT(strings(list), IsEmpty());
    // A missing folder gives 0 and an empty list, as a pattern that matches nothing does.
    EXPECT_EQ(0, findFiles(list, 0, (scratch / "Missing\\*.txt").c_str()));
    EXPECT_THAT(strings(list), IsEmpty());
}

TEST_F(FindFilesTest, SwitchSearchesSubdirectoriesAfterTheDirectoryItself)
{
    Vector<String> list;
    // " /s" after the pattern searches below as well: 5 + 3 + 2 + 1 = 11.
    EXPECT_EQ(11, findFiles(list, 0, in("*.txt /s").c_str()));
    std::vector<std::string> found = strings(list);
    ASSERT_THAT(found, UnorderedElementsAre(in("a.txt"), in("S1\\c.txt"), in("S1\\T\\d.txt"), in("S2\\e.txt")));
    // Data's own file comes first.
    EXPECT_EQ(in("a.txt"), found[0]);
    // Each subdirectory's results come together, its own files before its subdirectories'.
    EXPECT_EQ(indexOf(found, in("S1\\c.txt")) + 1, indexOf(found, in("S1\\T\\d.txt")));

    Vector<String> same;
    // kFindRecurse gives the same list in the same order as the switch.
    EXPECT_EQ(11, findFiles(same, kFindRecurse, in("*.txt").c_str()));
    EXPECT_EQ(found, strings(same));

    EXPECT_EQ(11, findFiles(list, kFindRecurse | kFindListDirectories, in("*.txt").c_str()));
    EXPECT_EQ(found, strings(list)); // no directory matches *.txt
}
