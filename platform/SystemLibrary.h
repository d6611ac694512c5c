#pragma once
// Libraries the engine looks up at run time come from the system directory only: an
// installer is often started from a folder that others can write to (a downloads folder), and
// a library of the same name placed there must never be loaded in its stead.

#include "platform/Win32.h"

// Restricts, for the whole process, where libraries are looked up to the system directory
// (SetDefaultDllDirectories), so that a library the system itself loads later by a bare name
// is not taken from the program's folder either. Where the system lacks that (it is looked
// up at run time), the current directory at least is left out (SetDllDirectoryA with ""). Call
// first, before anything loads a library.
void restrictLibrarySearch();

// Loads the common controls (comctl32.dll) within the restriction of restrictLibrarySearch,
// so that the libraries they use come from the system directory too: the version 6 that the
// manifest names, from the system's side-by-side store, and msimg32 from the system directory
// before them. A load the system makes by itself (for a window class, or of a library the
// common controls load on first use) does not always keep to the restriction (Wine's does
// not), so these come first, right after restrictLibrarySearch. Nothing where the restriction
// is not available: the system then loads them when a window needs them.
void loadCommonControls();

// Loads the system library name (a bare file name such as "shell32.dll") from the system
// directory, by its full path. Null when it cannot be loaded; the last error then tells why.
// The caller owns the result (ModuleHandle, or kept for the whole run).
HMODULE loadSystemLibrary(const char* name);

// Loads a product's own library (a COM server) by its full path. The libraries it imports are
// looked up in its own folder first, then in the system directory (also after
// restrictLibrarySearch, which leaves every other folder out). Null when it cannot be loaded.
HMODULE loadProductLibrary(const char* path);

// The exported function name of module as a function pointer of type Function; null when the
// module is null or lacks it.
template <typename Function>
Function systemFunction(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}
