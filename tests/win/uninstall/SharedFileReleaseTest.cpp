/*
 * Exercises releaseSharedFiles with a text of quoted paths joined by semicolons, against a scratch
 * key standing for the shared-file counts. The fixture stores each count as a four-byte REG_DWORD
 * named by the file's full path. A count above one is lowered. At one, at zero or with no value,
 * the file is deleted and its count removed. Problems are collected in the problems string.
 */
#include "uninstall/SharedFileRelease.h"

#include "tests/win/support/ScratchFolder.h"
#include "tests/win/support/ScratchKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A scratch key stands for the SharedDLLs key.
class SharedFileReleaseTest : public testing::Test {
protected:
    void setCount(const std::string& path, DWORD count)
    {
        // The four bytes of count in host order, so count below reads them back the same way.
        ASSERT_TRUE(counts.WriteRaw("Counts", path.c_str(), REG_DWORD,
                                    std::string(reinterpret_cast<const char*>(&count), 4)));
    }
    // The count; -1 when the value is missing.
    long count(const std::string& path)
    {
        DWORD type = 0;
        std::string bytes;
        // A value of any other size is treated as missing too.
        if (!counts.ReadRaw("Counts", path.c_str(), type, bytes) || bytes.size() != 4)
            return -1;
        return *reinterpret_cast<const DWORD*>(bytes.data());
    }
    bool release(const std::string& text)
    {
        String shared(text.c_str());
        return releaseSharedFiles(shared, problems, HKEY_CURRENT_USER, (counts.Path() + "\\Counts").c_str());
    }

    ScratchKey counts;
    ScratchFolder folder;
    String problems;
};

} // namespace

TEST_F(SharedFileReleaseTest, TheLastUserTakesTheFileOthersOnlyLowerTheCount)
{
    const std::string used = folder.WriteFile("used.dll", "u");
    const std::string last = folder.WriteFile("last.dll", "l");
    const std::string counted = folder.WriteFile("counted.dll", "c");
    const std::string uncounted = folder.WriteFile("uncounted.dll", "n");
    const std::string stays = folder.WriteFile("stays.dll", "s");
    setCount(used, 3);
    setCount(last, 1);
    setCount(stays, 1);
    setCount(counted, 0);
    // A COM server marker does not matter while others use the file; a blank keeps it.
    EXPECT_TRUE(release("\"" + used + "^\";\"" + last + "\";\"" + stays + " ^\";\"" + counted + "\";\"" + uncounted +
                        "\""));
    // used: 3 becomes 2 and the file stays. last: count 1, so the value and the file go. stays:
    // count 1, so the value goes but the file is kept by the blank before its ^. counted with 0
    // and uncounted with no value are both deleted.
    EXPECT_EQ(2, count(used));
    EXPECT_TRUE(ScratchFolder::Exists(used));
    EXPECT_EQ(-1, count(last));
    EXPECT_FALSE(ScratchFolder::Exists(last));
    EXPECT_EQ(-1, count(stays));
    EXPECT_TRUE(ScratchFolder::Exists(stays));
    EXPECT_FALSE(ScratchFolder::Exists(counted));
    EXPECT_FALSE(ScratchFolder::Exists(uncounted));
    // None of the five paths reports a problem.
    EXPECT_STREQ("", problems.CStr());
}

TEST_F(SharedFileReleaseTest, AComServerWithoutAnUnregisterFunctionIsStillDeleted)
{
    // A library of the system with no DllUnregisterServer, copied: it loads, nothing is called.
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string library = folder / "server.dll";
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\version.dll").c_str(), library.c_str(), FALSE));
    setCount(library, 1);
    // With the ^ mark and a count of one, this is the last user of a COM server. The call still
    // returns true and the copy is deleted.
    EXPECT_TRUE(release("\"" + library + "^\""));
    EXPECT_FALSE(ScratchFolder::Exists(library));
}

TEST_F(SharedFileReleaseTest, ACountKeyThatCannotBeOpenedChangesNothing)
{
    const std::string file = folder.WriteFile("kept.dll", "k");
    // A key name longer than the registry allows.
    const std::string tooLong = counts.Path() + "\\" + std::string(300, 'k');
    String shared(("\"" + file + "\"").c_str());
    // The counts key cannot be opened, so the call returns false and writes the registry error
    // with two CR LFs into problems. The file is left in place.
    EXPECT_FALSE(releaseSharedFiles(shared, problems, HKEY_CURRENT_USER, tooLong.c_str()));
    EXPECT_STREQ("REGISTRY ERROR:  Unable to adjust shared file reference counts.\r\n\r\n", problems.CStr());
    EXPECT_TRUE(ScratchFolder::Exists(file));
}
