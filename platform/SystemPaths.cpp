// Paths the system gives.
#include "platform/SystemPaths.h"

#include "platform/ProcessPaths.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"

namespace {

// Buffer size for ExpandEnvironmentStringsA; an expansion that needs more makes expandEnvironment
// fail.
constexpr DWORD kEnvironmentBufferSize = 32000;

bool isNtFamily()
{
    OSVERSIONINFOA version;
    ZeroMemory(&version, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

} // namespace

String shortPath(const String& path)
{
    // The buffer is twice the path's length, at least MAX_PATH, and is never retried: a short form
    // that does not fit gives path back unchanged.
    DWORD size = static_cast<DWORD>(path.Length()) * 2;
    if (size < MAX_PATH)
        size = MAX_PATH;
    String result;
    result.SetLength(static_cast<int>(size));
    DWORD n = GetShortPathNameA(path.CStr(), result.Data(), size);
    if (n == 0 || n >= size)
        return path;
    result.SetLength(static_cast<int>(n));
    return result;
}

String fullPath(const String& path)
{
    char full[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path.CStr(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return String();
    char longer[MAX_PATH * 2];
    const DWORD m = GetLongPathNameA(full, longer, sizeof longer);
    // GetLongPathNameA fails for a path that does not exist; the GetFullPathNameA form is kept in
    // that case.
    String result = (m > 0 && m < sizeof longer) ? String(longer, static_cast<int>(m)) : String(full, static_cast<int>(n));
    // Example: "C:\Dir\" becomes "C:\Dir", and the root "C:\" becomes "C:".
    result.TrimTrailing('\\');
    return result;
}

bool expandEnvironment(String& text)
{
    String expanded;
    expanded.SetLength(static_cast<int>(kEnvironmentBufferSize));
    DWORD n = ExpandEnvironmentStringsA(text.CStr(), expanded.Data(), kEnvironmentBufferSize);
    // A value of n above the buffer size is the size the expansion needs; text changes only on the
    // success path, by the move below.
    if (n == 0 || n > kEnvironmentBufferSize)
        return false;
    expanded.SetLength(static_cast<int>(n) - 1); // n counts the terminating NUL
    text = static_cast<String&&>(expanded);
    return true;
}

String systemDir()
{
    char buffer[MAX_PATH];
    UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return String(buffer, static_cast<int>(n));
    // initPlatformPaths is called before windowsDir is read, as it is before tempDir and selfDir
    // further down.
    initPlatformPaths();
    return joinPath(windowsDir(), isNtFamily() ? "System32" : "System");
}

String tempFileName(const String& dir)
{
    initPlatformPaths();
    char buffer[MAX_PATH];
    const String& where = dir.IsEmpty() ? tempDir() : dir;
    // With 0 as the unique number, GetTempFileNameA creates the file itself, so every successful
    // call leaves a new empty file behind.
    if (!GetTempFileNameA(where.CStr(), "QVT", 0, buffer))
        return String();
    return String(buffer);
}

String currentDirectory()
{
    // The first call gives the size including the closing NUL, the second the length without it. A
    // longer directory set between the two calls makes n >= size and gives an empty result.
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size == 0)
        return String();
    String dir;
    dir.SetLength(static_cast<int>(size));
    DWORD n = GetCurrentDirectoryA(size, dir.Data());
    if (n == 0 || n >= size)
        return String();
    dir.SetLength(static_cast<int>(n));
    return dir;
}

String selfDirJoin(const String& name)
{
    initPlatformPaths();
    return joinPath(selfDir(), name);
}
