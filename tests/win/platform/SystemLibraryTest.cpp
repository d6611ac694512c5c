#include "platform/SystemLibrary.h"

#include "core/String.h"
#include "platform/portable/PathText.h"

#include <gtest/gtest.h>

// A library beside the program (the planted fixture under a name no system library has) is
// found by its bare name until the search is restricted, and not after; system libraries are
// still found by name and through loadSystemLibrary. The restriction is undone at the end
// (the program's folder, the system directory) for the tests that follow.
TEST(SystemLibrary, RestrictedSearchLeavesTheProgramsFolderOut)
{
    char self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    const String dir = parentDirectory(String(self));
    const String planted = joinPath(dir, String("quivplantprobe.dll"));
    ASSERT_TRUE(CopyFileA(joinPath(dir, String("..\\fixtures\\planted.dll")).CStr(), planted.CStr(), FALSE))
        << "the planted fixture is built beside the tests";

    HMODULE before = LoadLibraryA("quivplantprobe.dll");
    EXPECT_NE(nullptr, before);
    if (before)
        FreeLibrary(before);

    restrictLibrarySearch();
    HMODULE after = LoadLibraryA("quivplantprobe.dll");
    EXPECT_EQ(nullptr, after) << "the program's folder is still searched";
    if (after)
        FreeLibrary(after);
    HMODULE byName = LoadLibraryA("version.dll");
    EXPECT_NE(nullptr, byName);
    HMODULE byPath = loadSystemLibrary("version.dll");
    EXPECT_NE(nullptr, byPath);
    EXPECT_NE(nullptr, systemFunction<FARPROC>(byPath, "GetFileVersionInfoA"));
    for (HMODULE m : {byName, byPath})
        if (m)
            FreeLibrary(m);

    typedef BOOL(WINAPI * DefaultDirectoriesFunction)(DWORD);
    if (DefaultDirectoriesFunction reset =
            systemFunction<DefaultDirectoriesFunction>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories"))
        reset(0x00001000);   // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
    DeleteFileA(planted.CStr());
}
