// The end of an installation under Wine, as the user meets it: the question that offers the
// log after an error, the restart question when files await the restart (and the restart
// itself in automatic mode, recorded instead of made), the /r: program, and the removal of the
// folders that stayed empty.

#include "tests/support/FileHolder.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quiv Finish Busy";
const char kRestartQuestion[] = "The computer must restart to finish the installation.\r\n\r\nRestart now?";
const char kRestartRequest[] = "ExitWindowsEx 0x12 0 privilege 1\r\n";

class Completion : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(WinFile("qsx.exe")) || !fs::exists(WinFile("tests/fixtures/holdfile.exe")))
            GTEST_SKIP() << "the engine or the test fixtures are not built";
        folder_ = newTestFolder("completion");
        install_ = folder_ / "inst";
        writeText(folder_ / "app.txt", "app\n");
        // Wine ends no session: the engine records the restart request here instead.
        setenv("QUIV_TEST_RESTART_LOG", WinePath((folder_ / "restart.log").string()).c_str(), 1);
    }

    void TearDown() override
    {
        unsetenv("QUIV_TEST_RESTART_LOG");
        if (!folder_.empty())
            fs::remove_all(folder_);
    }

    // Builds the project and runs it with args, the /d: of install_ and the /r: program that
    // writes launched.txt; the rules answer its boxes.
    WineRunResult install(const std::string& toml, std::vector<std::string> args, std::vector<std::string> rules,
                          bool strict = true)
    {
        const fs::path setup = buildFromProject(folder_, toml);
        args.push_back("/d:" + WinePath(install_.string()));
        args.push_back("/r:\"C:\\windows\\system32\\cmd.exe /c echo launched> " + launchMarker() + "\"");
        WineRunOptions options;
        options.rules = std::move(rules);
        options.strict = strict;
        options.rawArgs = true;
        return RunInWine(setup.string(), args, options);
    }

    std::string launchMarker() const { return WinePath((folder_ / "launched.txt").string()); }
    bool launched() const { return fs::exists(folder_ / "launched.txt"); }
    std::string restartLog() const { return readText(folder_ / "restart.log"); }

    fs::path folder_, install_;
};

// A product whose file busy.txt is held open by another program while it installs; the file
// is replaced at the restart (for an installation file only with restart_replace_new).
std::string busyProduct(const std::string& name, const std::string& more)
{
    return "[product]\nname = \"" + name + "\"\npublisher = \"" + name + " Publisher\"\n\n"
           "[flags]\nno_background = true\nalways_write_log = true\nrestart_replace_new = true\n" + more +
           "\n[[files]]\nsource = \"app.txt\"\nname = \"busy.txt\"\n";
}

} // namespace

TEST_F(Completion, AfterAnErrorYesOpensTheLogAndNothingIsLaunched)
{
    // Key names longer than the registry allows: the product's keys and the association fail.
    const std::string tooLong(300, 'x');
    const std::string toml = "[product]\nname = \"Quiv Finish Errors\"\nregistry_key = \"Quiv Tests\\\\" + tooLong +
                             "\"\n\n[flags]\nno_background = true\n\n"
                             "[[association]]\nextension = \"quivfail\"\nfile_type = \"" + tooLong +
                             "\"\ncommand = \"fail.exe\"\n\n[[files]]\nsource = \"app.txt\"\n";
    WineRunResult r = install(toml, {}, {"caption \"Welcome\" -> press \"Yes\"", "caption \"Quiv Finish Errors Setup\"",
                                         "caption \"Installation errors\" -> press \"Yes\"",
                                         // Notepad shows its window before it has read the file.
                                         "caption \"Untitled - Notepad\"", "caption \"Install.LOG - Notepad\" -> close"});
    DeleteRegistryKey("HKCR\\.quivfail");
    DeleteRegistryKey("HKLM\\Software\\Quiv Tests");
    DeleteRegistryKey("HKCU\\Software\\Quiv Tests");
    // (The question itself: InstallReport.ErrorsOfferTheLogWhichNamesThem.) Yes shows the log.
    ASSERT_EQ("", r.failure) << r.Transcript();
    ASSERT_NE(nullptr, r.FindWindow("Installation errors")) << r.Transcript();
    EXPECT_NE(nullptr, r.FindWindow("Install.LOG - Notepad")) << r.Transcript();
    const std::string log = readText(install_ / "Uninstall" / "Install.LOG");
    EXPECT_NE(std::string::npos, log.find("\r\nError creating registry keys:\r\nQuiv Tests\\" + tooLong + "\r\n\r\n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("\r\nFailed to associate file type:  \".quivfail\".\r\n\r\n")) << log;
    EXPECT_FALSE(launched());
}

