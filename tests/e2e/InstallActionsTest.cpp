// The installation's late actions under Wine, on one product installed twice in automatic mode:
// the product's registry keys, file associations (new ones, ones that replace what was there,
// ones that must leave no trace), the uninstall entry's own values, the three batch texts with
// the path variables they see, the PATH line in autoexec.bat and the empty shared folder.

#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Deleted before the runs, so entry_ holds only what these two runs wrote.
const char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quiv Actions";
// Read for the Fonts folder that FontDir must match.
const char kShellFolders[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// The value name under which a replaced value is kept beside the new one.
const char kBackup[] = "Quiv Actions Backup";

// Keys the test prepares or the installation makes below HKEY_CLASSES_ROOT, removed before and
// after (".txt" is saved and put back instead).
const char* const kClassKeys[] = {
    "HKCR\\.quivnew",  "HKCR\\QuivNew.Document", "HKCR\\.quivde",        "HKCR\\QuivDe.File",
    "HKCR\\.quivnokey", "HKCR\\.quivnotype",     "HKCR\\shell\\quivorphan", "HKCR\\.quivold",
    "HKCR\\QuivOld.File", "HKCR\\.quivblank",    "HKCR\\QuivBlank.File", "HKCR\\txtfile\\shell\\quivview",
};

// An association that replaces one, an extension whose default value is blank, and an
// extension without a type.
const char kPrepared[] = "REGEDIT4\r\n\r\n"
                         "[HKEY_CLASSES_ROOT\\.quivold]\r\n@=\"Old.Type\"\r\n\r\n"
                         "[HKEY_CLASSES_ROOT\\QuivOld.File]\r\n@=\"Old description\"\r\n\r\n"
                         "[HKEY_CLASSES_ROOT\\QuivOld.File\\DefaultIcon]\r\n@=\"old.ico,0\"\r\n\r\n"
                         "[HKEY_CLASSES_ROOT\\QuivOld.File\\shell]\r\n@=\"edit\"\r\n\r\n"
                         "[HKEY_CLASSES_ROOT\\QuivOld.File\\shell\\open\\command]\r\n@=\"old.exe \\\"%1\\\"\"\r\n\r\n"
                         "[HKEY_CLASSES_ROOT\\.quivblank]\r\n@=\"\"\r\n\r\n"
                         "[HKEY_CLASSES_ROOT\\.quivnotype]\r\n@=\"\"\r\n\r\n";

// Of its seven associations, four reach Uninstall.DAT: .quivde names another language, and the two
// with verb quivorphan name no file type; TOML literal strings keep the backslashes of the Windows
// paths as written.
const char kProject[] = R"(
[product]
name = "Quiv Actions"
publisher = "Quiv Actions Publisher"
registry_key = "Quiv Tests\\Actions Product"

[flags]
uninstall_support = true
always_write_log = true
add_to_path = true
no_background = true

[batch]
# Unix line ends, and a pause line that automatic mode takes out. The batch copies its own file.
before_files = '''
type "%~f0"> "%InstallDir%\batch1.txt"
echo %InstallDir%> "%InstallDir%\vars.txt"
echo %SharedDir%>> "%InstallDir%\vars.txt"
echo %FontDir%>> "%InstallDir%\vars.txt"
pause
'''
after_actions = 'if exist "%InstallDir%\Uninstall\Uninstall.DAT" echo after> "%InstallDir%\after.txt"'
at_end = 'if exist "%InstallDir%\Uninstall\Install.LOG" echo end> "%InstallDir%\end.txt"'

[[uninstall.value]]
name = "QuivExpand"
type = "expand"
value = '%InstallDir%\bin'

[[uninstall.value]]
name = "QuivEmpty"
type = "expand"
value = ""

[[association]]
extension = "quivnew"
file_type = "QuivNew.Document"
description = "Quiv document"
icon = '%InstallDir%\app.txt,0'
verb_text = "&Open with Quiv"
command = '"%InstallDir%\app.txt" "%1"'

[[association]]
extension = "txt"
file_type = "txtfile"
verb = "quivview"
verb_text = "View with Quiv"
command = '"%InstallDir%\app.txt" /view "%1"'
default_verb = false

[[association]]
extension = ".quivde"
file_type = "QuivDe.File"
command = "de.exe"
language = "Deutsch"

[[association]]
extension = ".quivnokey"
verb = "quivorphan"
command = "orphan.exe"

[[association]]
extension = ".quivnotype"
verb = "quivorphan"
command = "orphan.exe"

[[association]]
extension = ".quivold"
file_type = "QuivOld.File"
description = "New description"
icon = "new.ico,1"
verb_text = "Open"
command = 'new.exe "%1"'

[[association]]
extension = ".quivblank"
file_type = "QuivBlank.File"
command = "blank.exe"

[[files]]
source = "app.txt"
)";

