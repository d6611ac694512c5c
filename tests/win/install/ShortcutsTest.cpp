/*
 * Tests shortcut creation: CreateShortcut writes a single link file, and CreateShortcuts turns
 * file records and a ShortcutSetup into desktop, start-menu, startup and uninstaller links,
 * reporting into the log, the uninstall list and the errors. Links are read back through the
 * shell's IShellLinkA and IPersistFile, so OLE is started and stopped around every test. The
 * fixture makes scratch desktop, programs, startup and app folders and points the setup at them.
 * setup.expand is expandHere, which reads the file-level here, so SetUp must set it before any
 * record is made.
 */
#include "install/Shortcuts.h"

#include "archive/format/FileRecord.h"
#include "archive/format/SettingsLayout.h"
#include "platform/ComPointer.h"
#include "platform/Win32.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

namespace {

// What a link file says, read back through the shell's own interface.
struct LinkInfo {
    // Set only when the shell loaded the file; if it is false, the other fields are left empty.
    bool loaded = false;
    std::string target, arguments, workingDirectory, icon;
    // -1 until GetIconLocation fills it.
    int iconIndex = -1;
};

LinkInfo readLink(const std::string& path)
{
    LinkInfo info;
    ComPointer<IShellLinkA> link;
    ComPointer<IPersistFile> file;
    WCHAR wide[MAX_PATH];
    // IPersistFile::Load takes a wide path, so the ANSI path is converted in the active code page.
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    // Any failing step returns info with loaded false, so callers assert on it before trusting the
    // other fields.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.receive())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.receive())) || FAILED(file->Load(wide, STGM_READ)))
        return info;
    char buffer[MAX_PATH] = {};
    info.loaded = true;
    // SLGP_RAWPATH returns the target as stored, without expanding environment strings.
    link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
    info.target = buffer;
    // The buffer is emptied between calls so that a getter which writes nothing does not leave the
    // previous field's value.
    buffer[0] = 0;
    link->GetArguments(buffer, MAX_PATH);
    info.arguments = buffer;
    buffer[0] = 0;
    link->GetWorkingDirectory(buffer, MAX_PATH);
    info.workingDirectory = buffer;
    buffer[0] = 0;
    link->GetIconLocation(buffer, MAX_PATH, &info.iconIndex);
    info.icon = buffer;
    return info;
}

// Scratch path used by expandHere; SetUp assigns it for each test.
std::string here;

// %Here% stands for the scratch folder.
void expandHere(String& text)
{
    text.Replace("%Here%", here.c_str());
}

// Builds a record whose destination is under the scratch app folder, with the given kind and flag
// bits; an empty title leaves the link to be named by the title format.
ShortcutRecord record(const char* file, uint32_t kind, uint32_t flags, const char* title, const char* icon = "",
                      const char* arguments = "")
{
    ShortcutRecord r;
    r.storedName = file;
    r.destination = (here + "\\app\\" + file).c_str();
    r.title = title;
    r.icon = icon;
    r.arguments = arguments;
    r.kind = kind;
    r.flags = flags;
    return r;
}

class ShortcutsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The shell link is a COM object, so OLE is initialised here and uninitialised in
        // TearDown.
        OleInitialize(nullptr);
        here = scratch.Path();
        for (const char* dir : {"desk", "progs", "start", "app", "app\\un"})
            CreateDirectoryA((scratch / dir).c_str(), nullptr);
        setup.desktopDir = (scratch / "desk").c_str();
        setup.programsDir = (scratch / "progs").c_str();
        setup.startupDir = (scratch / "start").c_str();
        // A relative start-menu folder goes under programsDir, so start-menu links land in
        // progs\Vendor\Tools.
        setup.startMenuFolder = "Vendor\\Tools";
        setup.installDir = (scratch / "app").c_str();
        setup.uninstallerDir = (scratch / "app\\un").c_str();
        setup.uninstallerPath = (scratch / "app\\un\\Uninstall.exe").c_str();
        setup.uninstallerArguments = "/u:\"Tools\"";
        setup.uninstallerTitle = "Remove Tools";
        // With no title, %s takes the record's stored name, e.g. "Run tool.exe".
        setup.titleFormat = "Run %s";
        // A failed link gives an error line of this text, a blank and the link's path.
        setup.writeFailedText = "Not written:";
        setup.expand = expandHere;
    }
    void TearDown() override { OleUninitialize(); }

    bool make(const Vector<ShortcutRecord>& records) { return CreateShortcuts(records, setup, texts); }
    std::string at(const std::string& relative) const { return scratch / relative; }

    ScratchFolder scratch;
    ShortcutSetup setup;
    InstallTexts texts;
};

} // namespace

