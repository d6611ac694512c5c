// The uninstaller as a user meets it: products built by quiv build are installed under Wine,
// then the installed uninstaller is started as the product's uninstall entry says and
// uidriver answers its boxes. Snapshots of the prefix show that an uninstallation puts back
// what the installation changed and that declining it changes nothing.

#include "tests/support/FileHolder.h"
#include "tests/support/PrefixSnapshot.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/ScreenshotPixels.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The self-removal batch runs in a console window of its own.
const char kConsoleRule[] = "class \"WineConsoleClass\"";
const char kBackgroundRule[] = "class \"QSX Window Class\"";

bool engineBuilt()
{
    return fs::exists(WinFile("qsx.exe"));
}

// The Linux path of a path on drive C ("C:\Dir\file"), as the engine sees it.
fs::path onDriveC(const std::string& windowsPath)
{
    if (windowsPath.rfind("C:\\", 0) != 0)
        return fs::path();
    return LinuxPath(windowsPath);
}

// The folder of the test's shared files, as the engine sees it.
std::string commonFiles(const std::string& folder)
{
    return ProgramFilesDir() + "\\Common Files\\" + folder;
}

// A .reg file's text: backslashes doubled.
std::string regText(std::string text)
{
    for (size_t at = 0; (at = text.find('\\', at)) != std::string::npos; at += 2)
        text.insert(at, 1, '\\');
    return text;
}

// A command of the uninstall entry, cut into the program (without quotes) and the rest of the
// line.
struct Command {
    std::string program, tail;
};

Command entryCommand(const std::string& keyName, const char* value = "UninstallString")
{
    std::string text = RegistryValues(kUninstallKey + keyName)[value];
    Command command;
    if (text.rfind("REG_SZ ", 0) != 0)
        return command;
    text = text.substr(7);
    const size_t switches = text.find(" /");
    command.program = text.substr(0, switches);
    // The program's path may stand in double quotes.
    if (command.program.size() >= 2 && command.program.front() == '"' && command.program.back() == '"')
        command.program = command.program.substr(1, command.program.size() - 2);
    command.tail = switches == std::string::npos ? "" : text.substr(switches + 1);
    return command;
}

// Runs the command as it stands; the self-removal's console window is expected.
WineRunResult runCommand(const Command& command, std::vector<std::string> rules, const std::string& shots = "")
{
    WineRunOptions options;
    options.rules = std::move(rules);
    options.rules.push_back(kConsoleRule);
    options.rawArgs = true;
    options.shotsDir = shots;
    return RunInWine(command.program, {command.tail}, options);
}

// Installs the product in automatic mode into dir (a Windows path); its windows are the
// background and the progress window.
WineRunResult installInto(const fs::path& setup, const std::string& product, const std::string& dir)
{
    WineRunOptions options;
    options.rules = {kBackgroundRule, "caption \"" + product + " Setup\""};
    options.rawArgs = true;
    return RunInWine(setup.string(), {"/a", "/d:\"" + dir + "\""}, options);
}

// The self-removal batch deletes the uninstaller once its process has ended: waits (up to
// 30 s) for the file to go.
bool waitUntilGone(const fs::path& path)
{
    for (int i = 0; i < 300 && fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return !fs::exists(path);
}

// The user's temporary folder (%TEMP%) below drive_c, '/'-separated ("users/<name>/Temp").
std::string temporaryFolder()
{
    static std::string folder;
    if (folder.empty()) {
        const std::vector<std::string> lines = WineOutputLines("C:\\windows\\system32\\cmd.exe", {"/c", "echo %TEMP%"});
        std::string path = lines.empty() || lines[0].size() < 4 ? "C:\\<no temporary folder>" : lines[0];
        folder = fs::relative(onDriveC(path), WineDriveC()).generic_string();
    }
    return folder;
}

// Files the self-removal batch could have left in the user's temporary folder.
std::vector<std::string> leftBatchFiles()
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(WineDriveC()) / temporaryFolder(), error))
        if (entry.path().extension() == ".bat")
            found.push_back(entry.path().string());
    return found;
}

const WineWindow* windowWithControlText(const WineRunResult& r, int id, const std::string& text)
{
    for (const WineWindow& w : r.windows)
        if (const WineControl* c = w.Control(id))
            if (c->text == text)
                return &w;
    return nullptr;
}

// The differences that other tests running beside these ones make in the same prefix.
std::vector<AcceptedDifference> otherTests()
{
    const std::string temp = temporaryFolder();
    return {
        {"dir " + temp + "/", "the Windows tests' scratch folders in the temporary folder"},
        {"file " + temp + "/", "the Windows tests' scratch files in the temporary folder"},
        {"key HKEY_CURRENT_USER\\Software\\quiv-tests", "the Windows tests' scratch keys"},
        {"value HKEY_CURRENT_USER\\Software\\quiv-tests", "the Windows tests' scratch values"},
    };
}

