// What an installation leaves on the desktop and in the system, under Wine, on installers the
// builder makes from projects: shortcuts read back through the shell's own interface, the
// shared-file counts and the "SharedFiles" value byte for byte, a COM server DLL and a type
// library built in the test build and registered for real, and a TrueType font from a Debian
// package that a second program then finds among the system's font families.

#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kSystemDir[] = "C:\\windows\\system32";
const char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kSharedDlls[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kFontsKey[] = "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const char kComServerKey[] = "HKCR\\CLSID\\{6D1E5C2A-3B4F-4E8A-9C71-0A2B3C4D5E6F}\\InprocServer32";
const char kTypeLibraryKey[] = "HKCR\\TypeLib\\{3F6A1D52-8C4B-4E27-9B0D-51C2E7A4F803}";
// The Debian package's font (tools/install-deps); the Wine session does not show Wine the
// machine's copy (tools/wine-session), so the family is known only once it is installed.
const char kFontFile[] = "/usr/share/fonts/truetype/anonymous-pro/Anonymous Pro.ttf";
const char kFontFamily[] = "Anonymous Pro";
const char kFontTitle[] = "Anonymous Pro (TrueType)";

// The system files of the first product, in record order, with their shared-list markers.
struct SystemFile {
    const char* name;
    const char* marker;
};
const SystemFile kSystemFiles[] = {
    {"quivds_com.dll", "^"},      // the COM server fixture
    {"quivds_plain.dll", "^"},    // a DLL without DllRegisterServer
    {"quivds_missing.dll", "^"},  // never written (only over an existing file)
    {"quivds_probe.tlb", "\xA9"}, // the type library fixture
    {"quivds_sys.dll", " "},      // a system file
};

std::string systemPath(const std::string& name) { return std::string(kSystemDir) + "\\" + name; }

// The Linux path of a path on the Wine session's drive C:, as the programs under test see it.
fs::path onDriveC(const std::string& windowsPath)
{
    return LinuxPath(windowsPath);
}

// The folder of the shared files that have no folder of their own.
std::string commonFiles()
{
    return ProgramFilesDir() + "\\Common Files\\Quiv Vendor";
}

// The values' data as regprobe reads them ("missing", or their bytes with the type in front:
// "1:" REG_SZ, "4:" REG_DWORD), for pairs of key and value name.
std::vector<std::string> registryValues(const std::vector<std::string>& keysAndNames)
{
    std::vector<std::string> values;
    for (const std::string& line : WineOutputLines(WinFile("tests/fixtures/regprobe.exe"), keysAndNames)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            values.push_back(line);
            continue;
        }
        std::string bytes = line.substr(0, colon + 1);
        for (size_t i = colon + 1; i + 1 < line.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
        values.push_back(bytes);
    }
    return values;
}

std::string registryValue(const std::string& key, const std::string& name)
{
    std::vector<std::string> values = registryValues({key, name});
    return values.empty() ? "<no answer>" : values[0];
}

std::string text(const std::string& data) { return "1:" + data + std::string(1, '\0'); }
std::string number(unsigned n) { return "4:" + std::string(reinterpret_cast<const char*>(&n), 4); }

// The link's fields as the shell reads them through linkprobe ("target", "arguments",
// "directory", "icon"); an empty target when it cannot be read. The shell may still hold a
// link just made (the desktop refresh reads it): a link that cannot be read is tried again
// twice, a second apart.
std::map<std::string, std::string> readLink(const std::string& link)
{
    std::map<std::string, std::string> fields;
    for (int attempt = 0; attempt < 3 && !fields.count("target"); ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        for (const std::string& line : WineOutputLines(WinFile("tests/fixtures/linkprobe.exe"), {link})) {
            const size_t equals = line.find('=');
            fields[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
        }
    }
    fields.emplace("target", "");
    return fields;
}

// The shell's folders of the session, by linkprobe's names ("desktop", "common_programs", ...).
std::map<std::string, std::string> shellFolders()
{
    std::map<std::string, std::string> folders;
    for (const std::string& line : WineOutputLines(WinFile("tests/fixtures/linkprobe.exe"), {"--folders"})) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            folders[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return folders;
}

bool fontFound()
{
    const std::vector<std::string> lines = WineOutputLines(WinFile("tests/fixtures/fontprobe.exe"), {kFontFamily});
    return lines.size() == 1 && lines[0] == std::string(kFontFamily) + "=found";
}

// Deletes registry keys and values in one import: lines of a REGEDIT4 file such as
// "[-HKEY_CLASSES_ROOT\\CLSID\\{...}]" or "[key]" followed by "\"name\"=-".
void deleteRegistry(const fs::path& folder, const std::string& lines)
{
    ImportRegistry("REGEDIT4\r\n\r\n" + lines, folder.string());
}

// A value name or data in a .reg file: backslashes and quotes escaped.
std::string regText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

std::string lineAfter(const std::string& log, const std::string& start)
{
    const size_t at = log.find(start);
    if (at == std::string::npos)
        return "<none>";
    const size_t end = log.find("\r\n", at);
    return log.substr(at + start.size(), end == std::string::npos ? std::string::npos : end - at - start.size());
}

bool fixturesBuilt()
{
    for (const char* f : {"qsx.exe", "tests/fixtures/comserver.dll", "tests/fixtures/QuivProbe.tlb",
                          "tests/fixtures/linkprobe.exe", "tests/fixtures/fontprobe.exe",
                          "tests/fixtures/regprobe.exe", "tests/fixtures/versiondll/FileVersion1_2.dll"})
        if (!fs::exists(WinFile(f)))
            return false;
    return fs::exists(kFontFile);
}

// The first product: every kind of shortcut of the current user, with the verbose log, and the
// system's parts: COM servers, a type library, a system file, a shared file and a font. It is
// installed twice into the same folder (the second time as a reinstallation).
class DesktopAndSystemRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fixturesBuilt())
            return;
        folder_ = newTestFolder("desktop");
        install_ = folder_ / "inst";
        folders_ = shellFolders();
        menu_ = folders_["programs"] + "\\Quiv Vendor\\Desk Test";
        cleanUp();
        fontBefore_ = fontFound();
        // A plain file stands where the folder of one shortcut should be made.
        writeText(onDriveC(menu_ + "\\Blocker").string(), "in the way");

        const fs::path product = folder_ / "product";
        for (const char* name : {"app.exe", "notes.txt", "tool.exe", "kept.exe", "blocked.exe", "missing.dll", "sys.dll",
                                 "shared.dll"})
            writeText((product / name).string(), std::string("data of ") + name);
        auto fixture = [](const std::string& relative) { return WinFile(relative); };
        std::string toml =
            "[product]\nname = \"Desk Test\"\npublisher = \"Quiv Vendor\"\nstart_menu_folder = \"yes\"\n\n"
            "[flags]\nuninstall_support = true\nuninstaller_start_menu_shortcut = true\nverbose_log = true\n"
            "always_write_log = true\nno_background = true\n\n"
            "[[files]]\nsource = \"product/app.exe\"\n[files.shortcut]\ntitle = \"App\"\ndesktop = true\n"
            "icon = \"app.ico\"\narguments = '--data \"%InstallDir%\\data\"'\n\n"
            "[[files]]\nsource = \"product/notes.txt\"\n[files.shortcut]\ntitle = \"App Notes.lnk\"\n\n"
            "[[files]]\nsource = \"product/tool.exe\"\nkind = \"startup\"\n\n"
            "[[files]]\nsource = \"product/kept.exe\"\nleave_at_uninstall = true\n[files.shortcut]\ntitle = \"Kept\"\n\n"
            "[[files]]\nsource = \"product/blocked.exe\"\n[files.shortcut]\ntitle = 'Blocker\\Blocked'\n\n"
            "[[files]]\nsource = '" + fixture("tests/fixtures/comserver.dll") + "'\nname = \"quivds_com.dll\"\n"
            "kind = \"com_server\"\n\n"
            "[[files]]\nsource = '" + fixture("tests/fixtures/versiondll/FileVersion1_2.dll") + "'\n"
            "name = \"quivds_plain.dll\"\nkind = \"com_server\"\n\n"
            "[[files]]\nsource = \"product/missing.dll\"\nname = \"quivds_missing.dll\"\nkind = \"com_server\"\n"
            "existing = \"if_present\"\n\n"
            "[[files]]\nsource = '" + fixture("tests/fixtures/QuivProbe.tlb") + "'\nname = \"quivds_probe.tlb\"\n"
            "kind = \"type_library\"\n\n"
            "[[files]]\nsource = \"product/sys.dll\"\nname = \"quivds_sys.dll\"\nkind = \"system\"\n\n"
            "[[files]]\nsource = \"product/shared.dll\"\nkind = \"shared\"\n\n"
            "[[files]]\nsource = '" + std::string(kFontFile) + "'\nkind = \"font\"\nfont_title = \"" + kFontTitle +
            "\"\n\n";
        const fs::path setup = buildFromProject(folder_, toml);
        WineRunOptions options;
        options.rules = {"caption \"Desk Test Setup\""};
        first_ = RunInWine(setup.string(), {"/a", "/d:" + WinePath(install_.string())}, options);
        log_ = readText((install_ / "Uninstall" / "Install.LOG").string());
        uninstallData_ = readText((install_ / "Uninstall" / "Uninstall.DAT").string());
        firstValues_ = registryValues(countQuery());
        second_ = RunInWine(setup.string(), {"/a"}, options);
        secondValues_ = registryValues(countQuery());
        secondLog_ = readText((install_ / "Uninstall" / "Install.LOG").string());
    }

    static void TearDownTestSuite()
    {
        if (folder_.empty())
            return;
        cleanUp();
        fs::remove_all(folder_);
    }

    void SetUp() override
    {
        if (folder_.empty())
            GTEST_SKIP() << "the engine, its fixtures or the font package are missing";
        for (const WineRunResult* run : {&first_, &second_}) {
            ASSERT_EQ("", run->failure) << run->Transcript();
            ASSERT_EQ(1, run->exitCode) << run->Transcript();
        }
    }

    // Whatever an earlier run left: the product's keys and values, its system files, its links.
    static void cleanUp()
    {
        std::string reg = "[-HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Desk Test]\r\n"
                          "[-HKEY_CLASSES_ROOT\\CLSID\\{6D1E5C2A-3B4F-4E8A-9C71-0A2B3C4D5E6F}]\r\n"
                          "[-HKEY_CLASSES_ROOT\\TypeLib\\{3F6A1D52-8C4B-4E27-9B0D-51C2E7A4F803}]\r\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n\"" +
                          regText(kFontTitle) + "\"=-\r\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs]\r\n";
        for (const std::string& path : sharedPaths())
            reg += "\"" + regText(path) + "\"=-\r\n";
        deleteRegistry(folder_, reg);
        for (const SystemFile& f : kSystemFiles)
            fs::remove(onDriveC(systemPath(f.name)));
        fs::remove(onDriveC("C:\\windows\\Fonts\\Anonymous Pro.ttf"));
        fs::remove_all(onDriveC(commonFiles()));
        fs::remove_all(onDriveC(folders_["programs"] + "\\Quiv Vendor"));
        fs::remove(onDriveC(folders_["desktop"] + "\\App.LNK"));
        fs::remove(onDriveC(folders_["startup"] + "\\tool.exe.LNK"));
    }

    // The shared files' paths without markers, in record order.
    static std::vector<std::string> sharedPaths()
    {
        std::vector<std::string> paths;
        for (const SystemFile& f : kSystemFiles)
            paths.push_back(systemPath(f.name));
        paths.push_back(commonFiles() + "\\shared.dll");
        return paths;
    }

    // The counts of the shared files, then the entry's "SharedFiles" and "ProductFonts".
    static std::vector<std::string> countQuery()
    {
        std::vector<std::string> query;
        for (const std::string& path : sharedPaths()) {
            query.push_back(kSharedDlls);
            query.push_back(path);
        }
        for (const char* name : {"SharedFiles", "ProductFonts", "ShortcutMode"}) {
            query.push_back(std::string(kUninstallKey) + "Desk Test");
            query.push_back(name);
        }
        return query;
    }

    static std::string inInstall(const std::string& relative) { return WinePath((install_ / relative).string()); }

    static fs::path folder_, install_;
    static std::map<std::string, std::string> folders_;
    static std::string menu_;
    static bool fontBefore_;
    static WineRunResult first_, second_;
    static std::string log_, uninstallData_, secondLog_;
    static std::vector<std::string> firstValues_, secondValues_;
};

