// quiv.exe, the builder built for Windows, run under Wine: from the bundled examples it builds
// installers byte-identical to those of the Linux quiv (the same project, files and engine give
// the same bytes on both systems), and its messages name paths as a Windows user writes them.

#include "tests/support/HostCommand.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string windowsQuiv() { return NativeFile("../quiv-win64/quiv.exe"); }

// quiv.exe with args under Wine: its exit code and what it printed.
HostResult runWindowsQuiv(const std::vector<std::string>& args)
{
    std::vector<std::string> command = {SourceFile("tools/wine-session"), "run", windowsQuiv()};
    command.insert(command.end(), args.begin(), args.end());
    return RunHost(command);
}

class WindowsBuilder : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(windowsQuiv()) || !fs::exists(WinFile("qsx.exe")))
            GTEST_SKIP() << "quiv.exe or the engine is not built (make winquiv win64 win32)";
        folder_ = newTestFolder("winquiv");
    }
    void expectSameInstallers(const fs::path& project, const std::string& name);
    void TearDown() override
    {
        if (!folder_.empty())
            fs::remove_all(folder_);
    }
    fs::path folder_;
};

} // namespace

// Builds project with quiv.exe under Wine and with the Linux quiv, into folder_/windows/name
// and folder_/linux/name, and expects the same bytes in the installer and every volume file.
void WindowsBuilder::expectSameInstallers(const fs::path& project, const std::string& name)
{
    SCOPED_TRACE(name);
    const fs::path onWindows = folder_ / "windows" / name / "setup.exe";
    const fs::path onLinux = folder_ / "linux" / name / "setup.exe";
    const HostResult w = runWindowsQuiv({"build", WinePath(project.string()), "-o", WinePath(onWindows.string()),
                                         "--stub", WinePath(WinFile("qsx.exe")), "--quiet"});
    ASSERT_EQ(0, w.status) << w.output;
    // It names its output as given, in Windows' own form.
    EXPECT_EQ(0u, w.output.find(WinePath(onWindows.string()) + ": ")) << w.output;
    const HostResult l = RunHost({NativeFile("quiv"), "build", project.string(), "-o", onLinux.string(), "--stub",
                                  WinFile("qsx.exe"), "--quiet"});
    ASSERT_EQ(0, l.status) << l.output;
    const std::vector<uint8_t> linuxBytes = readBytes(onLinux.string());
    ASSERT_FALSE(linuxBytes.empty());
    EXPECT_TRUE(readBytes(onWindows.string()) == linuxBytes);
    // Volume files too, when the project has them.
    for (const fs::directory_entry& v : fs::directory_iterator(onLinux.parent_path()))
        EXPECT_TRUE(readBytes((onWindows.parent_path() / v.path().filename()).string()) == readBytes(v.path().string()))
            << v.path();
}

TEST_F(WindowsBuilder, BuildsTheExamplesByteForByteAsOnLinux)
{
    int examples = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(SourceFile("examples"))) {
        const fs::path project = e.path() / "quiv.toml";
        if (!fs::exists(project))
            continue;
        ++examples;
        expectSameInstallers(project, e.path().filename().string());
    }
    EXPECT_GT(examples, 0);
}

// The project's UTF-8 texts go into the code page through the system's tables on Windows and
// the C library's on Linux: the same bytes, and the same refusals. Files whose names hold
// accented letters are found and read on both (the project names them in UTF-8).
TEST_F(WindowsBuilder, WritesTheCodePageAsOnLinux)
{
    writeText((folder_ / "cp" / "a.txt").string(), "a");
    writeText((folder_ / "cp" / "files" / "caf\xC3\xA9.txt").string(), "caf\xC3\xA9");
    writeText((folder_ / "cp" / "files" / "\xC3\x84rger" / "na\xC3\xAFve.txt").string(), "na\xC3\xAFve");
    writeText((folder_ / "cp" / "\xC3\xBC.txt").string(), "u");
    writeText((folder_ / "cp" / "licence.txt").string(), "Lizenz f\xC3\xBCr \xE2\x80\x9E" "Alle\xE2\x80\x9C \xE2\x82\xAC\r\n");
    writeText((folder_ / "cp" / "quiv.toml").string(),
              "[product]\nname = \"Caf\xC3\xA9 \xE2\x82\xAC\"\npublisher = \"Stra\xC3\x9F" "e & S\xC3\xB6hne\"\n"
              "[texts]\nlicence = \"licence.txt\"\n[[files]]\nsource = \"a.txt\"\nname = \"\xC3\x86ther.txt\"\n"
              "[[files]]\nsource = \"files\"\n[[files]]\nsource = \"\xC3\xBC.txt\"\n");
    expectSameInstallers(folder_ / "cp" / "quiv.toml", "1252");
    writeText((folder_ / "cp" / "quiv.toml").string(),
              "code_page = 1251\n[product]\nname = \"\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\"\n"
              "[[files]]\nsource = \"a.txt\"\n");
    expectSameInstallers(folder_ / "cp" / "quiv.toml", "1251");
    // U+0151 is not in 1252; U+0081 has no byte in 1252 for the C library, and is refused on
    // Windows too.
    for (const char* name : {"\xC5\x91", "\xC2\x81"}) {
        writeText((folder_ / "cp" / "quiv.toml").string(), std::string("[product]\nname = \"X") + name + "\"\n");
        const HostResult w = runWindowsQuiv({"build", WinePath((folder_ / "cp" / "quiv.toml").string()), "--stub",
                                             WinePath(WinFile("qsx.exe")), "--quiet"});
        EXPECT_EQ(1, w.status) << w.output;
        EXPECT_NE(std::string::npos, w.output.find("cannot be written in code page 1252")) << w.output;
    }
}

TEST_F(WindowsBuilder, MessagesNamePathsWithBackslashes)
{
    writeText((folder_ / "p" / "files" / "a.txt").string(), "a");
    writeText((folder_ / "p" / "quiv.toml").string(), "[product]\nname = \"W\"\n[[files]]\nsource = \"files\"\n");
    writeText((folder_ / "afile").string(), "");
    // Paths given with forward slashes, as Windows programs also take them.
    auto slashes = [](std::string s) {
        for (char& c : s)
            if (c == '\\')
                c = '/';
        return s;
    };
    const std::string project = WinePath((folder_ / "p" / "quiv.toml").string());
    const std::string stub = WinePath(WinFile("qsx.exe"));
    struct Case { std::string output; std::string message; };
    const Case cases[] = {
        {WinePath((folder_ / "afile" / "s.exe").string()),
         "quiv: cannot write " + WinePath((folder_ / "afile" / "s.exe").string()) + ": " +
             WinePath((folder_ / "afile").string()) + " is a file, not a folder"},
        {WinePath((folder_ / "p" / "files" / "s.exe").string()),
         "quiv: " + project + ":4: files[0].source: the installer " + WinePath((folder_ / "p" / "files" / "s.exe").string()) +
             " would be written inside this folder"},
    };
    for (const Case& c : cases) {
        const HostResult r = runWindowsQuiv({"build", slashes(project), "-o", slashes(c.output), "--stub", stub});
        EXPECT_EQ(1, r.status) << r.output;
        EXPECT_EQ(0u, r.output.find(c.message)) << r.output;
    }
}