// A solid 2 x 2 bitmap file of one colour (blue, green, red).
std::vector<uint8_t> solidBitmap(uint8_t b, uint8_t g, uint8_t r)
{
    std::vector<uint8_t> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                                1, 0, 24, 0};
    bmp.resize(54, 0);
    for (int row = 0; row < 2; ++row)
        bmp.insert(bmp.end(), {b, g, r, b, g, r, 0, 0});
    return bmp;
}

} // namespace

// ---------------------------------------------------------------- the round trip

// The association the round trip's product replaces: a file type of its own with a command.
const char kOldAssociation[] =
    "REGEDIT4\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\.quivold]\r\n@=\"QuivOld.File\"\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\QuivOld.File]\r\n@=\"Old file\"\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\QuivOld.File\\shell\\open\\command]\r\n@=\"old.exe \\\"%1\\\"\"\r\n\r\n";

// The test's fixtures: the COM server, the type library (tests/fixtures) and a TrueType font of
// a Debian package (tools/install-deps).
const char kFontFile[] = "/usr/share/fonts/truetype/anonymous-pro/Anonymous Pro.ttf";

bool roundTripFixturesBuilt()
{
    for (const char* f : {"qsx.exe", "tests/fixtures/comserver.dll", "tests/fixtures/QuivProbe.tlb"})
        if (!fs::exists(WinFile(f)))
            return false;
    return fs::exists(kFontFile);
}

// Where the snapshots (the system's 64-bit view) show a key that the engine or a server it
// registers writes below HKEY_LOCAL_MACHINE\\Software or HKEY_CLASSES_ROOT\\CLSID (root and
// the key below it): a 32-bit program's are below Wow6432Node there. (File types and
// extensions are shared by both views.)
std::string inSnapshot(const std::string& root, const std::string& key)
{
    return root + "\\" + (Win32Build() ? "Wow6432Node\\" : "") + key;
}

// The batches' record in the user's temporary folder (a Linux path).
fs::path batchRecord()
{
    return fs::path(WineDriveC()) / temporaryFolder() / "quiv-roundtrip-batches.txt";
}

// A folder of the user's "Shell Folders" key ("Programs", "Desktop"): a Windows path.
std::string shellFolder(const char* name)
{
    const std::vector<std::string> lines =
        WineOutputLines("C:\\windows\\system32\\reg.exe",
                        {"query", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "/v", name});
    for (const std::string& line : lines) {
        const size_t at = line.find("REG_SZ    ");
        if (at != std::string::npos)
            return line.substr(at + 10);
    }
    return "C:\\<no folder>";
}

// One product with every installation feature is installed and uninstalled as its entry says;
// the prefix is as it was before the installation, but for the differences named here.
class UninstallRoundTrip : public testing::Test {
protected:
    static constexpr const char* kDir = "C:\\Quiv Round Trip";
    static constexpr const char* kAutoexec = "REM quiv round trip\r\n";

    static void SetUpTestSuite()
    {
        if (!roundTripFixturesBuilt())
            return;
        folder_ = newTestFolder("roundtrip");
        cleanUp();
        // An empty desktop, as a new user's: the product's folder on it goes, the desktop stays.
        desktop_ = onDriveC(shellFolder("Desktop"));
        fs::create_directories(folder_ / "desktop");
        for (const auto& entry : fs::directory_iterator(desktop_))
            fs::rename(entry.path(), folder_ / "desktop" / entry.path().filename());
        ImportRegistry(kOldAssociation, folder_.string());
        // The boot drive's start-up batch file, into which the installation writes its PATH line.
        writeText(onDriveC("C:\\autoexec.bat"), kAutoexec);
        writeText(folder_ / "product" / "top.txt", "top\n");
        writeText(folder_ / "product" / "Data" / "data.txt", "data\n");
        writeText(folder_ / "product" / "Data" / "Cache" / "cache.txt", "cache\n");
        writeText(folder_ / "product" / "Docs" / "readme.txt", "readme\n");
        writeText(folder_ / "shared.dll", "shared\n");
        const fs::path setup = buildFromProject(folder_, project());

        before_ = PrefixSnapshot::Take();
        installed_ = installInto(setup, "Quiv Round Trip", kDir);
        command_ = entryCommand("QuivRoundTrip");
        installedState_ = PrefixSnapshot::Take();
        shots_ = (folder_ / "shots").string();
        uninstalled_ = runCommand(command_,
                                  {"text \"Do you want to remove\" -> press \"Yes\"",
                                   "caption \"Quiv Round Trip removed\" -> screen press \"OK\"",
                                   "caption \"Remove Quiv Round Trip\"", kBackgroundRule},
                                  shots_);
        gone_ = waitUntilGone(onDriveC(command_.program));
        after_ = PrefixSnapshot::Take();
        batches_ = readText(batchRecord().string());
    }