// Runs before the installations, so leftovers of an earlier run cannot pass for this run's work,
// and again at teardown.
void removeClassKeys()
{
    for (const char* key : kClassKeys)
        DeleteRegistryKey(key);
}

// The lines of text that begin with start.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // Each line keeps its '\n' (and a '\r' before it); a last line without '\n' ends at the
        // text's end.
        end = end == std::string::npos ? text.size() : end + 1;
        // compare clamps the length at the text's end, so a shorter tail never matches; for
        // "A\nPATH=x\r\n" and "PATH=" the result is the one line "PATH=x\r\n".
        if (text.compare(at, start.size(), start) == 0)
            lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// One suite setup installs the product twice and keeps results and registry snapshots in statics;
// the tests read those and the registry as the two runs left it.
class ActionsRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // With no engine, folder_ stays empty; SetUp then skips and TearDownTestSuite returns at
        // once.
        if (!fs::exists(WinFile("qsx.exe")))
            return;
        folder_ = newTestFolder("actions");
        install_ = folder_ / "inst";
        autoexec_ = fs::path(WineDriveC()) / "autoexec.bat";
        hadAutoexec_ = fs::exists(autoexec_);
        autoexecBefore_ = readText(autoexec_.string());
        // .txt is exported because the txt association changes it; the result tells the teardown
        // whether there is anything to re-import.
        savedTxt_ = ExportRegistry("HKCR\\.txt", (folder_ / "txt.reg").string());
        removeClassKeys();
        DeleteRegistryKey(kUninstallKey);
        // Whether the import worked is stored, and SetUp asserts it before every test.
        prepared_ = ImportRegistry(kPrepared, folder_.string());
        writeText(folder_ / "app.txt", "app\n");
        const fs::path setup = buildFromProject(folder_, kProject);
        WineRunOptions options;
        options.rules = {"caption \"Quiv Actions Setup\""};
        // The same setup twice into the same folder: the second run must add no second PATH line
        // and must not overwrite the backups made by the first.
        for (WineRunResult* run : {&first_, &second_})
            *run = RunInWine(setup.string(), {"/a", "/d:" + WinePath(install_.string())}, options);
        entry_ = RegistryValues(kUninstallKey);
        classes_ = RegistryTree("HKCR\\QuivNew.Document");
        log_ = readText(install_ / "Uninstall" / "Install.LOG");
    }

    static void TearDownTestSuite()
    {
        if (folder_.empty())
            return;
        removeClassKeys();
        // The key is deleted before re-importing, because importing only adds, and values the runs
        // wrote under .txt would otherwise stay.
        DeleteRegistryKey("HKCR\\.txt");
        if (savedTxt_)
            ImportRegistryFile((folder_ / "txt.reg").string());
        DeleteRegistryKey(kUninstallKey);
        DeleteRegistryKey("HKLM\\Software\\Quiv Tests");
        DeleteRegistryKey("HKCU\\Software\\Quiv Tests");
        // autoexec.bat gets back its earlier text, or is removed if there was none.
        if (hadAutoexec_)
            writeText(autoexec_, autoexecBefore_);
        else
            fs::remove(autoexec_);
        fs::remove_all(folder_);
    }

    void SetUp() override
    {
        if (folder_.empty())
            GTEST_SKIP() << "the engine is not built";
        ASSERT_TRUE(prepared_) << "the prepared associations were not imported";
        // Every test needs both runs to have finished with exit code 1.
        for (const WineRunResult* run : {&first_, &second_}) {
            ASSERT_EQ("", run->failure) << run->Transcript();
            ASSERT_EQ(1, run->exitCode) << run->Transcript();
        }
    }

    static std::string windowsPath(const std::string& relative) { return WinePath((install_ / relative).string()); }

    static fs::path folder_, install_, autoexec_;
    static bool hadAutoexec_, savedTxt_, prepared_;
    static std::string autoexecBefore_, log_;
    static std::map<std::string, std::string> entry_, classes_;
    static WineRunResult first_, second_;
};

fs::path ActionsRun::folder_, ActionsRun::install_, ActionsRun::autoexec_;
bool ActionsRun::hadAutoexec_ = false, ActionsRun::savedTxt_ = false, ActionsRun::prepared_ = false;
std::string ActionsRun::autoexecBefore_, ActionsRun::log_;
std::map<std::string, std::string> ActionsRun::entry_, ActionsRun::classes_;
WineRunResult ActionsRun::first_, ActionsRun::second_;

} // namespace

