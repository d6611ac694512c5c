/*
 * Makes shell shortcut files for the archive's shortcut records and for the uninstaller.
 * installationShortcutSetup gathers the run's folders, texts and flags into a ShortcutSetup.
 * CreateShortcuts turns each record into a Link through recordLink and hands it to a
 * ShortcutMaker, which places it, logs it and lists it for uninstallation. CreateShortcut does the
 * COM work for one file. refreshDesktop takes CreateShortcuts' result and tells the shell to
 * reread the desktop only when a desktop shortcut was attempted.
 */
#include "install/Shortcuts.h"

#include "app/FinalReport.h"
#include "app/InstallerState.h"
#include "app/portable/MessageFormat.h"
#include "archive/format/FileRecord.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "archive/portable/SettingsReader.h"
#include "install/PathVariables.h"
#include "install/ShellFunctions.h"
#include "install/portable/FolderLookup.h"
#include "platform/ComPointer.h"
#include "platform/Directories.h"
#include "platform/SystemErrorText.h"
#include "platform/WidePath.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"
#include "ui/Progress.h"

#include <shlobj.h>

namespace {

// The first three are message numbers passed to message: the write-failure text, the uninstaller's
// title and the default title format. The last is the progress set once all shortcuts are done.
constexpr int kWriteFailedText = 31;
constexpr int kUninstallerTitleText = 33;
constexpr int kDefaultTitleText = 38;
constexpr int kShortcutsDonePercent = 95;

// False, with the failure of hr as the last error.
bool failWith(HRESULT hr)
{
    // comResultCode turns the HRESULT into a last-error code, so callers report COM failures
    // through lastErrorLine.
    SetLastError(comResultCode(hr));
    return false;
}

// One shortcut's texts, from a record or for the uninstaller.
struct Link {
    String title;
    String target;
    String arguments;
    String icon;
    // The places a shortcut goes: the desktop (directly or in the desktop folder), the Start menu
    // and Startup. leave keeps it off the uninstall list.
    bool desktop = false;
    bool startMenu = false;
    bool startup = false;
    bool leave = false;
};

class ShortcutMaker {
public:
    ShortcutMaker(const ShortcutSetup& setup, InstallTexts& texts) : setup_(setup), texts_(texts) {}

    // The shortcuts of one record (or of the uninstaller's desktop record).
    void makeAll(const Link& link);
    // Makes one shortcut to link's target at path and reports it. With a place, its working
    // directory is the installation directory and its log line "<place> Shortcut(<title>) ->
    // <link>"; without one it is the uninstaller's own ("Uninstaller Shortcut -> <link>").
    void make(String path, const Link& link, const char* place);
    bool desktopAttempted() const { return desktopAttempted_; }

private:
    // The desktop folder, made at its first use; its path.
    const String& desktopFolder();

