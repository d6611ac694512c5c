#include "install/FileOperations.h"

#include "install/portable/RenameSection.h"
#include "platform/Directories.h"
#include "platform/FileAttributes.h"
#include "platform/LastError.h"
#include "platform/ProcessPaths.h"
#include "platform/SystemLibrary.h"
#include "platform/SystemPaths.h"
#include "platform/WholeFile.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"

namespace {

using MoveFileExFunction = BOOL(WINAPI*)(LPCSTR, LPCSTR, DWORD);

constexpr DWORD kMoveExReplaceCopyDelay = 7; // replace existing, copy allowed, at reboot
constexpr DWORD kMoveExDelay = 4;            // at reboot

bool isNtFamily()
{
    OSVERSIONINFOA version;
    ZeroMemory(&version, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// MoveFileExA of kernel32.dll, looked up once; null where the system lacks it.
MoveFileExFunction moveFileEx()
{
    static bool looked = false;
    static MoveFileExFunction function = nullptr;
    if (!looked) {
        looked = true;
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        if (kernel)
            function = reinterpret_cast<MoveFileExFunction>(
                reinterpret_cast<void*>(GetProcAddress(kernel, "MoveFileExA")));
    }
    return function;
}

bool hasWininitProcessor()
{
    return fileExists(joinPath(windowsDir(), "wininit.exe"));
}

// Makes path the one that a restart-time move must name. The system carries the moves out as
// a 64-bit program, which the system directory of a 32-bit program on 64-bit Windows is not
// redirected for: a file there is named in the WOW64 system directory (looked up at run time,
// older systems lack it; 32-bit Windows has none). Other paths, and every path of the 64-bit
// engine, stay as they are.
void toRestartPath(String& path)
{
    if (sizeof(void*) != 4)
        return;
    using Wow64DirectoryFunction = UINT(WINAPI*)(LPSTR, UINT);
    const auto wow64Directory = reinterpret_cast<Wow64DirectoryFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemWow64DirectoryA")));
    char folder[MAX_PATH];
    const UINT length = wow64Directory ? wow64Directory(folder, MAX_PATH) : 0;
    const String system = systemDir();
    const int n = system.Length();
    if (length - 1 < MAX_PATH - 1 && n > 0 && path.CharAt(n) == '\\' && path.Compare(system.CStr(), false, n) == 0)
        path.Splice(0, n, folder, static_cast<int>(length));
}

// The restart-time move (newName null: deletion) through MoveFileExA on the NT family; false
// when the caller must fall back to wininit.ini, which is allowed when fallback is set.
bool moveAtRestartNt(const String& path, const char* newName, DWORD flags, bool& fallback)
{
    fallback = true;
    if (!isNtFamily())
        return false;
    MoveFileExFunction function = moveFileEx();
    String from = path, to = newName;
    toRestartPath(from);
    toRestartPath(to);
    if (function && function(from.CStr(), newName ? to.CStr() : nullptr, flags))
        return true;
    fallback = hasWininitProcessor();
    return false;
}

bool pathExists(const String& path)
{
    return getAttributes(path.CStr()) != -1;
}

} // namespace

bool addWininitRename(const String& name, const String& value)
{
    String path = joinPath(windowsDir(), "wininit.ini");
    String text;
    int code = readWholeFile(path, text);
    if (code != 0 && pathExists(path))
        return false;
    if (!addRenameEntry(text, name.CStr(), value.CStr()))
        return false;
    return writeWholeFile(path, text);
}

bool DeleteFile(const String& path, unsigned options)
{
    if (!(options & kDeleteKeepReadOnly))
        setReadOnly(path.CStr(), false);
    if (!(options & kDeleteAtRestartOnly)) {
        if (DeleteFileA(path.CStr()))
            return true;
        if (!(options & kDeleteScheduleOnFailure))
            return false;
        setReadOnly(path.CStr(), false);
    }
    bool fallback = true;
    if (moveAtRestartNt(path, nullptr, kMoveExDelay, fallback))
        return true;
    if (!fallback)
        return false;
    return addWininitRename("NUL", shortPath(path));
}

bool MovePath(const String& source, const String& target, unsigned options)
{
    if (source.IsEmpty() || target.IsEmpty()) {
        setInvalidParameterError();
        return false;
    }
    if (!pathExists(source))
        return false;
    if (source.Equals(target))
        return true;
    if (source.Compare(target.CStr(), false) != 0) {
        bool exists = pathExists(target);
        if ((options & kMoveReplaceOnly) && !exists)
            return false;
        if ((options & kMoveNoReplace) && !(options & kMoveReplaceOnly) && exists)
            return false;
        if (exists)
            DeleteFile(target, 0);
    }
    if (options & kMoveCreateDir)
        createDirectoryPath(parentDirectory(target));
    if (!(options & kMoveAtRestart))
        return MoveFileA(source.CStr(), target.CStr()) != FALSE;
    bool fallback = true;
    if (moveAtRestartNt(source, target.CStr(), kMoveExReplaceCopyDelay, fallback))
        return true;
    if (!fallback)
        return false;
    return addWininitRename(shortPath(target), shortPath(source));
}

namespace {

typedef DWORD(WINAPI* VersionInfoSizeFunction)(LPCSTR, LPDWORD);
typedef BOOL(WINAPI* VersionInfoFunction)(LPCSTR, DWORD, DWORD, LPVOID);
typedef BOOL(WINAPI* VersionValueFunction)(LPCVOID, LPCSTR, LPVOID*, PUINT);

// version.dll's functions, from the system directory (it is not one of the libraries the
// system always takes from there, so it is not imported: a version.dll beside the installer
// would be loaded in its stead). Looked up once; null when they are not there.
struct VersionLibrary {
    VersionInfoSizeFunction size = nullptr;
    VersionInfoFunction info = nullptr;
    VersionValueFunction value = nullptr;
};

const VersionLibrary& versionLibrary()
{
    static VersionLibrary library;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const HMODULE module = loadSystemLibrary("version.dll");   // kept for the run
        library.size = systemFunction<VersionInfoSizeFunction>(module, "GetFileVersionInfoSizeA");
        library.info = systemFunction<VersionInfoFunction>(module, "GetFileVersionInfoA");
        library.value = systemFunction<VersionValueFunction>(module, "VerQueryValueA");
    }
    return library;
}

} // namespace

String fileVersionText(const String& path)
{
    const VersionLibrary& version = versionLibrary();
    if (!version.size || !version.info || !version.value)
        return String();
    DWORD handle = 0;
    DWORD size = version.size(path.CStr(), &handle);
    if (size == 0)
        return String();
    String block;
    if (!block.TrySetLength(static_cast<int>(size)))
        return String();
    if (!version.info(path.CStr(), 0, size, block.Data()))
        return String();
    char* value = nullptr;
    UINT length = 0;
    if (!version.value(block.Data(), "\\StringFileInfo\\040904E4\\FileVersion",
                       reinterpret_cast<void**>(&value), &length) ||
        !value || length == 0)
        return String();
    return String(value);
}