fs::path DesktopAndSystemRun::folder_, DesktopAndSystemRun::install_;
std::map<std::string, std::string> DesktopAndSystemRun::folders_;
std::string DesktopAndSystemRun::menu_;
bool DesktopAndSystemRun::fontBefore_ = false;
WineRunResult DesktopAndSystemRun::first_, DesktopAndSystemRun::second_;
std::string DesktopAndSystemRun::log_, DesktopAndSystemRun::uninstallData_, DesktopAndSystemRun::secondLog_;
std::vector<std::string> DesktopAndSystemRun::firstValues_, DesktopAndSystemRun::secondValues_;

TEST_F(DesktopAndSystemRun, ShortcutsReadBackWithTheirTargetArgumentsDirectoryAndIcon)
{
    const std::string desktopLink = folders_["desktop"] + "\\App.LNK";
    const std::map<std::string, std::string> app = readLink(desktopLink);
    EXPECT_EQ(inInstall("app.exe"), app.at("target"));
    EXPECT_EQ("--data \"" + inInstall("data") + "\"", app.at("arguments"));
    EXPECT_EQ(WinePath(install_.string()), app.at("directory"));
    EXPECT_EQ(inInstall("Uninstall\\app.ico") + ",0", app.at("icon"));

    // Into the two-level start menu folder of publisher and product; "App Notes.lnk" keeps its
    // name; the start-up kind without a title takes the file's name.
    EXPECT_EQ(inInstall("app.exe"), readLink(menu_ + "\\App.LNK").at("target"));
    EXPECT_EQ(inInstall("notes.txt"), readLink(menu_ + "\\App Notes.lnk").at("target"));
    EXPECT_FALSE(fs::exists(onDriveC(menu_ + "\\App Notes.lnk.LNK")));
    const std::map<std::string, std::string> tool = readLink(folders_["startup"] + "\\tool.exe.LNK");
    EXPECT_EQ(inInstall("tool.exe"), tool.at("target"));
    EXPECT_EQ(inInstall("tool.exe") + ",0", tool.at("icon"));
    EXPECT_TRUE(fs::exists(onDriveC(menu_ + "\\Kept.LNK")));
}