    const ShortcutSetup& setup_;
    InstallTexts& texts_;
    // Set when any link asks for the desktop, even if making it fails. It is what CreateShortcuts
    // returns.
    bool desktopAttempted_ = false;
    bool desktopFolderMade_ = false;
    String desktopFolder_;
};

const String& ShortcutMaker::desktopFolder()
{
    if (!desktopFolderMade_) {
        // Set before the attempt, so a failed creation is reported and listed once. Later
        // shortcuts still aim at the same path, and CreateShortcut tries to make the missing
        // directory again for each of them.
        desktopFolderMade_ = true;
        desktopFolder_ = joinPath(setup_.desktopDir, setup_.desktopFolderName);
        if (!createDirectoryPath(desktopFolder_))
            texts_.errors.AppendFormat("Failed to create directory %s: %s\r\n", desktopFolder_.CStr(),
                                       lastErrorLine().CStr());
        // The folder is listed for uninstallation even when it could not be made.
        texts_.addUninstallEntry(desktopFolder_, UninstallEntryKind::Directory);
    }
    return desktopFolder_;
}

void ShortcutMaker::make(String path, const Link& link, const char* place)
{
    // An empty working directory is passed when there is no place, so the shortcut gets none.
    if (!CreateShortcut(path, link.target, link.arguments, place ? setup_.installDir : String(), link.icon)) {
        texts_.errors.AppendFormat("%s %s\r\n%s\r\n", setup_.writeFailedText.CStr(), path.CStr(),
                                   lastErrorLine().CStr());
        return;
    }
    // CreateShortcut took path by reference and may have appended .LNK, so the log line and the
    // uninstall entry name the file as it was saved.
    if (hasProductFlag(setup_.productFlags, kFlagVerboseLog)) {
        if (place)
            texts_.log.AppendFormat("%s Shortcut(%s) -> %s\r\n", place, link.title.CStr(), path.CStr());
        else
            texts_.log.AppendFormat("Uninstaller Shortcut -> %s\r\n", path.CStr());
    }
    // Shortcuts marked leave stay after uninstallation because they are never listed.
    if (!link.leave)
        texts_.addUninstallEntry(path, UninstallEntryKind::File);
}

void ShortcutMaker::makeAll(const Link& link)
{
    if (link.desktop) {
        desktopAttempted_ = true;
        // With no desktop folder name the shortcut goes straight onto the desktop. Otherwise it
        // goes into the folder, which is made on first need.
        if (setup_.desktopFolderName.IsEmpty())
            make(joinPath(setup_.desktopDir, link.title), link, "Desktop");
        else
            make(joinPath(desktopFolder(), link.title), link, "Desktop Folder");
    }
    // The start-menu folder sits between the programs menu and the title; for example folder App
    // and title Run give programsDir\App\Run.
    if (link.startMenu)
        make(joinPath(setup_.programsDir, joinPath(setup_.startMenuFolder, link.title)), link, "Start Menu");
    if (link.startup)
        make(joinPath(setup_.startupDir, link.title), link, "Startup");
}

// The texts of record's shortcuts: the title (text 38 with the file's name when it has none),
// the icon below the uninstaller directory, the arguments with their path variables expanded.
Link recordLink(const ShortcutRecord& record, const ShortcutSetup& setup)
{
    Link link;
    link.title = record.title;
    // A blank title comes from the title format. If the format takes a string argument, the
    // destination's file name fills it; otherwise the format text itself becomes the title.
    if (link.title.IsEmpty()) {
        const String name = fileNamePart(record.destination);
        if (formatTakes(setup.titleFormat.CStr(), "s"))
            link.title.Format(setup.titleFormat.CStr(), name.CStr());
        else
            link.title = setup.titleFormat;
    }
    link.target = record.destination;
    // A blank icon is left empty, and CreateShortcut then uses the target itself as the icon
    // source.
    if (!isBlankText(record.icon))
        link.icon = joinPath(setup.uninstallerDir, record.icon);
    link.arguments = record.arguments;
    // expand may be empty; installationShortcutSetup sets it to ExpandPathVariables.
    if (setup.expand)
        setup.expand(link.arguments);
    link.desktop = (record.flags & kFileDesktopShortcut) != 0;
    link.startMenu = (record.flags & kFileStartMenuShortcut) != 0;
    // Startup placement comes from the record's kind, not from a flag bit.
    link.startup = record.kind == kKindInstallDirStartup;
    link.leave = (record.flags & kFileLeaveAtUninstall) != 0;
    return link;
}

} // namespace

ShortcutSetup installationShortcutSetup()
{
    const InstallerState& state = installerState();
    const ProductSettings& settings = productSettings();
    FolderLookup& folders = specialFolders();
    // A shortcutMode of 1 selects the all-users folders; any other value selects the current
    // user's.
    const bool allUsers = settings.shortcutMode == 1;
    ShortcutSetup setup;
    setup.desktopDir = allUsers ? folders.desktopAllDir() : folders.desktopDir();
    setup.programsDir = allUsers ? folders.programsMenuAllDir() : folders.programsMenuDir();
    setup.startupDir = allUsers ? folders.startupAllDir() : folders.startupDir();
    setup.desktopFolderName = settings.desktopFolder;
    setup.startMenuFolder = settings.productStartMenu;
    setup.installDir = state.installDir;
    setup.uninstallerDir = uninstallerDirectory();
    setup.uninstallerPath = joinPath(setup.uninstallerDir, settings.uninstallerFileName);
    // The argument names the uninstall key in quotes; for example key name App gives /u:"App".
    setup.uninstallerArguments.Format("/u:\"%s\"", settings.uninstallKeyName.CStr());
    setup.uninstallerTitle = message(kUninstallerTitleText);
    setup.titleFormat = message(kDefaultTitleText);
    setup.writeFailedText = message(kWriteFailedText);
    setup.productFlags = state.productFlags;
    setup.expand = ExpandPathVariables;
    return setup;
}