    static std::string project()
    {
        return "[product]\nname = \"Quiv Round Trip\"\nversion = \"1.0\"\npublisher = \"Quiv Tests\"\n"
               "start_menu_folder = \"yes\"\ndesktop_folder = \"Quiv Round Trip\"\n"
               "registry_key = \"Quiv Tests\\\\Round Trip\"\n\n"
               "[flags]\nuninstall_support = true\nuninstaller_start_menu_shortcut = true\nadd_to_path = true\n"
               "wait_uninstall_batch_1 = true\nwait_uninstall_batch_2 = true\n\n"
               "[appearance]\ntop_color = \"#C04000\"\nbottom_color = \"#C04000\"\n\n"
               "[batch]\nuninstall_first = 'echo first %InstallDir%> \"%TEMP%\\quiv-roundtrip-batches.txt\"'\n"
               "uninstall_second = 'echo second %InstallDir%>> \"%TEMP%\\quiv-roundtrip-batches.txt\"'\n\n"
               "[uninstall]\nkey_name = \"QuivRoundTrip\"\nsubdirectory = \"Uninstall Data\"\n\n"
               "[[uninstall.value]]\nname = \"HelpLink\"\nvalue = \"https://example.invalid/help\"\n\n"
               "[[files]]\nsource = \"product\"\nexclude = [\"top.txt\"]\n\n"
               "[[files]]\nsource = \"product/top.txt\"\n[files.shortcut]\ntitle = \"Top\"\ndesktop = true\n\n"
               "[[files]]\nsource = \"shared.dll\"\nname = \"quivrt_shared.dll\"\nkind = \"shared\"\n\n"
               "[[files]]\nsource = '" + WinFile("tests/fixtures/comserver.dll") + "'\nname = \"quivrt_com.dll\"\n"
               "kind = \"com_server\"\n\n"
               "[[files]]\nsource = '" + WinFile("tests/fixtures/QuivProbe.tlb") + "'\nname = \"quivrt_probe.tlb\"\n"
               "kind = \"type_library\"\n\n"
               "[[files]]\nsource = '" + std::string(kFontFile) + "'\nkind = \"font\"\n"
               "font_title = \"Anonymous Pro (TrueType)\"\n\n"
               "[[association]]\nextension = \"quivrt\"\nfile_type = \"QuivRoundTrip.File\"\n"
               "description = \"Round trip file\"\nverb_text = \"&Open\"\ncommand = 'notepad.exe \"%1\"'\n"
               "icon = '%InstallDir%\\top.txt,0'\n\n"
               "[[association]]\nextension = \".quivold\"\nverb = \"open\"\n"
               "command = '\"%InstallDir%\\top.txt\" \"%1\"'\n";
    }

    // Whatever an earlier run (one that failed) left.
    static void cleanUp()
    {
        fs::remove_all(onDriveC(kDir));
        fs::remove(batchRecord());
        for (const char* file : {"C:\\windows\\system32\\quivrt_com.dll", "C:\\windows\\system32\\quivrt_probe.tlb",
                                 "C:\\windows\\Fonts\\Anonymous Pro.ttf"})
            fs::remove(onDriveC(file));
        fs::remove_all(onDriveC(commonFiles("Quiv Tests")));
        fs::remove_all(onDriveC(shellFolder("Programs") + "\\Quiv Tests"));
        fs::remove_all(onDriveC(shellFolder("Desktop") + "\\Quiv Round Trip"));
        const std::string counts = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs]\r\n";
        ImportRegistry("REGEDIT4\r\n\r\n"
                       "[-HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuivRoundTrip]\r\n"
                       "[-HKEY_LOCAL_MACHINE\\Software\\Quiv Tests]\r\n[-HKEY_CURRENT_USER\\Software\\Quiv Tests]\r\n"
                       "[-HKEY_CLASSES_ROOT\\.quivold]\r\n[-HKEY_CLASSES_ROOT\\QuivOld.File]\r\n"
                       "[-HKEY_CLASSES_ROOT\\.quivrt]\r\n[-HKEY_CLASSES_ROOT\\QuivRoundTrip.File]\r\n"
                       "[-HKEY_CLASSES_ROOT\\CLSID\\{6D1E5C2A-3B4F-4E8A-9C71-0A2B3C4D5E6F}]\r\n"
                       "[-HKEY_CLASSES_ROOT\\TypeLib\\{3F6A1D52-8C4B-4E27-9B0D-51C2E7A4F803}]\r\n"
                       "[-HKEY_CLASSES_ROOT\\Wow6432Node\\TypeLib\\{3F6A1D52-8C4B-4E27-9B0D-51C2E7A4F803}]\r\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n"
                       "\"Anonymous Pro (TrueType)\"=-\r\n" + counts +
                       "\"" + regText(commonFiles("Quiv Tests")) + "\\\\quivrt_shared.dll\"=-\r\n"
                       "\"C:\\\\windows\\\\system32\\\\quivrt_com.dll\"=-\r\n"
                       "\"C:\\\\windows\\\\system32\\\\quivrt_probe.tlb\"=-\r\n",
                       folder_.string());
    }

    static void TearDownTestSuite()
    {
        if (folder_.empty())
            return;
        cleanUp();
        std::error_code error;
        fs::create_directories(desktop_, error);
        for (const auto& entry : fs::directory_iterator(folder_ / "desktop", error))
            fs::rename(entry.path(), desktop_ / entry.path().filename(), error);
        fs::remove_all(folder_);
    }

    void SetUp() override
    {
        if (folder_.empty())
            GTEST_SKIP() << "the engine, its fixtures or the font package are missing";
        ASSERT_EQ(1, installed_.exitCode) << installed_.Transcript();
        ASSERT_EQ(std::string(kDir) + "\\Uninstall Data\\Uninstall.exe", command_.program);
        ASSERT_EQ("/u:\"QuivRoundTrip\"", command_.tail);
        ASSERT_EQ("", uninstalled_.failure) << uninstalled_.Transcript();
        ASSERT_FALSE(before_.entries.empty());
        ASSERT_FALSE(installedState_.entries.empty());
        ASSERT_FALSE(after_.entries.empty());
    }

    static fs::path folder_, desktop_;
    static std::string shots_, batches_;
    static PrefixSnapshot before_, installedState_, after_;
    static WineRunResult installed_, uninstalled_;
    static Command command_;
    static bool gone_;
};

