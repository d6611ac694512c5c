/*
 * Ends an installation run: refreshes the desktop, closes the progress window, gives the report,
 * runs the third batch and removes empty directories. It then restarts Windows or starts the
 * launch-on-exit program before the process exits. The restart answer is gathered before the batch
 * but acted on only after the batch and the directory removal.
 */
#include "app/Finish.h"

#include "app/ExitProgram.h"
#include "app/FinalReport.h"
#include "app/InstallerState.h"
#include "app/portable/CompletionMessages.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "install/EnvironmentBatch.h"
#include "install/Shortcuts.h"
#include "platform/Directories.h"
#include "platform/Process.h"
#include "platform/Restart.h"
#include "platform/Win32.h"
#include "ui/Progress.h"

namespace {

// With restart required: yes in automatic mode, else the user's answer.
bool restartWanted()
{
    const InstallerState& state = installerState();
    // Without the restart-required flag the user is never asked.
    if (!state.productFlag(kFlagRestartRequired))
        return false;
    return state.automaticMode || MessageBoxA(state.mainWindow, message(kMsgRestartQuestion).CStr(),
                                              message(kMsgQuestionCaption).CStr(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void removeEmptyDirectories()
{
    // Inner before outer: the uninstaller directory lies inside the installation directory, so
    // removing it first lets an otherwise empty installation directory go too.
    removeDirectory(productSettings().sharedPath);
    removeDirectory(uninstallerDirectory());
    removeDirectory(installerState().installDir);
}

} // namespace

void Finish(InstallationRun& run)
{
    const InstallerState& state = installerState();
    const ProductSettings& settings = productSettings();
    refreshDesktop(run.desktopShortcutAttempted);
    HoldStatus(settings.stepDelay);
    CloseProgress();
    if (!run.launchOnExit.IsEmpty())
        run.texts.log.AppendFormat("Launch on exit: %s\r\n", run.launchOnExit.CStr());
    // The report adds its closing line to the error text of a clean run.
    const bool errorReported = !run.texts.errors.IsEmpty();
    FinalReport(run.texts, run.reinstall);
    const bool restart = restartWanted();
    RunBatch(state.installDir, state.productFlag(kFlagQuietBatch3), true, settings.batchText3);
    removeEmptyDirectories();
    if (restart)
        Restart(2, 0);
    else if (!errorReported && !run.launchOnExit.IsEmpty())
        runProcess(run.launchOnExit, 0, String());
    exitProgram();
}
