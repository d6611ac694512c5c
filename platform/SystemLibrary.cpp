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
