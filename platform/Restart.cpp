/*
 * Ends the Windows session. Restart looks up the advapi32 token functions by name and, when all
 * three are found, enables the shutdown privilege on the process token. exitFlags turns mode and
 * options into ExitWindowsEx flags. The request is then either recorded for the tests or made, and
 * the privilege is dropped again afterwards.
 */
#include "platform/Restart.h"

#include "core/String.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/ModuleHandle.h"
#include "platform/SystemLibrary.h"
#include "platform/Win32.h"

namespace {

typedef BOOL(WINAPI* OpenProcessTokenFunction)(HANDLE, DWORD, PHANDLE);
typedef BOOL(WINAPI* LookupPrivilegeValueFunction)(LPCSTR, LPCSTR, PLUID);
typedef BOOL(WINAPI* AdjustTokenPrivilegesFunction)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES,
                                                     PDWORD);

// Only bit 0 of options is read. Example: mode 2 with options 1 gives EWX_REBOOT | EWX_FORCE,
// recorded as 0x6; mode 3 with options 2 gives EWX_LOGOFF | EWX_FORCEIFHUNG, recorded as 0x10.
UINT exitFlags(int mode, unsigned options)
{
    UINT flags;
    switch (mode) {
    case 1: flags = EWX_POWEROFF; break;
    case 2: flags = EWX_REBOOT; break;
    case 3: flags = EWX_LOGOFF; break;
    default: flags = EWX_SHUTDOWN; break;
    }
    return flags | ((options & 1) ? EWX_FORCE : EWX_FORCEIFHUNG);
}

// The tests' record of the request in place of it; false when they asked for none.
bool recordRequest(UINT flags, bool privileged)
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("QUIV_TEST_RESTART_LOG", path, sizeof path);
    // A result of sizeof path or more is the size the value would need, so a value that long
    // counts as unset and the request is really made.
    if (length == 0 || length >= sizeof path)
        return false;
    String line;
    line.Format("ExitWindowsEx 0x%x 0 privilege %d\r\n", flags, privileged ? 1 : 0);
    AppendToFile(path, line, 0);
    return true;
}

} // namespace

bool Restart(int mode, unsigned options)
{
    ModuleHandle advapi(loadSystemLibrary("advapi32.dll"));
    const auto openToken = systemFunction<OpenProcessTokenFunction>(advapi.get(), "OpenProcessToken");
    const auto lookUp = systemFunction<LookupPrivilegeValueFunction>(advapi.get(), "LookupPrivilegeValueA");
    const auto adjust = systemFunction<AdjustTokenPrivilegesFunction>(advapi.get(), "AdjustTokenPrivileges");
    Handle token;
    bool privileged = false;
    HANDLE opened = nullptr;
    if (openToken && lookUp && adjust && openToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES, &opened)) {
        // token closes the handle only when Restart returns, so opened is still valid for the
        // second adjust call.
        token.reset(opened);
        TOKEN_PRIVILEGES privilege;
        privilege.PrivilegeCount = 1;
        privilege.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        privileged = lookUp(nullptr, "SeShutdownPrivilege", &privilege.Privileges[0].Luid) &&
                     adjust(opened, FALSE, &privilege, 0, nullptr, nullptr);
    }
    const UINT flags = exitFlags(mode, options);
    // Once the request is recorded, the || skips ExitWindowsEx, and the recording counts as
    // accepted.
    const bool accepted = recordRequest(flags, privileged) || ExitWindowsEx(flags, 0);
    // With TRUE as its second argument, AdjustTokenPrivileges disables every privilege of the
    // token.
    if (privileged)
        adjust(opened, TRUE, nullptr, 0, nullptr, nullptr);
    return accepted;
}