TEST_F(ShortcutsTest, LinkNameGetsLnkUnlessItHasItInAnyCaseAndItsFolderIsMade)
{
    const std::string target = scratch.WriteFile("app\\tool.exe", "x");
    struct Case {
        const char* link;
        const char* saved;
    };
    // "App" gets ".LNK" added; "Other.lnk" keeps its name since the extension check ignores case;
    // the third needs two missing folders made first.
    const Case cases[] = {{"App", "App.LNK"}, {"Other.lnk", "Other.lnk"}, {"new\\deeper\\Deep", "new\\deeper\\Deep.LNK"}};
    for (const Case& c : cases) {
        String path = at(c.link).c_str();
        // Empty arguments, working directory and icon.
        ASSERT_TRUE(CreateShortcut(path, target.c_str(), String(), String(), String())) << c.link;
        // CreateShortcut updates path in place to the name it saved under.
        EXPECT_EQ(at(c.saved), path.CStr());
        const LinkInfo info = readLink(at(c.saved));
        ASSERT_TRUE(info.loaded) << c.saved;
        EXPECT_EQ(target, info.target);
        // Without an icon of its own the link shows the target's; nothing else is set.
        EXPECT_EQ(target, info.icon);
        EXPECT_EQ(0, info.iconIndex);
        EXPECT_EQ("", info.arguments);
        EXPECT_EQ("", info.workingDirectory);
    }
}

TEST_F(ShortcutsTest, RecordsMakeTheirShortcutsLoggedAndListed)
{
    // Verbose logging adds a "Kind(title) -> path" line for each link made.
    setup.productFlags = productFlagMask(kFlagVerboseLog);
    Vector<ShortcutRecord> records;
    // The arguments hold %Here%, which expandHere replaces with the scratch path before the link
    // is written.
    records.Append(record("app.exe", kKindInstallDir, kFileDesktopShortcut | kFileStartMenuShortcut, "App", "app.ico",
                          "%Here%\\data"));
    // A startup-kind record gets a startup link even with no flags.
    records.Append(record("tool.exe", kKindInstallDirStartup, 0, ""));
    records.Append(record("kept.exe", kKindInstallDir, kFileStartMenuShortcut | kFileLeaveAtUninstall, "Kept"));
    EXPECT_TRUE(make(records));

    const LinkInfo app = readLink(at("desk\\App.LNK"));
    ASSERT_TRUE(app.loaded);
    EXPECT_EQ(at("app\\app.exe"), app.target);
    EXPECT_EQ(at("data"), app.arguments);
    // An install-directory record's link starts in the installation directory.
    EXPECT_EQ(at("app"), app.workingDirectory);
    EXPECT_EQ(at("app\\un\\app.ico"), app.icon);
    EXPECT_TRUE(readLink(at("progs\\Vendor\\Tools\\App.LNK")).loaded);
    // A record without a title takes text 38 with the file's name.
    EXPECT_EQ(at("app\\tool.exe"), readLink(at("start\\Run tool.exe.LNK")).target);
    EXPECT_TRUE(readLink(at("progs\\Vendor\\Tools\\Kept.LNK")).loaded);

    // Log lines follow the records in order, and within one record the desktop link comes before
    // the start-menu link.
    EXPECT_EQ("Desktop Shortcut(App) -> " + at("desk\\App.LNK") + "\r\n" +
                  "Start Menu Shortcut(App) -> " + at("progs\\Vendor\\Tools\\App.LNK") + "\r\n" +
                  "Startup Shortcut(Run tool.exe) -> " + at("start\\Run tool.exe.LNK") + "\r\n" +
                  "Start Menu Shortcut(Kept) -> " + at("progs\\Vendor\\Tools\\Kept.LNK") + "\r\n",
              std::string(texts.log.CStr()));
    // The left shortcut is made but not listed for removal.
    EXPECT_EQ(at("desk\\App.LNK") + "\r\n" + at("progs\\Vendor\\Tools\\App.LNK") + "\r\n" +
                  at("start\\Run tool.exe.LNK") + "\r\n",
              std::string(texts.uninstallList.CStr()));
    EXPECT_STREQ("", texts.errors.CStr());
}

