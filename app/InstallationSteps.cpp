// The installation's steps from the language choice to the confirmed installation directory.
#include "app/InstallationSteps.h"

#include "app/ErrorBox.h"
#include "app/ExitProgram.h"
#include "app/InstallerState.h"
#include "app/MessageText.h"
#include "app/portable/InstallDirectoryChecks.h"
#include "app/portable/InstallationChecks.h"
#include "app/portable/SequenceMessages.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "install/PathVariables.h"
#include "install/RunningSystem.h"
#include "install/portable/FolderLookup.h"
#include "install/portable/UninstallEntry.h"
#include "platform/Directories.h"
#include "platform/Drives.h"
#include "platform/ProcessPaths.h"
#include "platform/RegistryHandle.h"
#include "platform/SystemErrorText.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"
#include "core/NumberFormat.h"
#include "ui/BackgroundWindow.h"
#include "ui/InstallerDialogs.h"
#include "ui/Questions.h"

namespace {

bool isBlank(const String& text)
{
    // Blank means no character other than space, CR, LF or tab; an empty text is blank too, as
    // FindNotOf then finds nothing.
    return text.FindNotOf(" \r\n\t") < 0;
}

bool flag(int bit)
{
    return installerState().productFlag(bit);
}

// The text with "<product>" and "<os>" replaced.
String withPlaceholders(const String& text)
{
    String out(text);
    expandMessagePlaceholders(out, installerState().productName, windowsDir());
    return out;
}

// True on Yes.
bool askYesNo(HWND owner, const String& text, int captionMessage, unsigned icon)
{
    return MessageBoxA(owner, text.CStr(), message(captionMessage).CStr(), MB_YESNO | icon) == IDYES;
}

// Opens the product's uninstall key for reading only (an installer run without the right to
// change the machine's keys still sees them); false when it does not open.
bool openUninstallKey(RegistryHandle& key, const String& name)
{
    String path(kUninstallKeyPath);
    path.Append(name);
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.CStr(), 0, KEY_READ, key.receive()) == ERROR_SUCCESS;
}

bool hasValue(const RegistryHandle& key, const char* name)
{
    // Null type, data and size only ask whether the value exists; any type counts.
    return RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The text value name of key; empty when it is missing or not a text.
String readText(const RegistryHandle& key, const char* name)
{
    DWORD type = 0;
    DWORD size = 0;
    String text;
    // Two queries: the first gives type and byte size, the second the bytes. A value of another
    // type, an empty value, or a size too large for the int length gives empty text.
    if (RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0 || size > 0x7ffffffe)
        return text;
    text.SetLength(static_cast<int>(size));
    if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.Data()), &size) !=
        ERROR_SUCCESS) {
        text.Clear();
        return text;
    }
    // A second call that reports fewer bytes shortens the text; it is never lengthened.
    text.SetLength(static_cast<int>(size) < text.Length() ? static_cast<int>(size) : text.Length());
    // Registry text usually carries its terminating null, so everything from the first null is
    // cut: "C:\App" stored in 7 bytes comes back with length 6. REG_EXPAND_SZ text is returned
    // unexpanded.
    const int end = text.FindChar('\0');
    if (end >= 0)
        text.SetLength(end);
    return text;
}

void chooseLanguage()
{
    InstallerState& state = installerState();
    Language& table = languageTable();
    // A single language or automatic mode skips the dialog and keeps the reader's language; any
    // answer but Next ends the program.
    if (table.languageCount() > 1 && !state.automaticMode) {
        if (RunLanguageDialog(table) != kDialogNext)
            exitProgram();
        state.languageIndex = table.index();
    }
    // Read after the choice, so the title can follow it.
    state.windowTitle = message(kMsgWindowTitle);
    RepaintBackground();
}

void refuseExcludedSystem()
{
    if (!systemExcluded(productSettings().excludedSystems, runningSystemBit()))
        return;
    errorBox("%s", formatMessage(kMsgExcludedSystem, "s", systemDescription().CStr()).CStr());
    exitProgram();
}

void checkMasterProduct()
{
    // Only with the master-update flag; a missing master ends the program.
    if (!flag(kFlagMasterUpdate))
        return;
    ProductSettings& settings = productSettings();
    String location;
    const bool intoMaster = settings.defaultDirectory.Compare("<master>", false) == 0;
    // A master without a location has no directory to give: it counts as missing.
    if (!isProductInstalled(settings.masterKeyName, &location) || (intoMaster && isBlank(location))) {
        errorBox("%s", formatMessage(kMsgMasterMissing, "s", settings.masterKeyName.CStr()).CStr());
        exitProgram();
    }
    // A default directory of "<master>" becomes the master's install location, which
    // chooseInstallDirectory then takes when no directory was given.
    if (intoMaster)
        settings.defaultDirectory = location;
}