TEST_F(ActionsRun, ProductKeysInBothHives)
{
    EXPECT_TRUE(RegistryKeyExists("HKLM\\Software\\Quiv Tests\\Actions Product"));
    EXPECT_TRUE(RegistryKeyExists("HKCU\\Software\\Quiv Tests\\Actions Product"));
    // Registry values read back as the type, a blank and the data.
    EXPECT_EQ("REG_SZ Quiv Tests\\Actions Product", entry_["ProductRegistry"]);
}

TEST_F(ActionsRun, NewAssociationHasItsTypeIconVerbAndCommand)
{
    EXPECT_EQ("REG_SZ QuivNew.Document", RegistryValues("HKCR\\.quivnew")["(Default)"]);
    const std::string app = windowsPath("app.txt");
    // The whole tree is compared, so any extra value under the type fails as well.
    const std::map<std::string, std::string> expected = {
        {"(Default)", "REG_SZ Quiv document"},
        {"DefaultIcon\\(Default)", "REG_SZ " + app + ",0"},
        {"shell\\(Default)", "REG_SZ open"},
        {"shell\\open\\(Default)", "REG_SZ &Open with Quiv"},
        {"shell\\open\\command\\(Default)", "REG_SZ \"" + app + "\" \"%1\""},
    };
    EXPECT_EQ(expected, classes_);

    // "txt" is made ".txt"; its type keeps its own description and default verb.
    EXPECT_EQ("REG_SZ txtfile", RegistryValues("HKCR\\.txt")["(Default)"]);
    const std::map<std::string, std::string> txtfile = RegistryTree("HKCR\\txtfile");
    EXPECT_EQ("REG_SZ \"" + app + "\" /view \"%1\"", txtfile.at("shell\\quivview\\command\\(Default)"));
    EXPECT_EQ("REG_SZ View with Quiv", txtfile.at("shell\\quivview\\(Default)"));
    // default_verb = false: no default verb is written for txtfile.
    EXPECT_EQ(0u, txtfile.count("shell\\(Default)"));
}

TEST_F(ActionsRun, ReplacedValuesAreKeptInTheBackupOfTheFirstInstallation)
{
    const std::map<std::string, std::string> extension = RegistryValues("HKCR\\.quivold");
    EXPECT_EQ("REG_SZ QuivOld.File", extension.at("(Default)"));
    EXPECT_EQ("REG_SZ Old.Type", extension.at(kBackup));
    // Backup values sit in the same key as the value they save, so the expected names are the key
    // path followed by the backup name.
    const std::string b = std::string("\\") + kBackup;
    const std::map<std::string, std::string> expected = {
        {"(Default)", "REG_SZ New description"},
        {kBackup, "REG_SZ Old description"},
        {"DefaultIcon\\(Default)", "REG_SZ new.ico,1"},
        {"DefaultIcon" + b, "REG_SZ old.ico,0"},
        {"shell\\(Default)", "REG_SZ open"},
        {"shell" + b, "REG_SZ edit"},
        {"shell\\open\\(Default)", "REG_SZ Open"},
        {"shell\\open\\command\\(Default)", "REG_SZ new.exe \"%1\""},
        {"shell\\open\\command" + b, "REG_SZ old.exe \"%1\""},
    };
    // After the second run the backups still hold the prepared old values, not the first run's new
    // ones.
    EXPECT_EQ(expected, RegistryTree("HKCR\\QuivOld.File"));
    // A blank value is not kept.
    const std::map<std::string, std::string> blank = {{"(Default)", "REG_SZ QuivBlank.File"}};
    // The blank prepared default was not backed up, so the key holds only the new type.
    EXPECT_EQ(blank, RegistryValues("HKCR\\.quivblank"));
}

TEST_F(ActionsRun, RecordsThatDoNotApplyLeaveNoTrace)
{
    // Another language; an extension without a key; one without a type (whose empty type must
    // not become the classes' root).
    for (const char* key : {"HKCR\\.quivde", "HKCR\\QuivDe.File", "HKCR\\.quivnokey", "HKCR\\shell\\quivorphan"})
        EXPECT_FALSE(RegistryKeyExists(key)) << key;
    const std::map<std::string, std::string> notype = {{"(Default)", "REG_SZ "}};
    // .quivnotype keeps only its blank default: the orphan verb went neither under it nor, through
    // an empty type, under HKCR\shell.
    EXPECT_EQ(notype, RegistryTree("HKCR\\.quivnotype"));
    EXPECT_EQ(std::string::npos, log_.find("Failed to associate")) << log_;
}