fs::path UninstallRoundTrip::folder_, UninstallRoundTrip::desktop_;
std::string UninstallRoundTrip::shots_, UninstallRoundTrip::batches_;
PrefixSnapshot UninstallRoundTrip::before_, UninstallRoundTrip::installedState_, UninstallRoundTrip::after_;
WineRunResult UninstallRoundTrip::installed_, UninstallRoundTrip::uninstalled_;
Command UninstallRoundTrip::command_;
bool UninstallRoundTrip::gone_ = false;

TEST_F(UninstallRoundTrip, TheInstallationMadeEveryKindOfThing)
{
    const std::string made = DifferenceText(SnapshotDifferences(before_, installedState_, otherTests()));
    const std::string start = "+ file " + fs::relative(onDriveC(shellFolder("Programs")), WineDriveC()).generic_string();
    for (const std::string& part :
         {std::string("+ file Quiv Round Trip/Data/Cache/cache.txt"), std::string("/Desktop/Quiv Round Trip/Top.LNK"),
          start + "/Quiv Tests/Quiv Round Trip/Top.LNK",
          "+ file " + fs::relative(onDriveC(commonFiles("Quiv Tests")), WineDriveC()).generic_string() + "/quivrt_shared.dll",
          "+ key " + inSnapshot("HKEY_CLASSES_ROOT", "CLSID\\{6D1E5C2A-3B4F-4E8A-9C71-0A2B3C4D5E6F}"),
          std::string("+ key HKEY_CLASSES_ROOT\\Typelib\\{3F6A1D52-8C4B-4E27-9B0D-51C2E7A4F803}"),
          std::string("CurrentVersion\\Fonts\t\"Anonymous Pro (TrueType)\""), std::string("+ file windows/Fonts/Anonymous Pro.ttf"),
          "+ key " + inSnapshot("HKEY_LOCAL_MACHINE\\Software", "Quiv Tests\\Round Trip"),
          std::string("+ key HKEY_CURRENT_USER\\Software\\Quiv Tests\\Round Trip"),
          std::string("+ value HKEY_CLASSES_ROOT\\.quivrt\t@=\"QuivRoundTrip.File\""),
          std::string("+ value HKEY_CLASSES_ROOT\\QuivOld.File\\shell\\open\\command\t\"Quiv Round Trip Backup\"=\"old.exe"),
          std::string("\\SharedDLLs\t\"C:\\\\windows\\\\system32\\\\quivrt_com.dll\"=dword:00000001"),
          std::string("\\Uninstall\\QuivRoundTrip\t\"HelpLink\""), std::string("\\Uninstall\\QuivRoundTrip\t\"UninstallBatch2\""),
          std::string("+ file autoexec.bat\t")})
        EXPECT_NE(std::string::npos, made.find(part)) << part << "\n" << made;
}

