// What an installation leaves for its uninstaller, read under Wine after the installer ended:
// Uninstall.DAT, Install.LOG, the uninstaller program and the product's entry in the system's
// list of installed programs; and the report at the end of a run that is not automatic: the
// completion message, or the question that offers the log after errors.

#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Prefix of the product entries in the system's list of installed programs; each fixture appends
// its own key name to it.
const char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Writes three product files and returns the `[[files]]` table that installs the product folder.
// Docs and docs are separate folders on Linux but one folder under Windows' case-insensitive
// paths, so both files land in a single directory.
std::string productFiles(const fs::path& folder)
{
    writeText(folder / "product" / "top.txt", "top\n");
    // Two folders that Windows sees as one: the directory enters the uninstall list once.
    writeText(folder / "product" / "Docs" / "a.txt", "a\n");
    writeText(folder / "product" / "docs" / "b.txt", "b\n");
    // Callers append this fragment after their own tables, so it must stay the last table in the
    // project text.
    return "[[files]]\nsource = \"product\"\n\n";
}

class InstallRecordRun : public testing::Test {
protected:
    // One build and one installer run are shared by every test of the suite. When qsx.exe is
    // missing it returns early and leaves `folder_` empty, which `SetUp` and `TearDownTestSuite`
    // read as the sign to skip.
    static void SetUpTestSuite()
    {
        if (!fs::exists(WinFile("qsx.exe")))
            return;
        folder_ = newTestFolder("records");
        install_ = folder_ / "inst";
        // Any entry left by an earlier run is removed first, so `values_` holds only what this run
        // wrote.
        DeleteRegistryKey(key());
        // Equal top and bottom colours are why `MonoColor` is expected to be 1 with no
        // `BottomColor`. The number value 42 is expected back as `REG_DWORD` 0x2a, and version
        // 3.25b as major 3 and minor 0x19 (25).
        std::string toml =
            "[product]\nname = \"Record Test\"\nversion = \"3.25b\"\npublisher = \"Quiv Tests\"\n\n"
            "[flags]\nalways_write_log = true\nuninstall_support = true\nno_background = true\n\n"
            "[appearance]\ntop_color = \"#336699\"\nbottom_color = \"#336699\"\n\n"
            "[uninstall]\nkey_name = \"Quiv Record Test\"\n\n"
            "[[uninstall.value]]\nname = \"HelpLink\"\nvalue = \"https://example.invalid/help\"\n\n"
            "[[uninstall.value]]\nname = \"EstimatedSize\"\ntype = \"number\"\nvalue = \"42\"\n\n";
        toml += productFiles(folder_);
        setup_ = buildFromProject(folder_, toml);
        WineRunOptions options;
        options.rules = {"caption \"Record Test Setup\""};
        // `/a` makes the run automatic, so no completion box has to be answered. `/d:` gives the
        // install folder as a Windows path.
        result_ = RunInWine(setup_.string(), {"/a", "/d:" + WinePath(install_.string())}, options);
        // Read once after the run: each value name maps to its type and data as one string, such
        // as "REG_SZ Record Test".
        values_ = RegistryValues(key());
    }

    static void TearDownTestSuite()
    {
        if (folder_.empty())
            return;
        DeleteRegistryKey(key());
        fs::remove_all(folder_);
    }

    void SetUp() override
    {
        if (folder_.empty())
            GTEST_SKIP() << "the engine is not built";
        // Each test depends on the single shared run, so a failed or unfinished run stops them all
        // here with the transcript.
        ASSERT_EQ("", result_.failure) << result_.Transcript();
        // An installation that ran to its end exits with code 1 in these runs.
        ASSERT_EQ(1, result_.exitCode) << result_.Transcript();
    }

    static std::string key() { return std::string(kUninstallKey) + "Quiv Record Test"; }
    static std::string windowsPath(const std::string& relative)
    {
        return WinePath((install_ / relative).string());
    }

    static fs::path folder_, install_, setup_;
    static WineRunResult result_;
    static std::map<std::string, std::string> values_;
};

fs::path InstallRecordRun::folder_, InstallRecordRun::install_, InstallRecordRun::setup_;
WineRunResult InstallRecordRun::result_;
std::map<std::string, std::string> InstallRecordRun::values_;