TEST_F(DesktopAndSystemRun, UninstallListHasTheShortcutsMadeButNotTheOneLeft)
{
    for (const std::string& link : {folders_["desktop"] + "\\App.LNK", menu_ + "\\App.LNK", menu_ + "\\App Notes.lnk",
                                    folders_["startup"] + "\\tool.exe.LNK", menu_ + "\\Remove Desk Test.LNK"})
        EXPECT_NE(std::string::npos, uninstallData_.find(link + "\r\n")) << link << "\n" << uninstallData_;
    EXPECT_EQ(std::string::npos, uninstallData_.find("Kept.LNK")) << uninstallData_;
    EXPECT_EQ(std::string::npos, uninstallData_.find("Blocked")) << uninstallData_;
    EXPECT_EQ(inInstall("Uninstall\\Uninstall.exe"), readLink(menu_ + "\\Remove Desk Test.LNK").at("target"));
}

TEST_F(DesktopAndSystemRun, VerboseLogNamesEachShortcutAndTheFailedOneIsItsOnlyError)
{
    EXPECT_EQ(folders_["desktop"] + "\\App.LNK", lineAfter(log_, "Desktop Shortcut(App) -> "));
    EXPECT_EQ(menu_ + "\\App Notes.lnk", lineAfter(log_, "Start Menu Shortcut(App Notes.lnk) -> "));
    EXPECT_EQ(folders_["startup"] + "\\tool.exe.LNK", lineAfter(log_, "Startup Shortcut(tool.exe) -> "));
    EXPECT_EQ(menu_ + "\\Remove Desk Test.LNK", lineAfter(log_, "Uninstaller Shortcut -> "));
    // The error text closes the log: the one line of the failed shortcut and the system's reason.
    const std::string line = "This file could not be written: " + menu_ + "\\Blocker\\Blocked.LNK\r\n";
    const size_t at = log_.find(line);
    ASSERT_NE(std::string::npos, at) << log_;
    EXPECT_EQ(at, log_.rfind(line));
    const std::string reason = log_.substr(at + line.size());
    EXPECT_GT(reason.size(), 2u) << log_;
    EXPECT_EQ(reason.size() - 2, reason.find("\r\n")) << "one line of reason: " << reason;
    // The installation went on after it: the uninstaller's shortcut came later.
    EXPECT_LT(log_.find("Start Menu Shortcut(Kept)"), log_.find("Uninstaller Shortcut"));
}