TEST_F(UninstallRoundTrip, ThePrefixIsAsItWasBeforeTheInstallation)
{
    std::vector<AcceptedDifference> accepted = otherTests();
    const std::vector<AcceptedDifference> named = {
        {"file autoexec.bat\t" + std::to_string(std::string(kAutoexec).size()) + "\t",
         "the PATH line was taken out of autoexec.bat again: the same text, a new time"},
        {"value HKEY_CLASSES_ROOT\\QuivOld.File\\shell\t@=\"open\"",
         "the replaced file type had no default verb: a blank value has no backup, so the verb made default stays"},
        {"value HKEY_CLASSES_ROOT\\QuivOld.File\\shell\\open\t@=\"\"",
         "the same for the verb's menu text, which the installation sets without a backup"},
        {"value HKEY_LOCAL_MACHINE\\Software\\Classes\\QuivOld.File\\shell",
         "the same two values, seen again where HKEY_CLASSES_ROOT keeps them"},
        {"key " + inSnapshot("HKEY_LOCAL_MACHINE\\Software", "Microsoft\\Windows\\CurrentVersion\\SharedDLLs"),
         "the system's count key stays once made; only the product's counts go"},
        {"key HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters",
         "Wine's own record of the display's parameters, made when a program first asks for them"},
    };
    accepted.insert(accepted.end(), named.begin(), named.end());
    EXPECT_EQ("", DifferenceText(SnapshotDifferences(before_, after_, accepted)));
}

TEST_F(UninstallRoundTrip, TheReplacedAssociationHasItsOldValuesBack)
{
    EXPECT_EQ("REG_SZ QuivOld.File", RegistryValues("HKCR\\.quivold")["(Default)"]);
    std::map<std::string, std::string> command = RegistryValues("HKCR\\QuivOld.File\\shell\\open\\command");
    EXPECT_EQ("REG_SZ old.exe \"%1\"", command["(Default)"]);
    EXPECT_EQ(1u, command.size());
    EXPECT_FALSE(RegistryKeyExists("HKCR\\.quivrt"));
}

TEST_F(UninstallRoundTrip, TheFirstBatchRanBeforeAnythingWasRemovedTheSecondLast)
{
    // The second runs in the root of the installation's drive: the folder is gone by then.
    EXPECT_EQ("first C:\\Quiv Round Trip\r\nsecond C:\\\r\n", batches_);
}

TEST_F(UninstallRoundTrip, TheUninstallerRemovedItselfItsFolderAndTheInstallationFolder)
{
    EXPECT_TRUE(gone_) << command_.program;
    EXPECT_FALSE(fs::exists(onDriveC(kDir)));
    EXPECT_TRUE(leftBatchFiles().empty()) << leftBatchFiles().front();
    EXPECT_FALSE(RegistryKeyExists(std::string(kUninstallKey) + "QuivRoundTrip"));
}

TEST_F(UninstallRoundTrip, TheUserIsAskedShownTheProgressAndToldTheEnd)
{
    const WineRunResult& r = uninstalled_;
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    const WineWindow* question = r.FindWindow("Do you want to remove");
    ASSERT_NE(nullptr, question) << r.Transcript();
    EXPECT_EQ("Remove Quiv Round Trip", question->caption);
    EXPECT_EQ("Do you want to remove Quiv Round Trip from this computer?", question->MessageText());
    EXPECT_EQ((std::vector<std::string>{"&Yes", "&No"}), question->Buttons());

    // The progress window words itself for uninstalling, and cannot be cancelled.
    const WineWindow* progress = windowWithControlText(r, 1009, "Removing Quiv Round Trip");
    ASSERT_NE(nullptr, progress) << r.Transcript();
    EXPECT_EQ("Remove Quiv Round Trip", progress->caption);
    ASSERT_NE(nullptr, progress->Control(1003));
    EXPECT_TRUE(progress->Control(1003)->disabled);
    EXPECT_NE(nullptr, windowWithControlText(r, 1011, "Removing registry entries...")) << r.Transcript();

    const WineWindow* done = r.FindWindow("Quiv Round Trip removed");
    ASSERT_NE(nullptr, done) << r.Transcript();
    EXPECT_EQ("Quiv Round Trip was removed from this computer.", done->MessageText());
}

TEST_F(UninstallRoundTrip, TheBackgroundWindowTakesItsLookFromTheEntry)
{
    // The screen while the last box is up: by then the background has long been drawn (a
    // picture of the window taken as it appears may show it before its first paint).
    ASSERT_FALSE(uninstalled_.screens.empty()) << uninstalled_.Transcript();
    const std::string& shot = uninstalled_.screens.back();
    const ScreenshotPixels picture = ScreenshotPixels::Read(shots_ + "/" + shot.substr(shot.rfind('\\') + 1));
    ASSERT_GT(picture.width, 100);
    // One colour, "TopColor" of the entry, far from the title and the boxes.
    EXPECT_EQ(0xC04000u, picture.Pixel(picture.width - 4, picture.height - 4));
}

// ---------------------------------------------------------------- declining

