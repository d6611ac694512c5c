// The uninstall driver: from the product's uninstall entry and Uninstall.DAT back to the
// system as it was before the installation.
#include "uninstall/UninstallDriver.h"

#include "app/ErrorBox.h"
#include "app/ExitProgram.h"
#include "app/InstallerState.h"
#include "app/MessageText.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "archive/portable/SettingsReader.h"
#include "install/AutoexecPath.h"
#include "install/EnvironmentBatch.h"
#include "install/FileOperations.h"
#include "install/Fonts.h"
#include "install/PathVariables.h"
#include "install/SharedCounts.h"
#include "install/UninstallFiles.h"
#include "install/portable/FolderLookup.h"
#include "install/portable/UninstallFileText.h"
#include "platform/Directories.h"
#include "platform/File.h"
#include "platform/RegistryKey.h"
#include "platform/WholeFile.h"
#include "platform/portable/PathText.h"
#include "ui/BackgroundBitmap.h"
#include "ui/BackgroundSettings.h"
#include "ui/BackgroundWindow.h"
#include "ui/Progress.h"
#include "uninstall/AssociationRestore.h"
#include "uninstall/FontRemoval.h"
#include "uninstall/FolderGuard.h"
#include "uninstall/ProductKeyRemoval.h"
#include "uninstall/SharedFileRelease.h"
#include "uninstall/portable/DirectoryClimb.h"
#include "uninstall/portable/SelfRemovalBatch.h"
#include "uninstall/portable/UninstallFileContents.h"