TEST_F(DesktopAndSystemRun, ComServersRegisterOrSayWhyNot)
{
    EXPECT_EQ("OK", lineAfter(log_, "Registering COM File \"" + systemPath("quivds_com.dll") + "\"..."));
    EXPECT_EQ("GetProcAddress() Failed", lineAfter(log_, "Registering COM File \"" + systemPath("quivds_plain.dll") + "\"..."));
    EXPECT_EQ("LoadLibrary() Failed", lineAfter(log_, "Registering COM File \"" + systemPath("quivds_missing.dll") + "\"..."));
    // The server's own DllRegisterServer named the installed file.
    EXPECT_EQ(text(systemPath("quivds_com.dll")), registryValue(kComServerKey, ""));
}

TEST_F(DesktopAndSystemRun, TypeLibraryIsRegistered)
{
    EXPECT_EQ("OK", lineAfter(log_, "Registering Type Library \"" + systemPath("quivds_probe.tlb") + "\"..."));
    EXPECT_EQ(text("quiv test type library"), registryValue(std::string(kTypeLibraryKey) + "\\1.0", ""));
}

TEST_F(DesktopAndSystemRun, FontIsInTheFontsFolderAndKeyAndTheSystemListsIt)
{
    EXPECT_FALSE(fontBefore_) << "the session shows Wine the machine's copy of the font (tools/wine-session)";
    EXPECT_EQ(readBytes(kFontFile), readBytes(onDriveC("C:\\windows\\Fonts\\Anonymous Pro.ttf").string()));
    EXPECT_EQ(text("Anonymous Pro.ttf"), registryValue(kFontsKey, kFontTitle));
    EXPECT_TRUE(fontFound());
    ASSERT_EQ(9u, firstValues_.size());
    EXPECT_EQ(text("\"Anonymous Pro (TrueType)\" \"Anonymous Pro.ttf\" "), firstValues_[7]);
}

