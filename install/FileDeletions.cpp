/*
 * Carries out the deletion list. Each entry's path is expanded into matching files, and each file
 * is tested against the entry's condition on write time and size. A file that meets it is deleted
 * or, failing that, scheduled for the restart. The first actual deletion settles the change
 * journal, since a deletion cannot be taken back.
 */
#include "install/FileDeletions.h"

#include "app/ErrorBox.h"
#include "app/InstallerState.h"
#include "archive/format/SettingsLayout.h"
#include "core/Vector.h"
#include "install/FileOperations.h"
#include "install/PathVariables.h"
#include "install/portable/DeletionCondition.h"
#include "platform/FileAttributes.h"
#include "platform/FileInfo.h"
#include "platform/FileSpecs.h"
#include "platform/SystemErrorText.h"
#include "platform/Win32.h"

namespace {

// Entry flag bit 1: a file that cannot be deleted now is registered for deletion at the restart.
constexpr uint32_t kDeleteAtRestartFlag = 0x2;
// Cleared before deleting, since DeleteFileA fails on a read-only file.
constexpr uint32_t kProtectingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

String errorTextLine()
{
    // System error texts end in a line break; trimming it lets the text sit inside one log line.
    String text = lastErrorText();
    text.TrimRight("\r\n");
    return text;
}

void deleteOne(const FileDeletion& entry, const String& path, InstallTexts& texts, ChangeJournal& journal)
{
    FileInfo info;
    // A file that cannot be found at this path is skipped without a log line.
    if (!findEntry(path.CStr(), info))
        return;
    bool matches = false;
    int code = testDeletionCondition(entry, info.lastWriteTime, info.size, matches);
    // A non-zero code means a condition value that is not a date, treated as a corrupt archive.
    if (code != 0)
        corruptInstaller(code);
    if (!matches)
        return;
    // Only a matching file makes the journal settle; entries that delete nothing leave it
    // undecided.
    journal.settle();
    clearAttributes(path.CStr(), kProtectingAttributes);
    if (DeleteFileA(path.CStr())) {
        texts.log.AppendFormat("Deleted file: %s\r\n", path.CStr());
        return;
    }
    // The error text is taken at once, before later calls can overwrite the last error.
    String error = errorTextLine();
    if (!(entry.flags & kDeleteAtRestartFlag)) {
        texts.log.AppendFormat("Failed to delete file '%s': %s\r\n", path.CStr(), error.CStr());
        return;
    }
    texts.log.AppendFormat("File '%s' will be deleted after rebooting: %s\r\n", path.CStr(),
                           error.CStr());
    // Only a successful restart registration marks the restart as required.
    if (DeleteFile(path, kDeleteAtRestartOnly))
        installerState().setProductFlag(kFlagRestartRequired);
    else
        texts.errors.AppendFormat("Failed to register '%s' for deletion: %s\r\n", path.CStr(),
                                  errorTextLine().CStr());
}

} // namespace

void ProcessDeletions(const Array<FileDeletion>& list, const String& installDir,
                      InstallTexts& texts, ChangeJournal& journal)
{
    for (int i = 0; i < list.Count(); ++i) {
        const FileDeletion& entry = list[i];
        String spec = entry.path;
        // Expand works on a copy, so the archive's entry keeps its unexpanded path.
        Expand(spec);
        Vector<String> files;
        expandFileSpecs(spec, files, installDir);
        for (int k = 0; k < files.Count(); ++k)
            deleteOne(entry, files[k], texts, journal);
    }
}