void readExistingInstallation(InstallationRun& run)
{
    // Without uninstall support nothing is read, existingFound stays false and no reinstall is
    // offered.
    if (!flag(kFlagUninstallSupport))
        return;
    RegistryHandle key;
    // A key that does not open leaves all three texts empty.
    if (openUninstallKey(key, productSettings().uninstallKeyName)) {
        run.existingLocation = readText(key, "InstallLocation");
        run.existingVersion = readText(key, "DisplayVersion");
        run.existingSharedFiles = readText(key, "SharedFiles");
    }
    // A recorded location that is no longer a directory counts as not found, so the user picks a
    // directory again. The old SharedFiles text is still kept for the shared counts.
    run.existingFound = !run.existingLocation.IsEmpty() && directoryExists(run.existingLocation);
}

void askWelcome()
{
    if (installerState().automaticMode)
        return;
    // No ends the program; the text's placeholders are filled first.
    if (!askYesNo(installerState().mainWindow, withPlaceholders(message(kMsgWelcome)), kMsgWelcomeCaption,
                  MB_ICONINFORMATION))
        exitProgram();
}

// The intro message and then each text that is not blank, each on its own page.
void showPages(int introMessage, const String* texts, int count, int (*runPage)(const String&))
{
    if (installerState().automaticMode)
        return;
    // Index -1 stands for the intro, so it gets the same blank test and placeholder filling: with
    // count 2 the pages are intro, texts[0], texts[1], with blank ones skipped. Any answer but
    // Next ends the program.
    for (int i = -1; i < count; ++i) {
        const String& text = i < 0 ? message(introMessage) : texts[i];
        if (isBlank(text))
            continue;
        if (runPage(withPlaceholders(text)) != kDialogNext)
            exitProgram();
    }
}

// Into the existing installation's directory, after the reinstall question.
void reinstallIntoExisting(InstallationRun& run)
{
    InstallerState& state = installerState();
    if (flag(kFlagRefuseExisting)) {
        state.automaticMode = false;
        errorBox("%s", message(kMsgAlreadyInstalled).CStr());
        exitProgram();
    }
    // Asked unless automatic or with the reinstall-without-asking flag. The opening line depends
    // on the compare-versions flag and both display versions, and is followed by the location and
    // the closing line.
    if (!state.automaticMode && !flag(kFlagReinstallWithoutAsking)) {
        const int opening = reinstallMessage(flag(kFlagCompareVersions), run.existingVersion,
                                             productSettings().displayVersion);
        String text(message(opening));
        text.Append("\r\n");
        text.Append(run.existingLocation);
        text.Append("\r\n\r\n");
        text.Append(message(kMsgReinstallClosing));
        if (!askYesNo(ownerWindow(), text, kMsgReinstallCaption, MB_ICONQUESTION))
            exitProgram();
    }
    // The existing location overrides any directory from /d: or the settings; the directory dialog
    // is not shown for a reinstall.
    state.installDir = run.existingLocation;
    run.reinstall = true;
}

// A plain function, so it fits the check context's function pointer.
bool driveHasRoot(char letter)
{
    return driveExists(letter);
}

// The box of a rejected directory text (checkInstallDirectory's message).
void showDirectoryProblem(int problem, const String& dir)
{
    // Three problems need extra text: the directory itself, its drive letter as %c, or the Program
    // Files directory. Any other problem number is shown as its plain message.
    switch (problem) {
    case kMsgInvalidDirectory:
        errorBox("%s\r\n%s", message(kMsgInvalidDirectory).CStr(), dir.CStr());
        break;
    case kMsgNoSuchDrive:
        errorBox("%s", formatMessage(kMsgNoSuchDrive, "c", driveLetter(dir)).CStr());
        break;
    case kMsgProgramFilesDirectory:
        errorBox("%s", formatMessage(kMsgProgramFilesDirectory, "s", specialFolders().programFilesDir().CStr()).CStr());
        break;
    default:
        errorBox("%s", message(problem).CStr());
        break;
    }
}