// The user says No to the question: nothing changes.
TEST(UninstallDecline, NothingChangesAndTheExitCodeIsOne)
{
    if (!engineBuilt())
        GTEST_SKIP() << "the engine is not built";
    const char* dir = "C:\\Quiv Decline";
    const fs::path folder = newTestFolder("decline");
    fs::remove_all(onDriveC(dir));
    writeText(folder / "product" / "a.txt", "a\n");
    writeText(folder / "product" / "Data" / "b.txt", "b\n");
    const fs::path setup = buildFromProject(folder, "[product]\nname = \"Quiv Decline\"\n\n"
                                                    "[flags]\nuninstall_support = true\n\n"
                                                    "[uninstall]\nkey_name = \"QuivDecline\"\n\n"
                                                    "[[files]]\nsource = \"product\"\n");
    ASSERT_EQ(1, installInto(setup, "Quiv Decline", dir).exitCode);
    const PrefixSnapshot before = PrefixSnapshot::Take();
    const WineRunResult r =
        runCommand(entryCommand("QuivDecline"), {"text \"Do you want to remove\" -> press \"No\"", kBackgroundRule});
    const PrefixSnapshot after = PrefixSnapshot::Take();
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    ASSERT_FALSE(before.entries.empty());
    EXPECT_EQ("", DifferenceText(SnapshotDifferences(before, after, otherTests())));

    fs::remove_all(onDriveC(dir));
    DeleteRegistryKey(std::string(kUninstallKey) + "QuivDecline");
    fs::remove_all(folder);
}

// ---------------------------------------------------------------- refusals

// The uninstaller refuses, changing nothing, when the entry is missing or unusable.
class UninstallRefusal : public testing::Test {
protected:
    void SetUp() override
    {
        if (!engineBuilt())
            GTEST_SKIP() << "the engine is not built";
    }

    // Runs the engine with /u:"name" and answers the one box it shows; its text.
    static std::string refusal(const std::string& name)
    {
        WineRunOptions options;
        options.rules = {"caption \"Error\" -> press \"OK\""};
        options.rawArgs = true;
        WineRunResult r = RunInWine(WinFile("qsx.exe"), {"/u:\"" + name + "\""}, options);
        EXPECT_EQ("", r.failure) << r.Transcript();
        EXPECT_EQ(1, r.exitCode) << r.Transcript();
        EXPECT_EQ(1u, r.windows.size()) << r.Transcript();
        return r.windows.empty() ? "" : r.windows[0].MessageText();
    }
};

TEST_F(UninstallRefusal, AnUnknownNameIsNotInstalled)
{
    DeleteRegistryKey(std::string(kUninstallKey) + "Quiv Nobody Here");
    EXPECT_EQ("No product named 'Quiv Nobody Here' is installed.", refusal("Quiv Nobody Here"));
}

TEST_F(UninstallRefusal, AnEntryWithABlankLocationIsCorrupt)
{
    const fs::path folder = newTestFolder("corrupt");
    const std::string key = std::string(kUninstallKey) + "QuivCorrupt";
    const std::string section = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                                "Uninstall\\QuivCorrupt]\r\n";
    ASSERT_TRUE(ImportRegistry(section + "\"InstallLocation\"=\"   \"\r\n", folder.string()));
    // Without a display name the box names the product by its entry.
    EXPECT_EQ("The uninstall information for QuivCorrupt is corrupt.\r\n\r\nThe uninstallation cannot be performed.",
              refusal("QuivCorrupt"));
    ASSERT_TRUE(ImportRegistry(section + "\"DisplayName\"=\"Corrupt Product\"\r\n", folder.string()));
    EXPECT_EQ("The uninstall information for Corrupt Product is corrupt.\r\n\r\nThe uninstallation cannot be performed.",
              refusal("QuivCorrupt"));
    EXPECT_EQ("REG_SZ Corrupt Product", RegistryValues(key)["DisplayName"]);
    DeleteRegistryKey(key);
    fs::remove_all(folder);
}

// ---------------------------------------------------------------- a file in use

// A file held open by another program cannot be deleted: the uninstallation reports it and
// keeps the entry and an Uninstall.DAT that lists only that file; once the file is let go,
// the next uninstallation completes and the uninstaller removes itself.
class UninstallFileInUse : public testing::Test {
protected:
    static constexpr const char* kDir = "C:\\Quiv In Use";

    void SetUp() override
    {
        if (!engineBuilt() || !fs::exists(WinFile("tests/fixtures/holdfile.exe")))
            GTEST_SKIP() << "the engine or holdfile is not built";
        folder_ = newTestFolder("inuse");
        fs::remove_all(onDriveC(kDir));
        writeText(folder_ / "product" / "held.txt", "held\n");
        writeText(folder_ / "product" / "Data" / "free.txt", "free\n");
        writeBytes((folder_ / "green.bmp").string(), solidBitmap(0, 0xFF, 0));
        const fs::path setup = buildFromProject(
            folder_, "[product]\nname = \"Quiv In Use\"\n\n"
                     "[flags]\nuninstall_support = true\nuninstaller_background = true\n\n"
                     "[appearance]\ntop_color = \"#FF0000\"\nbottom_color = \"#FF0000\"\n"
                     "background_bitmap = \"green.bmp\"\nbitmap_share = 50\n\n"
                     "[uninstall]\nkey_name = \"QuivInUse\"\n\n"
                     "[[files]]\nsource = \"product\"\n");
        const WineRunResult installed = installInto(setup, "Quiv In Use", kDir);
        ASSERT_EQ(1, installed.exitCode) << installed.Transcript();
    }