TEST_F(DesktopAndSystemRun, SharedCountsStayAtOneWhenTheProductIsInstalledAgain)
{
    std::string expected;
    for (const SystemFile& f : kSystemFiles)
        expected += std::string(expected.empty() ? "" : ";") + "\"" + systemPath(f.name) + f.marker + "\"";
    expected += ";\"" + commonFiles() + "\\shared.dll\"";
    ASSERT_EQ(9u, firstValues_.size());
    ASSERT_EQ(9u, secondValues_.size());
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(number(1), firstValues_[i]) << sharedPaths()[i];
        EXPECT_EQ(number(1), secondValues_[i]) << sharedPaths()[i];
    }
    EXPECT_EQ(text(expected), firstValues_[6]);
    EXPECT_EQ(text(expected), secondValues_[6]);
    // The shortcuts were the current user's.
    EXPECT_EQ("missing", firstValues_[8]);
    EXPECT_NE(std::string::npos, secondLog_.find("Install type: Reinstall")) << secondLog_;
}

// The second product: shortcuts for all users in a folder on the desktop, the uninstaller's
// three shortcuts, no verbose log.
class AllUsersShortcutRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fixturesBuilt())
            return;
        folder_ = newTestFolder("allusers");
        install_ = folder_ / "inst";
        folders_ = shellFolders();
        cleanUp();
        writeText((folder_ / "a.exe").string(), "a");
        writeText((folder_ / "b.exe").string(), "b");
        const std::string toml =
            "[product]\nname = \"Suite Test\"\nstart_menu_folder = 'Quiv Suite\\'\ndesktop_folder = \"Quiv Suite\"\n"
            "shortcuts_for = \"all_users\"\n\n"
            "[flags]\nuninstall_support = true\nuninstaller_start_menu_shortcut = true\n"
            "uninstaller_desktop_shortcut = true\nuninstaller_directory_shortcut = true\nalways_write_log = true\n"
            "no_background = true\n\n"
            "[[files]]\nsource = \"a.exe\"\n[files.shortcut]\ntitle = \"A\"\ndesktop = true\nstart_menu = false\n\n"
            "[[files]]\nsource = \"b.exe\"\n[files.shortcut]\ntitle = \"B\"\ndesktop = true\n\n";
        WineRunOptions options;
        options.rules = {"caption \"Suite Test Setup\""};
        result_ = RunInWine(buildFromProject(folder_, toml).string(), {"/a", "/d:" + WinePath(install_.string())},
                            options);
        uninstallData_ = readText((install_ / "Uninstall" / "Uninstall.DAT").string());
        log_ = readText((install_ / "Uninstall" / "Install.LOG").string());
        mode_ = registryValue(std::string(kUninstallKey) + "Suite Test", "ShortcutMode");
    }

    static void TearDownTestSuite()
    {
        if (folder_.empty())
            return;
        cleanUp();
        fs::remove_all(folder_);
    }

    static void cleanUp()
    {
        deleteRegistry(folder_, "[-HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Suite Test]\r\n");
        fs::remove_all(onDriveC(folders_["common_desktop"] + "\\Quiv Suite"));
        fs::remove_all(onDriveC(folders_["common_programs"] + "\\Quiv Suite"));
    }

    void SetUp() override
    {
        if (folder_.empty())
            GTEST_SKIP() << "the engine or its fixtures are missing";
        ASSERT_EQ("", result_.failure) << result_.Transcript();
        ASSERT_EQ(1, result_.exitCode) << result_.Transcript();
    }

    static fs::path folder_, install_;
    static std::map<std::string, std::string> folders_;
    static WineRunResult result_;
    static std::string uninstallData_, log_, mode_;
};