// True when the space is enough, the drive cannot be measured, or the user accepts the
// shortage.
bool acceptDiskSpace(const String& dir, const Vector<int32_t>& storedSizes)
{
    const char drive = driveLetter(dir);
    // Automatic mode and a directory without a drive letter skip the check.
    if (installerState().automaticMode || !drive)
        return true;
    const int cluster = clusterSize(dir);
    const int64_t freeBytes = freeSpace(dir);
    // A negative cluster size or free space means the drive could not be measured; the check then
    // passes.
    if (cluster < 0 || freeBytes < 0)
        return true;
    const int64_t needed = neededDiskSpace(storedSizes, cluster);
    if (!diskSpaceShort(needed, freeBytes))
        return true;
    // Needed size, drive letter and free space, in the order of "scs".
    const String text = formatMessage(kMsgDiskSpace, "scs", FormatByteSize(needed).CStr(), drive,
                                      FormatByteSize(freeBytes).CStr());
    return askYesNo(ownerWindow(), text, kMsgDiskSpaceCaption, MB_ICONQUESTION);
}

// Points 9 to 11 of one pass: the confirmation and the creation of the directory.
bool confirmAndCreate(const String& dir, ChangeJournal& journal)
{
    BeginWait();
    const bool exists = directoryExists(dir);
    EndWait();
    const String text = formatMessage(exists ? kMsgDirectoryExists : kMsgDirectoryCreated, "s", dir.CStr());
    // Asked only with the confirm flag; No sends the user back to the dialog.
    if (flag(kFlagConfirmDirectory) && !askYesNo(ownerWindow(), text, kMsgDirectoryCaption, MB_ICONQUESTION))
        return false;
    // An existing directory is not made again; a new one goes through the journal.
    if (exists || journal.makeDirectory(dir))
        return true;
    String failure(message(kMsgDirectoryNotCreated));
    failure.Append("\r\n");
    failure.Append(dir);
    failure.Append("\r\n\r\n");
    failure.Append(lastErrorText());
    // Drops whitespace left at the end, such as the system error text's trailing line break, or
    // the blank lines when that text is empty.
    failure.TrimRight();
    errorBox("%s", failure.CStr());
    return false;
}

// One pass of the directory dialog; true when the directory is accepted.
bool directoryPass(InstallationRun& run)
{
    InstallerState& state = installerState();
    // 0 is Cancel; -1 a dialog that could not be made, which cannot be answered either.
    if (RunChooseDirDialog() <= 0)
        exitProgram();
    // Each false return repeats the dialog; the checks read state.installDir.
    if (!trimInstallDirectory(state.installDir))
        return false;
    DirectoryCheckContext context;
    context.refuseNetwork = flag(kFlagRefuseNetworkDirectory);
    context.programFilesDir = specialFolders().programFilesDir();
    context.driveHasRoot = driveHasRoot;
    const int problem = checkInstallDirectory(state.installDir, context);
    if (problem != 0) {
        showDirectoryProblem(problem, state.installDir);
        return false;
    }
    if (!acceptDiskSpace(state.installDir, run.archive.header.storedSizes))
        return false;
    return confirmAndCreate(state.installDir, run.journal);
}

void chooseInstallDirectory(InstallationRun& run)
{
    // An existing installation found through the uninstall key wins over any other directory.
    if (flag(kFlagUninstallSupport) && run.existingFound) {
        reinstallIntoExisting(run);
        return;
    }
    InstallerState& state = installerState();
    // The settings' default directory is expanded and anchored already (or the master's).
    if (state.installDir.IsEmpty())
        state.installDir = productSettings().defaultDirectory;
    // Without asking, the directory is made through the journal and its result is not looked at.
    if (state.automaticMode || !flag(kFlagAskDirectory)) {
        run.journal.makeDirectory(state.installDir);
        return;
    }
    // Only an accepted pass or exitProgram leaves this loop.
    while (!directoryPass(run)) {
    }
}

} // namespace

bool isProductInstalled(const String& uninstallKeyName, String* location)
{
    RegistryHandle key;
    const bool installed = openUninstallKey(key, uninstallKeyName) &&
                           (hasValue(key, "UninstallString") || hasValue(key, "QuietUninstallString"));
    // location is empty when the product is not installed; the key opens for reading only.
    if (location)
        *location = installed ? readText(key, "InstallLocation") : String();
    return installed;
}

// Language comes first, so every later text uses it, and the system and master checks precede any
// question. checkMasterProduct may set the default directory and readExistingInstallation the
// existing one, and chooseInstallDirectory reads both last.
void runFirstSteps(InstallationRun& run)
{
    chooseLanguage();
    refuseExcludedSystem();
    checkMasterProduct();
    readExistingInstallation(run);
    askWelcome();
    const ProductSettings& settings = productSettings();
    showPages(kMsgLicenceIntro, settings.licenceTexts, settings.licenceCount, RunLicenseDialog);
    showPages(kMsgReadmeIntro, settings.readmeTexts, settings.readmeCount, RunReadmeDialog);
    chooseInstallDirectory(run);
}
