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

namespace {

// Whether restrictLibrarySearch limited the search with SetDefaultDllDirectories.
bool searchRestricted = false;

} // namespace

HMODULE loadProductLibrary(const char* path)
{
    // The library's own folder, then the system directory (these flags need the restriction's
    // system support); without it, the search that starts in the library's folder.
    const DWORD kOwnFolderAndSystem = 0x00000100 | 0x00000800; // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR, _SYSTEM32
    return LoadLibraryExA(path, nullptr, searchRestricted ? kOwnFolderAndSystem : LOAD_WITH_ALTERED_SEARCH_PATH);
}

void restrictLibrarySearch()
{
    typedef BOOL(WINAPI * DefaultDirectoriesFunction)(DWORD);
    typedef BOOL(WINAPI * DllDirectoryFunction)(LPCSTR);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const DWORD kSearchSystem32 = 0x00000800;   // LOAD_LIBRARY_SEARCH_SYSTEM32
    if (DefaultDirectoriesFunction restrict =
            systemFunction<DefaultDirectoriesFunction>(kernel, "SetDefaultDllDirectories")) {
        if (restrict(kSearchSystem32)) {
            searchRestricted = true;
            return;
        }
    }
    if (DllDirectoryFunction setDirectory = systemFunction<DllDirectoryFunction>(kernel, "SetDllDirectoryA"))
        setDirectory("");
}

void loadCommonControls()
{
    const DWORD kSearchSystem32 = 0x00000800;   // LOAD_LIBRARY_SEARCH_SYSTEM32
    if (!searchRestricted)
        return;
    // Both kept for the whole run. msimg32 first: the common controls load it on first use,
    // by a lookup that Wine does not keep within the restriction; loaded, it is not looked up.
    loadSystemLibrary("msimg32.dll");
    LoadLibraryExA("comctl32.dll", nullptr, kSearchSystem32);
}