TEST_F(ShortcutsTest, DesktopFolderAndTheUninstallersShortcuts)
{
    setup.desktopFolderName = "Suite\\Tools";
    setup.productFlags = productFlagMask(kFlagUninstallSupport) | productFlagMask(kFlagUninstallerStartMenu) |
                         productFlagMask(kFlagUninstallerDesktop) | productFlagMask(kFlagUninstallerInDirectory);
    Vector<ShortcutRecord> records;
    records.Append(record("a.exe", kKindInstallDir, kFileDesktopShortcut, "A"));
    records.Append(record("b.exe", kKindInstallDir, kFileDesktopShortcut, "B"));
    EXPECT_TRUE(make(records));

    // The folder is entered once, at its first shortcut; without bit 20 nothing is logged.
    const std::string folder = at("desk\\Suite\\Tools");
    // The "~" line enters the desktop folder made for the links; the uninstaller's three links
    // follow the records' links, on the desktop, in the start menu and in the uninstaller's
    // folder.
    EXPECT_EQ("~" + folder + "\r\n" + folder + "\\A.LNK\r\n" + folder + "\\B.LNK\r\n" + folder +
                  "\\Remove Tools.LNK\r\n" + at("progs\\Vendor\\Tools\\Remove Tools.LNK") + "\r\n" +
                  at("app\\un\\Remove Tools.LNK") + "\r\n",
              std::string(texts.uninstallList.CStr()));
    EXPECT_STREQ("", texts.log.CStr());
    // The uninstaller's own desktop shortcut is a file record's: in the installation directory.
    const LinkInfo desktop = readLink(folder + "\\Remove Tools.LNK");
    EXPECT_EQ(at("app\\un\\Uninstall.exe"), desktop.target);
    EXPECT_EQ("/u:\"Tools\"", desktop.arguments);
    EXPECT_EQ(at("app"), desktop.workingDirectory);
    // Unlike the desktop link, the start-menu link has no working directory and takes its icon
    // from the uninstaller.
    const LinkInfo menu = readLink(at("progs\\Vendor\\Tools\\Remove Tools.LNK"));
    ASSERT_TRUE(menu.loaded);
    EXPECT_EQ(at("app\\un\\Uninstall.exe"), menu.target);
    EXPECT_EQ("/u:\"Tools\"", menu.arguments);
    EXPECT_EQ("", menu.workingDirectory);
    EXPECT_EQ(at("app\\un\\Uninstall.exe"), menu.icon);
}

TEST_F(ShortcutsTest, UninstallersShortcutsNeedUninstallSupport)
{
    setup.productFlags = productFlagMask(kFlagUninstallerStartMenu) | productFlagMask(kFlagUninstallerDesktop) |
                         productFlagMask(kFlagUninstallerInDirectory);
    // With no records and without kFlagUninstallSupport, make returns false and nothing is listed
    // for removal.
    EXPECT_FALSE(make(Vector<ShortcutRecord>()));
    EXPECT_STREQ("", texts.uninstallList.CStr());
}

TEST_F(ShortcutsTest, EachFailedShortcutIsReportedAndTheOthersAreMade)
{
    // Plain files stand where the start menu folder and the desktop folder should be.
    scratch.WriteFile("progs\\Vendor", "in the way");
    scratch.WriteFile("desk\\Suite", "in the way");
    setup.desktopFolderName = "Suite";
    setup.productFlags = productFlagMask(kFlagVerboseLog);
    Vector<ShortcutRecord> records;
    records.Append(record("a.exe", kKindInstallDir, kFileStartMenuShortcut | kFileDesktopShortcut, "A"));
    records.Append(record("b.exe", kKindInstallDirStartup, kFileDesktopShortcut, "B"));
    // make still returns true when some links fail.
    EXPECT_TRUE(make(records));

    // The startup link needs neither blocked folder and is still made.
    EXPECT_TRUE(readLink(at("start\\B.LNK")).loaded);
    // The desktop folder fails once; its shortcuts then fail one by one.
    const std::string errors = texts.errors.CStr();
    const std::string folderLine = "Failed to create directory " + at("desk\\Suite") + ": ";
    ASSERT_EQ(0u, errors.find(folderLine)) << errors;
    size_t at1 = errors.find("\r\n") + 2;
    for (const std::string& link :
         {at("desk\\Suite\\A.LNK"), at("progs\\Vendor\\Tools\\A.LNK"), at("desk\\Suite\\B.LNK")}) {
        const std::string line = "Not written: " + link + "\r\n";
        ASSERT_EQ(line, errors.substr(at1, line.size())) << errors;
        at1 = errors.find("\r\n", at1 + line.size());
        ASSERT_NE(std::string::npos, at1) << errors;
        at1 += 2;
    }
    // Nothing may follow the last failure.
    EXPECT_EQ(errors.size(), at1) << errors;
    EXPECT_EQ("Startup Shortcut(B) -> " + at("start\\B.LNK") + "\r\n", std::string(texts.log.CStr()));
    // The desktop folder's "~" entry is still listed, and of the links only the startup one.
    EXPECT_EQ("~" + at("desk\\Suite") + "\r\n" + at("start\\B.LNK") + "\r\n", std::string(texts.uninstallList.CStr()));
}
