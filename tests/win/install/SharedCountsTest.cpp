/*
 * Tests UpdateSharedCounts, which raises a DWORD count under a registry key for each shared file
 * and returns the list as quoted, semicolon-joined text; when reinstalling, it first lowers the
 * counts named in the old text. The fixture turns std::string lists into Vector<String>, presets
 * counts with setCount and reads each one back, with -1 for a value that is absent. All calls of
 * one test add to the same InstallTexts.
 */
#include "install/SharedCounts.h"

#include "install/portable/SharedFilesText.h"
#include "tests/win/support/ScratchKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class SharedCountsTest : public testing::Test {
protected:
    // The sizes are passed with the pointers so every byte, trailing blanks and markers included,
    // reaches UpdateSharedCounts.
    String update(const std::vector<std::string>& files, bool reinstall, const std::string& oldText)
    {
        Vector<String> list;
        for (const std::string& f : files)
            list.Append(String(f.c_str(), static_cast<int>(f.size())));
        return UpdateSharedCounts(HKEY_CURRENT_USER, (scratch / "Counts").c_str(), list, reinstall,
                                  String(oldText.c_str(), static_cast<int>(oldText.size())), texts);
    }
    // The count of path; -1 when there is none.
    long count(const char* path)
    {
        DWORD type = 0;
        std::string bytes;
        if (!scratch.ReadRaw("Counts", path, type, bytes))
            return -1;
        EXPECT_EQ(DWORD(REG_DWORD), type) << path;
        DWORD n = 0;
        // At most four bytes are copied into the zeroed DWORD, so a shorter value cannot be read
        // past its end.
        std::memcpy(&n, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
        return static_cast<long>(n);
    }
    void setCount(const char* path, DWORD n)
    {
        // The DWORD's four bytes are stored as they lie in memory, which is the layout REG_DWORD
        // expects.
        scratch.WriteRaw("Counts", path, REG_DWORD, std::string(reinterpret_cast<const char*>(&n), 4));
    }

    ScratchKey scratch;
    InstallTexts texts;
};

// A type-library path carries kSharedTypeLibraryMarker at its end; its count is kept under the
// path without the marker.
const std::string kTypeLibrary = std::string("C:\\S\\t.tlb") + kSharedTypeLibraryMarker;

} // namespace

TEST_F(SharedCountsTest, NewInstallationRaisesEveryCountAndListsTheEntries)
{
    setCount("C:\\S\\sys.dll", 4);
    const String text = update({"C:\\C\\lib.dll", "C:\\S\\sys.dll ", "C:\\S\\com.dll^", kTypeLibrary}, false,
                               "\"C:\\C\\lib.dll\"");
    EXPECT_EQ("\"C:\\C\\lib.dll\";\"C:\\S\\sys.dll \";\"C:\\S\\com.dll^\";\"" + kTypeLibrary + "\"",
              std::string(text.CStr()));
    // Counted without their markers; a missing count becomes 1. An old text is not undone
    // unless reinstalling.
    EXPECT_EQ(1, count("C:\\C\\lib.dll"));
    // sys.dll was listed with a trailing blank and preset to 4; one increment under the trimmed
    // name gives 5.
    EXPECT_EQ(5, count("C:\\S\\sys.dll"));
    EXPECT_EQ(1, count("C:\\S\\com.dll"));
    EXPECT_EQ(1, count("C:\\S\\t.tlb"));
    EXPECT_EQ(-1, count("C:\\S\\com.dll^"));
    EXPECT_STREQ("", texts.errors.CStr());
}

TEST_F(SharedCountsTest, ReinstallingUndoesTheEarlierIncrementsFirst)
{
    const std::vector<std::string> files = {"C:\\C\\lib.dll", "C:\\S\\com.dll^"};
    // First run: lib and com both get 1.
    const String first = update(files, false, "");
    setCount("C:\\S\\com.dll", 3);  // another product uses it too
    setCount("C:\\C\\gone.dll", 1); // only the earlier installation had it
    const std::string old = std::string(first.CStr()) + ";\"C:\\C\\gone.dll\"";
    // Reinstalling lowers each count in the old text first (lib 1 to 0, com 3 to 2, gone 1 to 0)
    // and then raises the listed files (lib to 1, com to 3); gone's value is absent afterwards.
    const String second = update(files, true, old);
    EXPECT_STREQ(first.CStr(), second.CStr());
    EXPECT_EQ(1, count("C:\\C\\lib.dll"));
    EXPECT_EQ(3, count("C:\\S\\com.dll"));
    EXPECT_EQ(-1, count("C:\\C\\gone.dll"));
}

TEST_F(SharedCountsTest, KeyThatDoesNotOpenKeepsTheOldTextAndReportsOnce)
{
    Vector<String> list;
    list.Append("C:\\C\\lib.dll");
    // A handle value that names no open key: the key cannot be opened, the old text comes back
    // unchanged and the error text is exactly kSharedCountsError.
    const String failed = UpdateSharedCounts(reinterpret_cast<HKEY>(uintptr_t(0x1234)), "Counts", list, true,
                                             "\"C:\\old.dll\"", texts);
    EXPECT_STREQ("\"C:\\old.dll\"", failed.CStr());
    EXPECT_STREQ(kSharedCountsError, texts.errors.CStr());
}
