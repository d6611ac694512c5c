/*
 * Places a product in two halves that share one InstallationRun. runInstallationActions goes from
 * the first batch through extraction to the shortcuts. finishInstallation writes the records that
 * depend on those results, then hands the run to Finish, which ends the process. run.journal
 * records what the run makes, run.extraction collects the placed files' lists that later steps
 * register, and run.texts gathers log, error and uninstall-list text throughout.
 */
#include "app/InstallationActions.h"

#include "app/Finish.h"
#include "app/InstallationRecords.h"
#include "app/InstallerState.h"
#include "app/portable/CompletionMessages.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "install/Associations.h"
#include "install/AutoexecPath.h"
#include "install/ComRegistration.h"
#include "install/EnvironmentBatch.h"
#include "install/FileDeletions.h"
#include "install/FileExtraction.h"
#include "install/ProductKeys.h"
#include "install/SharedCounts.h"
#include "install/Shortcuts.h"
#include "install/portable/BackupValueName.h"
#include "install/portable/ProductFontsText.h"
#include "platform/Directories.h"
#include "platform/portable/PathText.h"
#include "ui/Progress.h"

namespace {

// A batch text of the archive, run in the installation directory and waited for; noPauseFlag
// is its product flag for a hidden window without pauses.
void runBatch(const String& batchText, int noPauseFlag)
{
    const InstallerState& state = installerState();
    RunBatch(state.installDir, state.productFlag(noPauseFlag), true, batchText);
}

void createUninstallerDirectory(ChangeJournal& journal)
{
    const ProductSettings& settings = productSettings();
    // An empty subdirectory setting makes no directory; otherwise it is made through the journal
    // like the run's other directories.
    if (!settings.uninstallSubdir.IsEmpty())
        journal.makeDirectory(joinPath(installerState().installDir, settings.uninstallSubdir));
}

// With product flag bit 2: the counts of the shared files, and their "SharedFiles" text.
void raiseSharedCounts(InstallationRun& run)
{
    // The earlier installation's SharedFiles text and the reinstall flag go in with the newly
    // placed shared files; without the flag run.sharedFiles is left untouched.
    if (installerState().productFlag(kFlagUninstallSupport))
        run.sharedFiles = UpdateSharedCounts(HKEY_LOCAL_MACHINE, kSharedDllsKeyPath, run.extraction.sharedFiles,
                                             run.reinstall, run.existingSharedFiles, run.texts);
}

void registerAssociations(InstallTexts& texts)
{
    const Language& table = languageTable();
    // Associations get the chosen language's name and a backup value name built from the product
    // name.
    RegisterAssociations(productSettings().associations, table.name(table.index()),
                         backupValueName(installerState().productName), texts);
}

// With product flag bit 12: the installation directory on the start-up PATH.
void addToStartupPath(InstallTexts& texts)
{
    if (installerState().productFlag(kFlagAddToPath))
        texts.errors.Append(ChangeAutoexecPath(true));
}

} // namespace

void runInstallationActions(InstallationRun& run)
{
    runBatch(productSettings().batchText1, kFlagQuietBatch1);
    OpenProgress();
    GatherDataBlock(run.archive, productSettings(), run.dataBlock, run.journal);
    createUninstallerDirectory(run.journal);
    ProcessDeletions(productSettings().deletions, installerState().installDir, run.texts, run.journal);
    run.setup = installationExtractionSetup();
    // Set after the assignment, which replaces the whole setup; run.setup is kept because its
    // write options serve the uninstaller program later.
    run.setup.journal = &run.journal;
    ExtractFiles(run.dataBlock.data, run.dataBlock.length, run.dataBlock.pendingBytes(),
                 run.archive.header.storedSizes, run.setup, run.texts, run.extraction);
    raiseSharedCounts(run);
    RegisterComServers(run.extraction.comServers, run.texts);
    RegisterTypeLibraries(run.extraction.typeLibraries, run.texts);
    // Kept so Finish can refresh the desktop.
    run.desktopShortcutAttempted = CreateShortcuts(run.extraction.shortcuts, installationShortcutSetup(), run.texts);
}

void finishInstallation(InstallationRun& run)
{
    saveUninstallerBackground(run.texts);
    CreateProductKeys(productSettings().productRegistry, run.texts);
    registerAssociations(run.texts);
    addToStartupPath(run.texts);
    writeUninstallerAndEntry(run.uninstallerImage, run.sharedFiles, productFontsText(run.extraction.fonts),
                             run.setup.writeOptions, run.texts);
    Step(kMsgFinishing, 100);
    // Comes after saveUninstallerBackground, whose saved file enters the uninstall list in texts,
    // from which Uninstall.DAT is built.
    writeUninstallRecord(run.texts);
    runBatch(productSettings().batchText2, kFlagQuietBatch2);
    Finish(run);
}
