/*
 * Tests how build output is written and where it may go. writeFilesAtomically must name the path
 * and the reason when a write fails, create missing parent folders, and leave no ".tmp-" file
 * behind. checkOutputPlace must refuse an installer path that lies inside a folder source or
 * equals a file source. Each test works in a fresh Folder, so no test sees another's leftovers.
 */
#include "builder/BuildOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary directory, which is emptied when made and deleted on
// destruction.
class Folder {
public:
    // The process id and the test name go into the name, so parallel processes and different tests
    // never share a directory.
    Folder() : path_(fs::temp_directory_path() / ("quiv-output-" + std::to_string(::getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // Clears anything left by an earlier run with the same process id and test name before
        // starting.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Writes three bytes to the path and returns the exception text, or "written" on success, so each
// case is a single string comparison.
std::string failureOf(const fs::path& path)
{
    const std::vector<uint8_t> bytes = {1, 2, 3};
    try {
        writeFilesAtomically({bytesFile(path, bytes)});
    } catch (const std::exception& e) {
        return e.what();
    }
    return "written";
}

} // namespace

TEST(BuildOutput, WriteFailuresNameThePathAndTheReason)
{
    Folder f;
    // A plain file named "file" is used below as a parent that is not a folder.
    std::ofstream(f.path() / "file") << "x";
    fs::create_directories(f.path() / "dir");
    const std::string file = (f.path() / "file").string();
    EXPECT_EQ(failureOf(f.path() / "dir"), "cannot write " + (f.path() / "dir").string() + ": it is a folder");
    EXPECT_EQ(failureOf(f.path() / "file" / "setup.exe"),
              "cannot write " + file + "/setup.exe: " + file + " is a file, not a folder");
    // Even two levels below, the message names the first component that is a file ("file"), not
    // the missing "deeper".
    EXPECT_EQ(failureOf(f.path() / "file" / "deeper" / "setup.exe"),
              "cannot write " + file + "/deeper/setup.exe: " + file + " is a file, not a folder");
    // Missing folders are made.
    EXPECT_EQ(failureOf(f.path() / "new" / "setup.exe"), "written");
    // 3u is the size of the three-byte vector written by failureOf.
    EXPECT_EQ(fs::file_size(f.path() / "new" / "setup.exe"), 3u);
    // No temporary file is left behind either way.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(f.path()))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(BuildOutput, AnInstallerInsideASourceFolderIsRefused)
{
    Folder f;
    fs::create_directories(f.path() / "payload" / "sub");
    Project p;
    p.file = "quiv.toml";
    // The numbers 7 and 11 and the keys are the line and key that prefix each refusal, as in
    // "quiv.toml:7: files[0].source".
    p.sources = {{f.path() / "payload", true, 7, "files[0].source"},
                 {f.path() / "one.exe", false, 11, "files[1].source"}};
    auto problem = [&](const fs::path& output) -> std::string {
        try {
            checkOutputPlace(p, output);
        } catch (const ProjectError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(problem(f.path() / "setup.exe"), "");
    // "payload-setup.exe" begins with the text "payload" but is not inside that folder, so
    // containment must be judged by whole path components, not by string prefix.
    EXPECT_EQ(problem(f.path() / "payload-setup.exe"), "");   // a sibling with a longer name
    // The ".." is resolved: payload/sub/../setup.exe lands in payload, so it is refused. Only the
    // first 40 characters of the message are compared.
    EXPECT_EQ(problem(f.path() / "payload" / "sub" / ".." / "setup.exe").substr(0, 40),
              "quiv.toml:7: files[0].source: the instal");
    EXPECT_NE(problem(f.path() / "payload" / "sub" / "setup.exe").find("would be written inside this folder"),
              std::string::npos);
    // An output equal to a file source is refused too, under that entry's own line and key.
    EXPECT_NE(problem(f.path() / "one.exe").find("quiv.toml:11: files[1].source: the installer"), std::string::npos);
}