fs::path AllUsersShortcutRun::folder_, AllUsersShortcutRun::install_;
std::map<std::string, std::string> AllUsersShortcutRun::folders_;
WineRunResult AllUsersShortcutRun::result_;
std::string AllUsersShortcutRun::uninstallData_, AllUsersShortcutRun::log_, AllUsersShortcutRun::mode_;

TEST_F(AllUsersShortcutRun, ShortcutsGoToTheAllUsersFoldersAndTheEntrySaysSo)
{
    const std::string desk = folders_["common_desktop"] + "\\Quiv Suite";
    const std::string menu = folders_["common_programs"] + "\\Quiv Suite\\Suite Test";
    const std::string uninstaller = WinePath((install_ / "Uninstall" / "Uninstall.exe").string());
    EXPECT_EQ(WinePath((install_ / "a.exe").string()), readLink(desk + "\\A.LNK").at("target"));
    EXPECT_EQ(WinePath((install_ / "b.exe").string()), readLink(menu + "\\B.LNK").at("target"));
    for (const std::string& link : {desk + "\\Remove Suite Test.LNK", menu + "\\Remove Suite Test.LNK",
                                    WinePath((install_ / "Uninstall" / "Remove Suite Test.LNK").string())}) {
        const std::map<std::string, std::string> fields = readLink(link);
        ASSERT_EQ(1u, fields.count("target")) << link;
        EXPECT_EQ(uninstaller, fields.at("target")) << link;
        EXPECT_EQ("/u:\"Suite Test\"", fields.at("arguments")) << link;
    }
    EXPECT_EQ(number(1), mode_);
}

TEST_F(AllUsersShortcutRun, UninstallListHasTheDesktopFolderOnceAndEveryShortcutWithoutTheVerboseLog)
{
    const std::string desk = folders_["common_desktop"] + "\\Quiv Suite";
    const std::string menu = folders_["common_programs"] + "\\Quiv Suite\\Suite Test";
    const std::string expected = "~" + desk + "\r\n" + desk + "\\A.LNK\r\n" + desk + "\\B.LNK\r\n" + menu +
                                 "\\B.LNK\r\n" + desk + "\\Remove Suite Test.LNK\r\n" + menu +
                                 "\\Remove Suite Test.LNK\r\n" +
                                 WinePath((install_ / "Uninstall" / "Remove Suite Test.LNK").string()) + "\r\n";
    EXPECT_NE(std::string::npos, uninstallData_.find(expected)) << uninstallData_;
    EXPECT_EQ(std::string::npos, log_.find("Shortcut")) << log_;
}

} // namespace
