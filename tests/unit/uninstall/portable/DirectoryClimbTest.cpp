/*
 * Tests removing the directories an uninstall created: sortLongestFirst orders paths longest
 * first, keeping equal lengths in their order, and climbRemoving removes a directory and then each
 * parent until one stays, the installation directory is reached, the limit runs out or the top
 * fails. It returns how many it removed. FakeDirectories implements DirectoryRemoval over a set,
 * refusing directories that are missing, hold a file or hold another directory, and records every
 * attempt so tests can check the exact order.
 */
#include "uninstall/portable/DirectoryClimb.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Both the stored and the asked paths are folded, so lookups ignore letter case.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Directories that exist (some holding a file); only an empty one can be removed. Every
// attempt is recorded.
class FakeDirectories : public DirectoryRemoval {
public:
    FakeDirectories(std::set<std::string> dirs, std::set<std::string> withFiles)
    {
        for (const std::string& d : dirs)
            dirs_.insert(upper(d));
        for (const std::string& d : withFiles)
            withFiles_.insert(upper(d));
    }
    bool removeDirectory(const String& path) override
    {
        attempts.push_back(path.CStr());
        const std::string dir = upper(path.CStr());
        if (!dirs_.count(dir) || withFiles_.count(dir))
            return false;
        // Any longer path under this one means it is not empty; matching dir plus a backslash
        // keeps C:\AppX from counting as inside C:\App.
        for (const std::string& other : dirs_)
            if (other.size() > dir.size() && other.compare(0, dir.size() + 1, dir + "\\") == 0)
                return false;
        dirs_.erase(dir);
        return true;
    }
    bool exists(const std::string& dir) const { return dirs_.count(upper(dir)) != 0; }

    std::vector<std::string> attempts;

private:
    std::set<std::string> dirs_, withFiles_;
};

// Sorts the directories and climbs from each one towards installDir, as the uninstaller does.
void removeCreated(std::vector<std::string> dirs, const char* installDir, DirectoryRemoval& removal)
{
    Vector<String> paths;
    for (const std::string& d : dirs)
        paths.Append(d.c_str());
    // Longest first puts each child before its parent, so a parent is tried only once what it held
    // has had its turn.
    sortLongestFirst(paths);
    for (const String& dir : paths)
        climbRemoving(dir, installDir, kNoLimit, removal);
}

} // namespace

TEST(DirectoryClimb, TwoLevelsAreRemovedDeepestFirstUpToTheInstallationDirectory)
{
    FakeDirectories fs({"C:\\App", "C:\\App\\Data", "C:\\App\\Data\\Cache"}, {});
    removeCreated({"C:\\App\\Data", "C:\\App\\Data\\Cache"}, "C:\\App", fs);
    // Data goes as Cache's parent; its own entry then finds it gone.
    EXPECT_EQ((std::vector<std::string>{"C:\\App\\Data\\Cache", "C:\\App\\Data", "C:\\App\\Data"}), fs.attempts);
    EXPECT_TRUE(fs.exists("C:\\App"));
    EXPECT_FALSE(fs.exists("C:\\App\\Data"));
}

TEST(DirectoryClimb, ClimbStopsAtADirectoryThatStaysAndAtTheInstallationDirectoryInAnyForm)
{
    FakeDirectories fs({"C:\\App", "C:\\App\\Keep", "C:\\App\\Keep\\A", "C:\\App\\B"}, {"C:\\App\\Keep"});
    // The installation directory in lower case with a trailing backslash still stops the climb:
    // after B, C:\App is not tried, and Keep's file stops the climb from A.
    removeCreated({"C:\\App\\B", "C:\\App\\Keep\\A"}, "c:\\app\\", fs);
    EXPECT_EQ((std::vector<std::string>{"C:\\App\\Keep\\A", "C:\\App\\Keep", "C:\\App\\B"}), fs.attempts);
    EXPECT_TRUE(fs.exists("C:\\App\\Keep"));
    EXPECT_TRUE(fs.exists("C:\\App"));
}

TEST(DirectoryClimb, WithoutAStopTheClimbEndsAfterTheLimitOrAtTheTop)
{
    std::set<std::string> dirs;
    std::string path = "C:\\M";
    // Twenty-five nested levels, C:\M down to C:\M\0\...\23; path ends one level deeper, so its
    // parent is the deepest directory.
    for (int i = 0; i < 25; ++i) {
        dirs.insert(path);
        path += "\\" + std::to_string(i);
    }
    FakeDirectories deep(dirs, {});
    // An empty installation directory matches nothing, so only the limit of 20 ends this climb
    // with five levels left.
    EXPECT_EQ(20, climbRemoving(path.substr(0, path.rfind('\\')).c_str(), "", 20, deep));
    EXPECT_EQ(20u, deep.attempts.size());

    FakeDirectories shallow({"C:\\Menu", "C:\\Menu\\Vendor"}, {});
    // Two removed, though three are tried.
    EXPECT_EQ(2, climbRemoving("C:\\Menu\\Vendor", "", 20, shallow));
    // After C:\Menu its parent C:\ is tried, which the fake does not hold.
    EXPECT_EQ((std::vector<std::string>{"C:\\Menu\\Vendor", "C:\\Menu", "C:\\"}), shallow.attempts);
}

TEST(DirectoryClimb, SortKeepsTheOrderOfEqualLengths)
{
    Vector<String> paths;
    for (const char* p : {"C:\\ab", "C:\\a", "C:\\abc", "C:\\xy", "C:\\x"})
        paths.Append(p);
    // Equal lengths keep their order: ab before xy, a before x.
    sortLongestFirst(paths);
    std::string order;
    for (const String& p : paths)
        order += std::string(p.CStr()) + " ";
    EXPECT_EQ("C:\\abc C:\\ab C:\\xy C:\\a C:\\x ", order);
}