TEST_F(Completion, HeldFileAsksForTheRestartAndAfterNoTheProgramStarts)
{
    DeleteRegistryKey(kUninstallKey);
    writeText(install_ / "busy.txt", "old\n");
    writeText(folder_ / "shared.txt", "shared\n");
    const std::string toml = busyProduct("Quiv Finish Busy", "uninstall_support = true\n") +
                             "\n[[files]]\nsource = \"shared.txt\"\nkind = \"shared\"\n";
    WineRunResult r;
    {
        FileHolder holder(folder_, {WinePath((install_ / "busy.txt").string())});
        ASSERT_TRUE(holder.Holding());
        r = install(toml, {}, {"caption \"Welcome\" -> press \"Yes\"", "caption \"Quiv Finish Busy Setup\"",
                               "caption \"Installation complete\" -> press \"OK\"",
                               "caption \"Please confirm\" -> press \"No\""});
    }
    const std::map<std::string, std::string> entry = RegistryValues(kUninstallKey);
    DeleteRegistryKey(kUninstallKey);
    const std::string shared = entry.count("SharedPath") ? entry.at("SharedPath").substr(7) : "";
    ASSERT_EQ("", r.failure) << r.Transcript();
    // The uninstall entry keeps the restart the installation asked for (product flag bit 14).
    ASSERT_EQ(1u, entry.count("ProductFlags"));
    EXPECT_EQ(0x4000u, std::stoull(entry.at("ProductFlags").substr(7)) & 0x4000u) << entry.at("ProductFlags");

    const WineWindow* question = r.FindWindow("Please confirm");
    ASSERT_NE(nullptr, question) << r.Transcript();
    EXPECT_EQ(kRestartQuestion, question->MessageText());
    EXPECT_EQ((std::vector<std::string>{"&Yes", "&No"}), question->Buttons());
    // After the final report.
    const WineWindow* complete = r.FindWindow("Installation complete");
    ASSERT_NE(nullptr, complete) << r.Transcript();
    EXPECT_LT(complete->seq, question->seq);

    EXPECT_EQ("launched\r\n", readText(folder_ / "launched.txt"));
    EXPECT_EQ("", restartLog());
    EXPECT_NE(std::string::npos, readText(install_ / "Uninstall" / "Install.LOG")
                                     .find("\r\nLaunch on exit: C:\\windows\\system32\\cmd.exe /c echo launched> " +
                                           launchMarker() + "\r\n"));
    // The shared folder holds a file, so it stays.
    ASSERT_FALSE(shared.empty());
    const fs::path sharedFolder = LinuxPath(shared);
    EXPECT_TRUE(fs::exists(sharedFolder / "shared.txt")) << shared;
    fs::remove_all(sharedFolder);
}

TEST_F(Completion, AutomaticModeRestartsWithoutAskingAndStartsNothing)
{
    writeText(install_ / "busy.txt", "old\n");
    WineRunResult r;
    {
        FileHolder holder(folder_, {WinePath((install_ / "busy.txt").string())});
        ASSERT_TRUE(holder.Holding());
        r = install(busyProduct("Quiv Finish Automatic", ""), {"/a"}, {"caption \"Quiv Finish Automatic Setup\""});
    }
    ASSERT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(kRestartRequest, restartLog());
    EXPECT_FALSE(launched());
}

TEST_F(Completion, RestartFlagOfTheArchiveAsksAndEmptyFoldersGo)
{
    // No files: the installation and uninstaller folders stay empty.
    const std::string toml = "[product]\nname = \"Quiv Finish Preset\"\n\n"
                             "[flags]\nno_background = true\nrestart_required = true\nno_completion_message = true\n";
    WineRunResult r = install(toml, {}, {"caption \"Welcome\" -> press \"Yes\"", "caption \"Quiv Finish Preset Setup\"",
                                         "caption \"Please confirm\" -> press \"Yes\""});
    ASSERT_EQ("", r.failure) << r.Transcript();
    ASSERT_NE(nullptr, r.FindWindow("Please confirm")) << r.Transcript();
    EXPECT_EQ(kRestartRequest, restartLog());
    EXPECT_FALSE(launched());
    EXPECT_FALSE(fs::exists(install_));
}
