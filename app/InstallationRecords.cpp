/*
 * Writes what an uninstaller later needs, all under the uninstaller directory: a copy of the
 * background bitmap, the uninstaller program, its registry entry and the Uninstall.DAT record.
 * entryFacts gathers the entry's values from the run state, the product settings and the current
 * time, for uninstallEntryValues to lay out. Each public function returns without writing unless
 * its product flag is set, and passes texts along for its results. The bitmap's file joins the
 * uninstall list only when saved, so it must be saved before writeUninstallRecord builds the
 * record from texts.
 */
#include "app/InstallationRecords.h"

#include "app/FinalReport.h"
#include "app/InstallerState.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "core/DateAndTime.h"
#include "install/PathVariables.h"
#include "install/UninstallFiles.h"
#include "install/UninstallRegistry.h"
#include "install/portable/UninstallEntry.h"
#include "install/portable/UninstallFileText.h"
#include "platform/ProcessPaths.h"
#include "platform/portable/PathText.h"
#include "ui/BackgroundBitmap.h"

namespace {

bool flag(int bit)
{
    return installerState().productFlag(bit);
}

UninstallEntryFacts entryFacts(const String& uninstallerPath, const String& sharedFiles, const String& productFonts)
{
    const InstallerState& state = installerState();
    const ProductSettings& settings = productSettings();
    UninstallEntryFacts facts;
    facts.keyName = settings.uninstallKeyName;
    facts.uninstallerPath = uninstallerPath;
    facts.productName = state.productName;
    facts.installerPath = selfPath();
    facts.displayVersion = settings.displayVersion;
    facts.publisher = settings.publisher;
    facts.productRegistry = settings.productRegistry;
    facts.productStartMenu = settings.productStartMenu;
    facts.sharedPath = settings.sharedPath;
    facts.productFonts = productFonts;
    facts.productFlags = state.productFlags;
    facts.uninstallBatch1 = settings.uninstallBatch1;
    facts.uninstallBatch2 = settings.uninstallBatch2;
    facts.sharedFiles = sharedFiles;
    facts.uninstallSubdir = settings.uninstallSubdir;
    // Only shortcut mode 1 marks the shortcuts as all-users; every other mode gives false.
    facts.allUsersShortcuts = settings.shortcutMode == 1;
    facts.displayTitle = state.windowTitle;
    facts.titleColor = settings.titleColor;
    facts.topColor = settings.topColor;
    facts.bottomColor = settings.bottomColor;
    facts.monoColor = settings.monoColor;
    facts.titleShadow = settings.titleShadow;
    facts.bitmapSize = settings.bitmapSize;
    // The uninstall values are referenced, not copied, so they must outlive the facts.
    facts.records = &settings.uninstallValues;
    // The path expansion is handed over, not applied here.
    facts.expand = ExpandPathVariables;
    facts.installLocation = state.installDir;
    // The install date is the time this entry is built.
    facts.installDate = DateAndTime::Now().DefaultText();
    return facts;
}

} // namespace

void saveUninstallerBackground(InstallTexts& texts)
{
    if (!flag(kFlagUninstallerBackground) || !backgroundBitmap().loaded())
        return;
    // Reached only with the flag and a loaded bitmap; a failed save adds no uninstall entry.
    const String path = joinPath(uninstallerDirectory(), kUninstallerBackgroundFileName);
    if (SaveBitmapFile(path.CStr()))
        texts.addUninstallEntry(path, UninstallEntryKind::File);
}

void writeUninstallerAndEntry(const String& image, const String& sharedFiles, const String& productFonts,
                              const FileWriteOptions& options, InstallTexts& texts)
{
    if (!flag(kFlagUninstallSupport))
        return;
    const ProductSettings& settings = productSettings();
    const String uninstaller = joinPath(uninstallerDirectory(), settings.uninstallerFileName);
    WriteUninstallerProgram(uninstaller, image, settings.uninstallerTime, options, texts);
    String keyPath(kUninstallKeyPath);
    // The key name is appended with no separator, as in the installation steps' key lookups.
    keyPath.Append(settings.uninstallKeyName);
    WriteUninstallRegistry(HKEY_LOCAL_MACHINE, keyPath, uninstallEntryValues(entryFacts(uninstaller, sharedFiles, productFonts)),
                           texts);
}

void writeUninstallRecord(InstallTexts& texts)
{
    if (!flag(kFlagUninstallSupport))
        return;
    const String path = joinPath(uninstallerDirectory(), kUninstallFileName);
    WriteUninstallFile(path, uninstallFileText(texts, languageTable()), message(kMsgUninstallFileNotWritten), texts);
}