TEST_F(InstallRecordRun, UninstallDataListsWhatWasPlacedThenTheStrings)
{
    const std::string data = readText(install_ / "Uninstall" / "Uninstall.DAT");
    // The placed-file list ends at the first blank line, which is followed by the `[Strings]`
    // header.
    const size_t strings = data.find("\r\n\r\n[Strings]\r\n");
    ASSERT_NE(std::string::npos, strings) << data;
    const std::string list = data.substr(0, strings);
    // Each file under the path of its record; one directory entry for Docs and docs.
    for (const char* file : {"top.txt", "Docs\\a.txt", "docs\\b.txt"})
        EXPECT_NE(std::string::npos, list.find(windowsPath(file) + "\r\n")) << list;
    // Directory entries start with "~". Because `find` and `rfind` return the same position, the
    // Docs entry appears exactly once, despite the two case variants.
    const std::string docs = "~" + windowsPath("Docs") + "\r\n";
    EXPECT_NE(std::string::npos, list.find(docs)) << list;
    EXPECT_EQ(list.find(docs), list.rfind(docs)) << list;

    // The language strings the uninstaller needs, each number then its text; no associations.
    std::string expected;
    for (int n : {10, 15, 20, 30, 34, 35, 39, 49, 53, 55, 56, 57, 58, 59, 67, 68, 69, 70, 71})
        expected += "~" + std::to_string(n) + "\r\n";
    std::string numbers;
    // 15 is the length of "\r\n\r\n[Strings]\r\n" (4 + 9 + 2), so `tail` starts at the first
    // string line.
    const std::string tail = data.substr(strings + 15);
    // Walks the lines of `tail` and collects only the "~n" number lines, dropping their texts. On
    // a final line without CRLF, `end` is npos, `substr` takes the rest and `at` jumps to the end.
    for (size_t at = 0; at < tail.size();) {
        const size_t end = tail.find("\r\n", at);
        if (tail[at] == '~')
            numbers += tail.substr(at, end - at) + "\r\n";
        at = end == std::string::npos ? tail.size() : end + 2;
    }
    EXPECT_EQ(expected, numbers) << tail;
    // String 34 is checked with its text to show that the product name is put into it.
    EXPECT_NE(std::string::npos, tail.find("~34\r\nRecord Test was removed from this computer.\r\n")) << tail;
    EXPECT_EQ(std::string::npos, data.find("[Associations]"));
}

TEST_F(InstallRecordRun, InstallLogHasTheHeaderAndTheCompletionLine)
{
    const std::string log = readText(install_ / "Uninstall" / "Install.LOG");
    // Position 0 means the log begins with an empty line followed by the header.
    ASSERT_EQ(0u, log.find("\r\nInstallation log for: Record Test\r\nInstall date: ")) << log;
    const size_t type = log.find("\r\nInstall type: New\r\nInstall location: " + WinePath(install_.string()) +
                                 "\r\nInstaller version: 11.2\r\nProduct version: 3.25b\r\n\r\n");
    EXPECT_NE(std::string::npos, type) << log;
    // "d-M-yy h:ii:ssap" between the two.
    const std::string date = log.substr(42, type - 42);
    EXPECT_TRUE(date.size() >= 14 && (date.back() == 'a' || date.back() == 'p')) << date;
    // A clean run ends with the completion caption, as the log is written for every run here.
    EXPECT_EQ("Installation complete\r\n\r\n", log.substr(log.size() - 25)) << log;
}

TEST_F(InstallRecordRun, RegistryEntryStartsTheUninstallerAndKeepsTheProductsValues)
{
    const std::string uninstaller = windowsPath("Uninstall\\Uninstall.exe");
    // The uninstaller path is quoted and the key name is passed with `/u:`; the quiet form adds
    // `/a`.
    EXPECT_EQ("REG_SZ \"" + uninstaller + "\" /u:\"Quiv Record Test\"", values_["UninstallString"]);
    EXPECT_EQ("REG_SZ \"" + uninstaller + "\" /a /u:\"Quiv Record Test\"", values_["QuietUninstallString"]);
    EXPECT_EQ("REG_SZ Record Test", values_["DisplayName"]);
    EXPECT_EQ("REG_SZ " + WinePath(setup_.string()), values_["InstallSource"]);
    EXPECT_EQ("REG_SZ 3.25b", values_["DisplayVersion"]);
    EXPECT_EQ("REG_SZ Quiv Tests", values_["Publisher"]);
    // The letter in "3.25b" is left out of the numbers: 3 and 25 (0x19).
    EXPECT_EQ("REG_DWORD 0x3", values_["VersionMajor"]);
    EXPECT_EQ("REG_DWORD 0x19", values_["VersionMinor"]);
    EXPECT_EQ("REG_DWORD 0x1", values_["MonoColor"]);
    EXPECT_EQ(0u, values_.count("BottomColor"));
    EXPECT_EQ("REG_SZ https://example.invalid/help", values_["HelpLink"]);
    EXPECT_EQ("REG_DWORD 0x2a", values_["EstimatedSize"]);
    EXPECT_EQ("REG_SZ " + WinePath(install_.string()), values_["InstallLocation"]);
    // Only the presence of the install date is checked, since its value depends on the day of the
    // run.
    EXPECT_EQ(1u, values_.count("InstallDate"));
}