bool CreateShortcut(String& linkPath, const String& target, const String& arguments,
                    const String& workingDirectory, const String& icon)
{
    // A path that already contains .LNK, in any case and anywhere in it, stays as it is. Any other
    // path gets .LNK appended, and the caller sees the change through the reference.
    if (linkPath.Find(".LNK", 0, kFindIgnoreCase) < 0)
        linkPath.Append(".LNK");
    ComPointer<IShellLinkA> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.receive());
    if (FAILED(hr))
        return failWith(hr);
    // The setters' results are not checked. The outcome depends on creating the object, getting
    // IPersistFile, making the directory, converting the path and saving.
    link->SetPath(target.CStr());
    link->SetIconLocation(icon.IsEmpty() ? target.CStr() : icon.CStr(), 0);
    if (!arguments.IsEmpty())
        link->SetArguments(arguments.CStr());
    if (!workingDirectory.IsEmpty())
        link->SetWorkingDirectory(workingDirectory.CStr());
    ComPointer<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, file.receive());
    if (FAILED(hr))
        return failWith(hr);
    // A directory that cannot be made fails here, with its own reason.
    if (!createDirectoryPath(parentDirectory(linkPath)))
        return false;
    // IPersistFile::Save takes a wide-character path, so the link path is converted first.
    WCHAR widePath[MAX_PATH];
    if (!toWidePath(linkPath, widePath))
        return false;
    hr = file->Save(widePath, TRUE);
    // A success code other than S_OK also counts as a failure, with E_FAIL as the last error.
    return hr == S_OK || failWith(FAILED(hr) ? hr : E_FAIL);
}

bool CreateShortcuts(const Vector<ShortcutRecord>& records, const ShortcutSetup& setup, InstallTexts& texts)
{
    ShortcutMaker maker(setup, texts);
    for (int i = 0; i < records.Count(); ++i)
        maker.makeAll(recordLink(records[i], setup));
    // Only with uninstall support. makeAll covers just the desktop, because the Link's start-menu
    // and startup fields stay false. The Start menu and the uninstaller directory are then handled
    // directly.
    if (hasProductFlag(setup.productFlags, kFlagUninstallSupport)) {
        Link uninstaller;
        uninstaller.title = setup.uninstallerTitle;
        uninstaller.target = setup.uninstallerPath;
        uninstaller.arguments = setup.uninstallerArguments;
        // Made as the last record's, on the desktop only.
        uninstaller.desktop = hasProductFlag(setup.productFlags, kFlagUninstallerDesktop);
        maker.makeAll(uninstaller);
        // Made through make without a place, so they are logged as the uninstaller's and have no
        // working directory.
        if (hasProductFlag(setup.productFlags, kFlagUninstallerStartMenu))
            maker.make(joinPath(setup.programsDir, joinPath(setup.startMenuFolder, uninstaller.title)), uninstaller,
                       nullptr);
        if (hasProductFlag(setup.productFlags, kFlagUninstallerInDirectory))
            maker.make(joinPath(setup.uninstallerDir, uninstaller.title), uninstaller, nullptr);
    }
    SetProgress(kShortcutsDonePercent);
    // True when any record, or the uninstaller, asked for a desktop shortcut, whether or not it
    // was made.
    return maker.desktopAttempted();
}

void refreshDesktop(bool desktopShortcutAttempted)
{
    if (!desktopShortcutAttempted)
        return;
    FolderLookup& folders = specialFolders();
    // Picks the desktop the same way installationShortcutSetup does, from shortcutMode.
    const String desktop = productSettings().shortcutMode == 1 ? folders.desktopAllDir() : folders.desktopDir();
    // SHCNE_UPDATEDIR with an ANSI path asks the shell to reread that folder. shellChangeNotify's
    // result is ignored; it is false when shell32 lacks the function.
    if (!desktop.IsEmpty())
        shellChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, desktop.CStr(), nullptr);
}