namespace {

constexpr char kUninstallKeyParent[] = "Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Messages of the uninstallation (Uninstall.DAT carries their texts).
enum : int {
    kMsgFailed = 10,
    kMsgRemoved = 34,
    kMsgRemovedCaption = 15,
    kMsgFailedCaption = 20,
    kMsgConfirm = 53,
    kMsgConfirmCaption = 55,
    kMsgNotDeleted = 58,
    kMsgRemovingFonts = 67,
    kMsgRemovingLog = 68,
    kMsgRemovingKeys = 69,
    kMsgRestoringAssociations = 70,
};

constexpr int kStageHoldMs = 500;
constexpr int kMaxStartMenuLevels = 20;

// What the steps of one uninstallation share.
struct UninstallRun {
    RegistryKey record;          // the product's uninstall entry, open until the end
    String uninstallDir;         // holds Uninstall.DAT, Install.LOG and the background bitmap
    String productFonts;
    int shortcutMode = 0;        // 1: the start-menu folder is the all-users one
    UninstallFileContents data;  // Uninstall.DAT
    Vector<String> directories;  // the directories the installation created
    InstallTexts remaining;      // its uninstall list: the files that could not be deleted
    String problems;             // one line per failure; empty: the uninstallation went through
};

bool flag(int bit)
{
    return installerState().productFlag(bit);
}

// The entry's text value; empty when it is missing.
String recordText(UninstallRun& run, const char* name)
{
    return run.record.getString(name, String());
}

// Runs the batch text of the entry's value (nothing when it is blank) in directory, then
// deletes the value, so that a later attempt does not run it again.
void runEntryBatch(UninstallRun& run, const char* value, const String& directory, int waitFlag)
{
    const String batch = recordText(run, value);
    if (!batch.IsEmpty())
        RunBatch(directory, false, flag(waitFlag), batch);
    run.record.deleteValue(value);
}

void restoreProductAssociations(UninstallRun& run)
{
    if (run.data.associations.IsEmpty())
        return;
    Step(kMsgRestoringAssociations, 1);
    restoreAssociations(run.data.associations, installerState().productName);
    HoldStatus(kStageHoldMs);
}

void removeProductFonts(UninstallRun& run)
{
    if (run.productFonts.IsEmpty())
        return;
    Step(kMsgRemovingFonts, 5);
    const bool removed = removeFonts(run.productFonts, HKEY_LOCAL_MACHINE, fontsKeyPath(), specialFolders().fontDir());
    run.record.setString("ProductFonts", String(), RegistryKey::deleteIfEmpty);
    if (removed)
        SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    HoldStatus(kStageHoldMs);
}

// The shared files' counts go down, and the value with them: a later attempt (after a file
// that could not be deleted) must not lower them a second time.
void releaseProductSharedFiles(UninstallRun& run)
{
    String shared = recordText(run, "SharedFiles");
    if (!shared.IsEmpty() && releaseSharedFiles(shared, run.problems, HKEY_LOCAL_MACHINE, kSharedDllsKeyPath))
        run.record.deleteValue("SharedFiles");
}

// Removes directories for the climbs, showing none of them; a special folder (or one that
// holds one) ends a climb: a product's empty folder on the desktop takes its folder with it,
// never the desktop.
class EmptyDirectoryRemoval : public DirectoryRemoval {
public:
    bool removeDirectory(const String& path) override { return removeEmptyFolder(path); }
};

// The refusals: no entry, an entry that cannot be opened, an entry without a location.
bool openRecord(const String& name, UninstallRun& run)
{
    InstallerState& state = installerState();
    const String keyPath = joinPath(kUninstallKeyParent, name);
    if (!keyExists(keyPath.CStr(), false)) {
        errorBox("No product named '%s' is installed.", name.CStr());
        return false;
    }
    if (run.record.openSoftwareKey(keyPath.CStr(), false) == RegistryKey::openFailed) {
        errorBox("Unable to access the uninstall information for:\r\n%s\r\n\r\nThe uninstallation cannot be performed.",
                 state.productName.CStr());
        return false;
    }
    state.productName = recordText(run, "DisplayName");
    if (isBlankText(state.productName))
        state.productName = name;
    state.installDir = recordText(run, "InstallLocation");
    if (isBlankText(state.installDir)) {
        errorBox("The uninstall information for %s is corrupt.\r\n\r\nThe uninstallation cannot be performed.",
                 state.productName.CStr());
        return false;
    }
    return true;
}

// The product flags, the look of the background window and where the records lie.
void readRecordSettings(UninstallRun& run)
{
    InstallerState& state = installerState();
    state.productFlags = static_cast<uint64_t>(recordText(run, "ProductFlags").FirstNumber64());
    if (flag(kFlagAutomaticUninstall))
        state.automaticMode = true;
    BackgroundSettings& look = backgroundSettings();
    state.windowTitle = recordText(run, "DisplayTitle");
    look.titleColor = static_cast<uint32_t>(run.record.getInt("TitleColor", static_cast<int>(look.titleColor)));
    look.titleShadow = run.record.getInt("TitleShadow", 1) != 0 ? 1 : 0;
    look.topColor = static_cast<uint32_t>(run.record.getInt("TopColor", static_cast<int>(look.topColor)));
    look.bottomColor = static_cast<uint32_t>(run.record.getInt("BottomColor", 0));
    look.monoColor = run.record.getInt("MonoColor", 1) != 0;
    look.bitmapSize = run.record.getInt("BitmapSize", 0);
    productSettings().uninstallSubdir = recordText(run, "UninstallSubdir");
    productSettings().uninstallerFileName = fileNamePart(commandProgram(recordText(run, "UninstallString")));
    run.uninstallDir = joinPath(state.installDir, productSettings().uninstallSubdir);
    run.productFonts = recordText(run, "ProductFonts");
    run.shortcutMode = static_cast<uint8_t>(run.record.getInt("ShortcutMode", 0));
    state.maximizedBackground = flag(kFlagMaximizedBackground);
}

void showBackground(const UninstallRun& run)
{
    InstallerState& state = installerState();
    if (flag(kFlagUninstallerBackground))
        LoadBitmapFile(joinPath(run.uninstallDir, kUninstallerBackgroundFileName).CStr());
    if (!flag(kFlagNoBackground))
        state.mainWindow = CreateBackgroundWindow(state.instance);
}

// Reads Uninstall.DAT; its message texts become language 0 of the language table.
void readUninstallData(UninstallRun& run)
{
    String text;
    readWholeFile(joinPath(run.uninstallDir, kUninstallFileName), text);
    run.data = readUninstallFile(text);
    Language& table = languageTable();
    table.reset(1, run.data.highestMessage() + 1);
    for (UninstallMessage& m : run.data.messages)
        table.setText(m.number, 0, m.text);
    installerState().languageIndex = 0;
}

// Ends the run, nothing changed, unless the user answers Yes.
void confirmUninstall()
{
    if (installerState().automaticMode)
        return;
    if (MessageBoxA(ownerWindow(), message(kMsgConfirm).CStr(), message(kMsgConfirmCaption).CStr(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        exitProgram();
}

void deleteFileItem(UninstallRun& run, const String& path)
{
    SetStatus("%s", path.CStr());
    if (!fileExists(path) || DeleteFile(path, 0))
        return;
    run.problems.AppendFormat("%s %s\r\n", message(kMsgNotDeleted).CStr(), path.CStr());
    run.remaining.addUninstallEntry(path, UninstallEntryKind::File);
}

// The item list: files deleted, keys below HKEY_CLASSES_ROOT deleted, directories kept for the
// climb.
void removeItems(UninstallRun& run)
{
    MarkStatusTime();
    const int count = run.data.items.Count();
    for (int i = 0; i < count; ++i) {
        const UninstallItem& item = run.data.items[i];
        if (item.kind == UninstallEntryKind::Directory) {
            run.directories.Append(item.path);
        } else if (item.kind == UninstallEntryKind::Other) {
            RegistryKey().deleteKeyPath(HKEY_CLASSES_ROOT, item.path.CStr());
        } else {
            SetProgress(10 + static_cast<int>(80LL * i / count));
            deleteFileItem(run, item.path);
        }
    }
}

// Each created directory goes with every parent it leaves empty, up to the installation
// directory, the longest first.
void removeCreatedDirectories(UninstallRun& run)
{
    sortLongestFirst(run.directories);
    EmptyDirectoryRemoval removal;
    for (const String& dir : run.directories) {
        SetStatus("%s", dir.CStr());
        climbRemoving(dir, installerState().installDir, kNoLimit, removal);
    }
}

// Install.LOG goes; Uninstall.DAT is written anew with only the files that could not be
// deleted, so that the next attempt finds exactly what is left.
void rewriteRecords(UninstallRun& run)
{
    DeleteFile(joinPath(run.uninstallDir, kInstallLogFileName), 0);
    WriteTextFile(joinPath(run.uninstallDir, kUninstallFileName).CStr(), uninstallFileText(run.remaining, languageTable()));
    run.remaining = InstallTexts();
}

// The product's start-menu folder and every folder above it that it leaves empty, up to the
// programs folder, which stays.
void removeStartMenuFolder(UninstallRun& run)
{
    FolderLookup& folders = specialFolders();
    const String base = run.shortcutMode == 1 ? folders.programsMenuAllDir() : folders.programsMenuDir();
    EmptyDirectoryRemoval removal;
    climbRemoving(joinPath(base, recordText(run, "ProductStartMenu")), base, kMaxStartMenuLevels, removal);
}

void removeProductKeys(UninstallRun& run)
{
    const String productKey = recordText(run, "ProductRegistry");
    if (!productKey.IsEmpty()) {
        deleteProductKey(productKey, false);
        deleteProductKey(productKey, true);
        run.record.deleteValue("ProductRegistry");
    }
    HoldStatus(kStageHoldMs);
}

// After a complete uninstallation: Uninstall.DAT, the PATH line, the second batch (run in
// the root of the installation's drive, as the installation folder is gone) and the uninstall
// entry.
void finishRecords(UninstallRun& run, const String& name)
{
    const InstallerState& state = installerState();
    DeleteFile(joinPath(run.uninstallDir, kUninstallFileName), 0);
    if (flag(kFlagAddToPath)) {
        const String failure = ChangeAutoexecPath(false);
        if (!state.automaticMode && !failure.IsEmpty())
            errorBox("%s", failure.CStr());
    }
    runEntryBatch(run, "UninstallBatch2", driveRoot(state.installDir), kFlagWaitUninstallBatch2);
    run.record.closeAll();
    RegistryKey().deleteSoftwareKey(kUninstallKeyParent, name.CStr(), false);
}

// The last box: success, or the problems.
bool report(const String& problems)
{
    const InstallerState& state = installerState();
    if (problems.IsEmpty()) {
        if (!state.automaticMode)
            MessageBoxA(state.mainWindow, message(kMsgRemoved).CStr(), message(kMsgRemovedCaption).CStr(),
                        MB_ICONINFORMATION);
        return true;
    }
    if (!state.automaticMode)
        MessageBoxA(state.mainWindow, formatMessage(kMsgFailed, "s", problems.CStr()).CStr(),
                    message(kMsgFailedCaption).CStr(), MB_ICONWARNING);
    return false;
}

} // namespace

bool runUninstall(const String& name)
{
    UninstallRun run;
    if (!openRecord(name, run))
        return false;
    readRecordSettings(run);
    showBackground(run);
    readUninstallData(run);
    confirmUninstall();

    OpenProgress();
    productSettings().sharedPath = recordText(run, "SharedPath");
    runEntryBatch(run, "UninstallBatch1", installerState().installDir, kFlagWaitUninstallBatch1);
    restoreProductAssociations(run);
    removeProductFonts(run);
    removeItems(run);
    removeCreatedDirectories(run);
    HoldStatus(kStageHoldMs);
    Step(kMsgRemovingLog, 90);
    rewriteRecords(run);
    removeStartMenuFolder(run);
    releaseProductSharedFiles(run);
    removeEmptyFolder(productSettings().sharedPath);
    HoldStatus(kStageHoldMs);
    Step(kMsgRemovingKeys, 95);
    removeProductKeys(run);
    if (flag(kFlagUninstallWholeTree))
        removeInstallTree(installerState().installDir);
    if (run.problems.IsEmpty())
        finishRecords(run, name);

    run.record.closeAll();
    CloseProgress();
    return report(run.problems);
}