TEST_F(InstallRecordRun, UninstallerIsTheProgramWithoutItsArchive)
{
    // An uninstaller that starts with the MZ header but is smaller than setup.exe is the program
    // without the archive setup carries.
    const std::vector<uint8_t> program = readBytes((install_ / "Uninstall" / "Uninstall.exe").string());
    ASSERT_GE(program.size(), 2u);
    EXPECT_EQ('M', program[0]);
    EXPECT_EQ('Z', program[1]);
    EXPECT_LT(program.size(), fs::file_size(setup_));
}

// Runs that are not automatic show the end of the installation to the user.
class InstallReport : public testing::Test {
protected:
    // Unlike the shared run above, each test here builds and runs its own installer in a new
    // folder.
    void SetUp() override
    {
        if (!fs::exists(WinFile("qsx.exe")))
            GTEST_SKIP() << "the engine is not built";
        folder_ = newTestFolder("report");
        install_ = folder_ / "inst";
        // The project sets no `key_name`, so the entry is looked up under the product's name.
        DeleteRegistryKey(std::string(kUninstallKey) + "Report Test");
    }
    void TearDown() override
    {
        if (folder_.empty())
            return;
        DeleteRegistryKey(std::string(kUninstallKey) + "Report Test");
        fs::remove_all(folder_);
    }

    // Builds a project from the given flags line and runs it interactively (without `/a`). The
    // caller's rules come first, then one that answers the welcome question and one that names the
    // progress window.
    WineRunResult install(const std::string& flags, std::vector<std::string> rules)
    {
        std::string toml = "[product]\nname = \"Report Test\"\n\n[flags]\nno_background = true\n" + flags + "\n";
        toml += productFiles(folder_);
        const fs::path setup = buildFromProject(folder_, toml);
        WineRunOptions options;
        options.rules = std::move(rules);
        options.rules.push_back("caption \"Welcome\" -> press \"Yes\"");
        options.rules.push_back("caption \"Report Test Setup\"");
        return RunInWine(setup.string(), {"/d:" + WinePath(install_.string())}, options);
    }

    fs::path folder_, install_;
};

TEST_F(InstallReport, CleanRunShowsTheCompletionMessageAndWritesNoLog)
{
    // Without `always_write_log`, a run with no errors leaves no Install.LOG behind.
    WineRunResult r = install("uninstall_support = true", {"caption \"Installation complete\" -> press \"OK\""});
    ASSERT_EQ("", r.failure) << r.Transcript();
    const WineWindow* done = r.FindWindow("Installation complete");
    ASSERT_NE(nullptr, done) << r.Transcript();
    EXPECT_EQ("Report Test is installed.", done->MessageText());
    EXPECT_FALSE(fs::exists(install_ / "Uninstall" / "Install.LOG"));
    // A product without a version has no version values.
    const auto values = RegistryValues(std::string(kUninstallKey) + "Report Test");
    EXPECT_EQ("REG_SZ Report Test", values.at("DisplayName"));
    // A sum of zero means none of the three version values exists.
    EXPECT_EQ(0u, values.count("DisplayVersion") + values.count("VersionMajor") + values.count("VersionMinor"));
}

TEST_F(InstallReport, NoCompletionMessageFlagEndsWithoutABox)
{
    // No rule answers a completion box; the test only requires that the run ends with code 1 and
    // no failure.
    WineRunResult r = install("no_completion_message = true", {});
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
}

TEST_F(InstallReport, ErrorsOfferTheLogWhichNamesThem)
{
    // A folder where a file is to go: that file cannot be written.
    fs::create_directories(install_ / "top.txt");
    // The flags are empty, so `always_write_log` is off; the log is expected anyway because of the
    // error, and answering No declines to open it.
    WineRunResult r = install("", {"caption \"Installation errors\" -> press \"No\""});
    ASSERT_EQ("", r.failure) << r.Transcript();
    const WineWindow* question = r.FindWindow("Installation errors");
    ASSERT_NE(nullptr, question) << r.Transcript();
    const std::string logPath = WinePath((install_ / "Uninstall" / "Install.LOG").string());
    // The question names the log's Windows path and offers only Yes and No.
    EXPECT_NE(std::string::npos, question->MessageText().find(logPath)) << question->MessageText();
    EXPECT_EQ((std::vector<std::string>{"&Yes", "&No"}), question->Buttons());
    const std::string log = readText(install_ / "Uninstall" / "Install.LOG");
    EXPECT_NE(std::string::npos, log.find("This file could not be written:")) << log;
    EXPECT_NE(std::string::npos, log.find(WinePath((install_ / "top.txt").string()))) << log;
    // The log of this run has no "Install type:" header line.
    EXPECT_EQ(std::string::npos, log.find("Install type:")) << log;
}

} // namespace
