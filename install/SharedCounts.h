#pragma once
// Shared-file reference counts: one REG_DWORD per file below the SharedDLLs key, named by the
// file's full path, holding the number of installed products that use the file. The
// installation raises them for its shared files; the uninstaller lowers them again.

#include "core/String.h"
#include "core/Vector.h"
#include "install/portable/InstallTexts.h"
#include "platform/Win32.h"

// The count key, below HKEY_LOCAL_MACHINE (inline: one copy in the program).
inline constexpr char kSharedDllsKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// The error text of a count key that could not be opened.
constexpr char kSharedCountsError[] = "Registry error: unable to increment shared file reference counts.\r\n\r\n";

// Opens or creates keyPath below root (HKEY_LOCAL_MACHINE and kSharedDllsKeyPath for the
// installation). When reinstalling, first lowers the count of every entry of oldText, the
// earlier installation's "SharedFiles" text (a count of 1 or less, or none, deletes the
// value), which undoes that installation's increments. Then raises the count of each entry of
// sharedFiles (paths with their markers, ExtractionResults::sharedFiles; a missing count is 0)
// and returns their "SharedFiles" text (SharedFilesText.h). When the key cannot be opened,
// texts.errors gains kSharedCountsError, no count changes and oldText is returned: it still
// names the counts an earlier installation raised.
String UpdateSharedCounts(HKEY root, const char* keyPath, const Vector<String>& sharedFiles, bool reinstall,
                          const String& oldText, InstallTexts& texts);
