#pragma once
// Releasing the shared files of an installation by their system-wide reference counts.

#include "core/String.h"
#include "platform/Win32.h"

// The problem line of a count key that could not be opened.
constexpr char kSharedReleaseError[] = "REGISTRY ERROR:  Unable to adjust shared file reference counts.\r\n\r\n";

// Opens the count key (keyPath below root, created when missing: HKEY_LOCAL_MACHINE and the
// SharedDLLs key for the uninstallation); when it cannot be opened, problems gains
// kSharedReleaseError and false is returned with nothing changed. Otherwise takes the entries
// of sharedText ("SharedFiles", install/portable/SharedFilesText.h) off its front, and for
// each lowers the count by one (the value goes at 0). When no count is left (or there was
// none), the file's last user has gone: unless it is marked to stay (" "), a COM server ("^")
// is unregistered (its DllUnregisterServer), a type library (0xA9) is unregistered, and the
// file is deleted, unless the user keeps it (asked with message 59 and caption 35 when product
// flag bit 17 is set and the run is not automatic). Other failures are silent. True when the
// count key opened.
bool releaseSharedFiles(String& sharedText, String& problems, HKEY root, const char* keyPath);
