#include "install/FileWriter.h"

#include "app/ErrorBox.h"
#include "app/InstallerState.h"
#include "archive/format/SettingsLayout.h"
#include "archive/format/ArchiveFormat.h"
#include "archive/format/FileRecord.h"
#include "install/ChangeJournal.h"
#include "install/FileOperations.h"
#include "install/portable/PlacementDecision.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/Handle.h"
#include "platform/LastError.h"
#include "platform/SystemErrorText.h"
#include "platform/SystemPaths.h"
#include "platform/WholeFile.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"

#include <cstring>

namespace {

constexpr int kWriteAttempts = 3;
constexpr uint32_t kProtectingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The system's text for the last error without its closing line breaks.
String errorTextLine()
{
    String text = lastErrorText();
    text.TrimRight("\r\n");
    return text;
}

enum class Written { Ok, Failed, Exists };

// Creates path by creation (kOpenCreateAlways: created or truncated; kOpenCreateNew: only when
// nothing is there) and writes the bytes; when time has a date and a time of day, the last-write
// time is set on the same handle before it closes (its failure is not one of the write). Ok when
// every byte was written; Exists when kOpenCreateNew found something at path (left untouched).
// On failure a file that was there to be truncated or that was created here is removed (its
// space freed for the files and the log that follow), and the last error is the one that made
// it fail.
Written writeBytes(const String& path, unsigned creation, const char* bytes, int length,
                   const ArchiveTime* time)
{
    bool opened = false;
    bool written = false;
    {
        File file;
        const int code = file.Open(path.CStr(), creation | kOpenNoSharingRetry);
        if (code == kOpenExists)
            return Written::Exists;
        opened = code == kOpenOk;
        written = opened && file.WriteBlock(bytes, length);
        if (written && time && time->hasDate() && time->hasTime())
            file.SetWriteTime(dateTimeFromArchiveTime(*time));
    }
    if (written)
        return Written::Ok;
    if (opened || creation == kOpenCreateAlways) {
        const DWORD error = GetLastError();
        DeleteFileA(path.CStr());
        SetLastError(error);
    }
    return Written::Failed;
}

// Writes the bytes to path as writeBytes does, leaving nothing half-written: a new file is
// created where nothing is (the name is looked up once, by the create itself: no look before
// it, which under a case-blind file system means a scan of the folder per file), and a file
// that is there is replaced only once the bytes are complete in a temporary file beside it (a
// full disk leaves it as it was). On failure the last error is the one that made it fail.
bool writeWhole(const String& path, const char* bytes, int length, const ArchiveTime* time)
{
    const Written created = writeBytes(path, kOpenCreateNew, bytes, length, time);
    if (created != Written::Exists)
        return created == Written::Ok;
    // It must be one that could be written in place (not read-only, not in use): the same
    // refusals, with the same errors, as a write to it.
    {
        const Handle existing(CreateFileA(path.CStr(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!existing.valid())
            return false;
    }
    const String temporary = tempFileName(parentDirectory(path));
    if (temporary.IsEmpty())
        return false;
    if (writeBytes(temporary, kOpenCreateAlways, bytes, length, time) != Written::Ok)
        return false;
    if (MoveFileExA(temporary.CStr(), path.CStr(), MOVEFILE_REPLACE_EXISTING))
        return true;
    const DWORD error = GetLastError();
    DeleteFileA(temporary.CStr());
    SetLastError(error);
    return false;
}

bool readsBackEqual(const String& path, const char* bytes, int length)
{
    String back;
    return readWholeFile(path, back) == 0 && back.Length() == length &&
           (length == 0 || std::memcmp(back.Data(), bytes, static_cast<size_t>(length)) == 0);
}

} // namespace

bool ScheduleReplacement(const char* bytes, int length, const String& target,
                         String& temporaryPath, String& failureMessage)
{
    String temporary = tempFileName(String());
    if (temporary.IsEmpty())
        return false;
    if (writeBytes(temporary, kOpenCreateAlways, bytes, length, nullptr) != Written::Ok)
        return false;
    if (MovePath(temporary, target, kMoveAtRestart)) {
        temporaryPath = temporary;
        return true;
    }
    failureMessage.AppendFormat("Failed to register '%s' for replacement: %s\r\n", target.CStr(),
                                errorTextLine().CStr());
    DeleteFileA(temporary.CStr());
    return false;
}

bool WriteFile(const String& destination, const char* bytes, int length, const ArchiveTime& time,
               uint32_t attributes, bool existed, const FileWriteOptions& options,
               InstallTexts& texts)
{
    if (length < 0)
        corruptInstaller(kCorruptWriteLength);
    bool verifyFailed = false;
    for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
        if (writeWhole(destination, bytes, length, &time)) {
            if (!options.verify || readsBackEqual(destination, bytes, length)) {
                if (attributes != kKeepAttributes)
                    changeAttributes(destination.CStr(), kSettableAttributes, attributes);
                return true;
            }
            verifyFailed = true;
        } else {
            verifyFailed = false;
            if (attempt == 1 && options.clearAttributesOnFailure)
                clearAttributes(destination.CStr(), kProtectingAttributes);
        }
    }
    if (verifyFailed) {
        clearLastError();
        texts.errors.AppendFormat("%s %s\r\n%s\r\n", options.writeFailedText.CStr(),
                                  destination.CStr(), errorTextLine().CStr());
        return false;
    }
    String message;
    message.AppendFormat("%s %s\r\n", options.writeFailedText.CStr(), destination.CStr());
    String system = errorTextLine();
    if (!system.IsEmpty())
        message.AppendFormat("%s\r\n", system.CStr());
    if (existed || options.replaceNewAtRestart) {
        if (options.journal)
            options.journal->settle();
        String temporary;
        if (ScheduleReplacement(bytes, length, destination, temporary, message)) {
            installerState().setProductFlag(kFlagRestartRequired);
            texts.log.Append(message);
            texts.log.AppendFormat("%s has been successfully registered for replacement.\r\n"
                                   "Temporary file is %s\r\nReboot will be required.\r\n\r\n",
                                   destination.CStr(), temporary.CStr());
            return false;
        }
    }
    texts.errors.Append(message);
    return false;
}