    void TearDown() override
    {
        if (folder_.empty())
            return;
        fs::remove_all(onDriveC(kDir));
        DeleteRegistryKey(std::string(kUninstallKey) + "QuivInUse");
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

TEST_F(UninstallFileInUse, ReportsTheFileKeepsTheRecordsAndCompletesLater)
{
    const Command command = entryCommand("QuivInUse");
    const std::string held = std::string(kDir) + "\\held.txt";
    // The bitmap the installation keeps for the uninstaller, shown on its background window.
    const fs::path bitmap = onDriveC(std::string(kDir) + "\\Uninstall\\Installer Background.BMP");
    const bool bitmapOfTheTest = !fs::exists(bitmap);
    if (bitmapOfTheTest)
        writeBytes(bitmap.string(), solidBitmap(0, 0xFF, 0));
    const std::string shots = (folder_ / "shots").string();
    WineRunResult first;
    {
        FileHolder holder(folder_, {held});
        ASSERT_TRUE(holder.Holding());
        first = runCommand(command,
                           {"text \"Do you want to remove\" -> press \"Yes\"", "caption \"Please confirm\" -> press \"OK\"",
                            "caption \"Remove Quiv In Use\"", kBackgroundRule},
                           shots);
        EXPECT_EQ(0, holder.Release());
    }
    ASSERT_EQ("", first.failure) << first.Transcript();
    if (bitmapOfTheTest)
        fs::remove(bitmap);

    // The background window in the entry's single colour, with the kept bitmap in a centred
    // rectangle of half the window's height, as wide as high.
    const WineWindow* background = nullptr;
    for (const WineWindow& w : first.windows)
        if (w.className == "QSX Window Class" && !w.shot.empty())
            background = &w;
    ASSERT_NE(nullptr, background) << first.Transcript();
    const ScreenshotPixels picture =
        ScreenshotPixels::Read(shots + "/" + background->shot.substr(background->shot.rfind('\\') + 1));
    ASSERT_GT(picture.width, 100);
    EXPECT_EQ(0xFF0000u, picture.Pixel(picture.width - 4, picture.height - 4));
    EXPECT_EQ(0x00FF00u, picture.Pixel(picture.width / 2, picture.height * 5 / 16));

    const WineWindow* warning = first.FindWindow("could not be removed");
    ASSERT_NE(nullptr, warning) << first.Transcript();
    EXPECT_EQ("Please confirm", warning->caption);
    EXPECT_EQ("Some parts of Quiv In Use could not be removed:\r\n\r\nCould not remove: " + held + "\r\n",
              warning->MessageText());

    // The entry and Uninstall.DAT stay, the data file now listing only the file that stayed.
    EXPECT_TRUE(RegistryKeyExists(std::string(kUninstallKey) + "QuivInUse"));
    const std::string data = readText(onDriveC(std::string(kDir) + "\\Uninstall\\Uninstall.DAT"));
    EXPECT_EQ(0u, data.find(held + "\r\n\r\n\r\n[Strings]\r\n~10\r\n")) << data;
    EXPECT_FALSE(fs::exists(onDriveC(std::string(kDir) + "\\Data")));
    EXPECT_TRUE(fs::exists(onDriveC(command.program)));

    WineRunResult second = runCommand(command, {"text \"Do you want to remove\" -> press \"Yes\"",
                                                "caption \"Quiv In Use removed\" -> press \"OK\"",
                                                "caption \"Remove Quiv In Use\"", kBackgroundRule});
    ASSERT_EQ("", second.failure) << second.Transcript();
    EXPECT_NE(nullptr, second.FindWindow("Quiv In Use was removed from this computer.")) << second.Transcript();
    EXPECT_TRUE(waitUntilGone(onDriveC(command.program)));
    EXPECT_FALSE(fs::exists(onDriveC(kDir)));
    EXPECT_FALSE(RegistryKeyExists(std::string(kUninstallKey) + "QuivInUse"));
}

// ---------------------------------------------------------------- shared files

// Shared files stay while other products count on them, and a count-only file stays always.
// The product is uninstalled by its installer started with /u.
TEST(UninstallSharedFiles, OtherUsersKeepTheFileAndACountOnlyFileStays)
{
    if (!engineBuilt())
        GTEST_SKIP() << "the engine is not built";
    const fs::path folder = newTestFolder("shared");
    const std::string used = commonFiles("Quiv Shared") + "\\quivsf_used.dll";
    const std::string counted = "C:\\windows\\system32\\quivsf_counted.dll";
    const std::string countKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    const std::string counts = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs]\r\n"
                               "\"" + regText(used) + "\"=";
    // Two other products use the shared file.
    ASSERT_TRUE(ImportRegistry(counts + "dword:00000002\r\n", folder.string()));
    writeText(folder / "used.dll", "used\n");
    writeText(folder / "counted.dll", "counted\n");
    const fs::path setup = buildFromProject(
        folder, "[product]\nname = \"Quiv Shared\"\npublisher = \"Quiv Shared\"\n\n"
                "[flags]\nuninstall_support = true\nautomatic_uninstall = true\nno_background = true\n\n"
                "[uninstall]\nkey_name = \"QuivShared\"\n\n"
                "[[files]]\nsource = \"used.dll\"\nname = \"quivsf_used.dll\"\nkind = \"shared\"\n\n"
                "[[files]]\nsource = \"counted.dll\"\nname = \"quivsf_counted.dll\"\nkind = \"system\"\n");
    ASSERT_EQ(1, installInto(setup, "Quiv Shared", "C:\\Quiv Shared").exitCode);
    std::map<std::string, std::string> installed = RegistryValues(countKey);
    EXPECT_EQ("REG_DWORD 0x3", installed[used]);
    EXPECT_EQ("REG_DWORD 0x1", installed[counted]);

    // Uninstalled by the installer itself, as a user may start it with /u: the installer is not
    // the product's and stays, the product's uninstaller goes with its folders.
    const Command command = {setup.string(), "/u:\"QuivShared\""};
    const std::string uninstaller = entryCommand("QuivShared").program;
    // No box: only the progress window (its label) is expected.
    const WineRunResult r = runCommand(command, {"text \"Removing Quiv Shared\""});
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_TRUE(waitUntilGone(onDriveC(uninstaller))) << uninstaller;
    EXPECT_FALSE(fs::exists(onDriveC("C:\\Quiv Shared")));
    EXPECT_TRUE(fs::exists(setup));
    std::map<std::string, std::string> after = RegistryValues(countKey);
    EXPECT_EQ("REG_DWORD 0x2", after[used]);
    EXPECT_TRUE(fs::exists(onDriveC(used)));
    EXPECT_EQ(0u, after.count(counted));
    EXPECT_TRUE(fs::exists(onDriveC(counted)));

    ImportRegistry(counts + "-\r\n", folder.string());
    fs::remove_all(onDriveC(commonFiles("Quiv Shared")));
    fs::remove(onDriveC(counted));
    fs::remove_all(onDriveC("C:\\Quiv Shared"));
    DeleteRegistryKey(std::string(kUninstallKey) + "QuivShared");
    fs::remove_all(folder);
}

// ---------------------------------------------------------------- automatic, whole tree

// A product that uninstalls itself without questions and deletes its whole directory tree,
// installed into a special folder of the user: no box at all, and nothing but the product's
// own records goes from that folder.
TEST(UninstallGuard, AWholeTreeInASpecialFolderTakesNothingOfTheUsers)
{
    if (!engineBuilt())
        GTEST_SKIP() << "the engine is not built";
    const fs::path folder = newTestFolder("guard");
    fs::path favorites;
    for (const auto& user : fs::directory_iterator(fs::path(WineDriveC()) / "users"))
        if (fs::is_directory(user.path() / "Favorites") && !fs::is_symlink(user.path() / "Favorites"))
            favorites = user.path() / "Favorites";
    ASSERT_FALSE(favorites.empty());
    const std::string dir = "C:\\" + fs::relative(favorites, WineDriveC()).string();
    std::string windowsDir = dir;
    for (char& c : windowsDir)
        if (c == '/')
            c = '\\';
    writeText(favorites / "Mine" / "site.url", "[InternetShortcut]\r\n");
    writeText(folder / "product" / "app.txt", "app\n");
    const fs::path setup = buildFromProject(
        folder, "[product]\nname = \"Quiv Guard\"\n\n"
                "[flags]\nuninstall_support = true\nautomatic_uninstall = true\nuninstall_whole_tree = true\n"
                "no_background = true\n\n"
                "[uninstall]\nkey_name = \"QuivGuard\"\n\n"
                "[[files]]\nsource = \"product\"\n");
    ASSERT_EQ(1, installInto(setup, "Quiv Guard", windowsDir).exitCode);
    const Command command = entryCommand("QuivGuard");

    // Strict: a box would fail the run; only the progress window (its label) is expected.
    const WineRunResult r = runCommand(command, {"text \"Removing Quiv Guard\""});
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    EXPECT_TRUE(waitUntilGone(onDriveC(command.program)));
    EXPECT_FALSE(RegistryKeyExists(std::string(kUninstallKey) + "QuivGuard"));
    EXPECT_FALSE(fs::exists(favorites / "Uninstall"));
    EXPECT_TRUE(fs::exists(favorites / "Mine" / "site.url"));
    EXPECT_TRUE(fs::is_directory(favorites));

    fs::remove_all(favorites / "Mine");
    fs::remove(favorites / "app.txt");
    DeleteRegistryKey(std::string(kUninstallKey) + "QuivGuard");
    fs::remove_all(folder);
}