TEST_F(ActionsRun, UninstallDataListsTheAssociations)
{
    const std::string data = readText(install_ / "Uninstall" / "Uninstall.DAT");
    // The section must follow a blank line; everything after it up to the file's end is compared,
    // so it must also be the last section.
    const size_t section = data.find("\r\n\r\n[Associations]\r\n");
    ASSERT_NE(std::string::npos, section) << data;
    // 20 is the length of "\r\n\r\n[Associations]\r\n" (4 + 14 + 2); the lines keep the order of
    // the project's associations.
    EXPECT_EQ(".quivnew~!~QuivNew.Document~!~open\r\n"
              ".txt~!~txtfile~!~quivview\r\n"
              ".quivold~!~QuivOld.File~!~open\r\n"
              ".quivblank~!~QuivBlank.File~!~open\r\n",
              data.substr(section + 20));
}

TEST_F(ActionsRun, UninstallValuesOfTheProduct)
{
    // The stored value has %InstallDir% already replaced by the installation path.
    EXPECT_EQ("REG_EXPAND_SZ " + windowsPath("bin"), entry_["QuivExpand"]);
    EXPECT_EQ(0u, entry_.count("QuivEmpty"));
}

TEST_F(ActionsRun, BatchesSeeThePathVariablesAndRunInTheirPlaces)
{
    // substr(7) drops the "REG_SZ " prefix.
    const std::string shared = entry_["SharedPath"].substr(7);
    const std::string fonts = RegistryValues(kShellFolders)["Fonts"].substr(7);
    EXPECT_EQ(WinePath(install_.string()) + "\r\n" + shared + "\r\n" + fonts + "\r\n",
              readText(install_ / "vars.txt"));
    EXPECT_FALSE(shared.empty());
    EXPECT_FALSE(fonts.empty());
    // The file as it ran: the SET lines first, CR LF line ends, no pause line.
    const std::string batch = readText(install_ / "batch1.txt");
    // The SET lines come before the project's batch text; the installation folder is a Linux path,
    // which Wine shows on drive Z:.
    EXPECT_EQ(0u, batch.find("@echo off\r\nSET InstallDir=" + WinePath(install_.string()) + "\r\nSET InstallDrive=Z:\r\n"
                             "SET SharedDir=" + shared + "\r\n")) << batch;
    EXPECT_NE(std::string::npos, batch.find("\r\nSET FontDir=" + fonts + "\r\n")) << batch;
    EXPECT_NE(std::string::npos, batch.find("\r\ntype \"%~f0\"> \"%InstallDir%\\batch1.txt\"\r\necho ")) << batch;
    EXPECT_EQ(std::string::npos, batch.find("pause")) << batch;
    // The text starts with "@echo off", so no '\n' is at index 0 and at - 1 stays inside the
    // string.
    for (size_t at = batch.find('\n'); at != std::string::npos; at = batch.find('\n', at + 1))
        EXPECT_EQ('\r', batch[at - 1]) << batch;
    // After Uninstall.DAT, and after Install.LOG; the batch file is gone.
    EXPECT_EQ("after\r\n", readText(install_ / "after.txt"));
    EXPECT_EQ("end\r\n", readText(install_ / "end.txt"));
    // The batch is run from QUIVBAT.BAT in the installation folder, and that file must be gone at
    // the end.
    EXPECT_FALSE(fs::exists(install_ / "QUIVBAT.BAT"));
}

TEST_F(ActionsRun, OnePathLineAfterTwoInstallations)
{
    const std::vector<std::string> lines = linesStartingWith(readText(autoexec_), "PATH=%PATH%;");
    ASSERT_EQ(1u, lines.size()) << readText(autoexec_);
    // The last seven characters are lowered, so the path's case does not matter: "...\Inst\r\n"
    // gives "\inst\r\n".
    std::string tail = lines[0].substr(lines[0].size() - 7);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ("\\inst\r\n", tail) << lines[0];
    // The earlier content is still at the very start, with the new line only after it.
    EXPECT_EQ(0u, readText(autoexec_).find(autoexecBefore_));
}

TEST_F(ActionsRun, EmptySharedFolderIsRemovedTheInstallationFolderStays)
{
    const std::string shared = entry_["SharedPath"].substr(7);
    // A C: path maps into the Wine prefix, so LinuxPath can check that the empty folder is gone.
    ASSERT_EQ(0u, shared.find("C:\\")) << shared;
    EXPECT_FALSE(fs::exists(LinuxPath(shared))) << shared;
    EXPECT_TRUE(fs::exists(install_ / "app.txt"));
}
