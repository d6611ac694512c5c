#include "platform/SystemLibrary.h"

#include "core/String.h"
#include "platform/portable/PathText.h"

HMODULE loadSystemLibrary(const char* name)
{
    char dir[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryA(dir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadLibraryA(joinPath(String(dir), String(name)).CStr());
}

void restrictLibrarySearch()
{
    typedef BOOL(WINAPI * DefaultDirectoriesFunction)(DWORD);
    typedef BOOL(WINAPI * DllDirectoryFunction)(LPCSTR);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const DWORD kSearchSystem32 = 0x00000800;   // LOAD_LIBRARY_SEARCH_SYSTEM32
    if (DefaultDirectoriesFunction restrict =
            systemFunction<DefaultDirectoriesFunction>(kernel, "SetDefaultDllDirectories")) {
        if (restrict(kSearchSystem32))
            return;
    }
    if (DllDirectoryFunction setDirectory = systemFunction<DllDirectoryFunction>(kernel, "SetDllDirectoryA"))
        setDirectory("");
}
