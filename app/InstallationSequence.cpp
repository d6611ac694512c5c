// The installation sequence.
#include "app/InstallationSequence.h"

#include "app/ErrorBox.h"
#include "app/InstallationActions.h"
#include "app/InstallerState.h"
#include "app/InstallationSteps.h"
#include "archive/format/ArchiveFormat.h"
#include "archive/format/SettingsLayout.h"
#include "archive/SettingsPaths.h"
#include "archive/portable/ArchiveHeader.h"
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "archive/portable/SettingsReader.h"
#include "platform/ProcessPaths.h"
#include "ui/BackgroundSettings.h"
#include "ui/BackgroundWindow.h"

namespace {

// Flags come from the settings block before its checksum is checked, since the no-background flag
// decides whether the window is made at once. Automatic mode is only switched on here, never off,
// so a mode set earlier stays.
void takeProductFlags(const String& settings)
{
    InstallerState& state = installerState();
    state.productFlags = readProductFlags(settings.Data(), settings.Length());
    if (state.productFlag(kFlagAutomatic))
        state.automaticMode = true;
    state.maximizedBackground = state.productFlag(kFlagMaximizedBackground);
}

void readProductSettings(InstallationRun& run)
{
    InstallerState& state = installerState();
    SettingsReader reader;
    reader.windowsDir = windowsDir();
    reader.programFileSize = run.archive.file.size();
    const String& block = run.archive.settings;
    const int code = reader.read(block.Data(), block.Length(), state.productName, productSettings(), languageTable());
    // Any nonzero reader code goes to corruptInstaller with that code.
    if (code != 0)
        corruptInstaller(code);
    completeSettingsPaths(productSettings(), &run.journal);
    // The state takes the index the reader left in the table; chooseLanguage may change it later.
    state.languageIndex = languageTable().index();
}

} // namespace

void loadInstallerArchive(InstallationRun& run)
{
    locateArchive(run.archive);
    takeProductFlags(run.archive.settings);
    InstallerState& state = installerState();
    // Without a background window mainWindow stays null, and the welcome and restart boxes get no
    // owner.
    if (!state.productFlag(kFlagNoBackground))
        state.mainWindow = CreateBackgroundWindow(state.instance);
    if (!settingsChecksumMatches(run.archive.settings, run.archive.header.settingsKey))
        corruptInstaller(kCorruptSettingsChecksum);
    readProductSettings(run);
    // The window was made before the settings were known: it takes their look now. The bitmap
    // is loaded without a window too, for the uninstaller's copy of it.
    applyBackgroundSettings(productSettings());
    RepaintBackground();
    // Built last, from the settings and the product flags as read.
    run.uninstallerImage = buildUninstallerImage(run.archive, productSettings(), installerState().productFlags);
}

// Never returns: finishInstallation ends through the exit path.
void runInstallation(const String& runAfterProgram)
{
    // Kept for the whole run, never released.
    static InstallationRun* run = new InstallationRun();
    // Stored before anything else, to be started by Finish when no error was reported.
    run->launchOnExit = runAfterProgram;
    loadInstallerArchive(*run);
    runFirstSteps(*run);
    runInstallationActions(*run);
    finishInstallation(*run);
}
