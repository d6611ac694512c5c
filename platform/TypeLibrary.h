#pragma once
// Type libraries through oleaut32.dll, whose functions are looked up at run time: the library
// is loaded from the system directory on the first call and stays loaded until the program
// ends (when it cannot be loaded, every function counts as absent).

#include "core/String.h"
#include "platform/ComPointer.h"
#include "platform/Win32.h"

#include <oleauto.h>

// oleaut32.dll, loaded on the first call; null when it cannot be loaded. Look its functions
// up with systemFunction (platform/SystemLibrary.h).
HMODULE oleAutomationLibrary();

// "LoadTypeLib" of path (converted to UTF-16, at most 260 characters): its result, library
// then holding the loaded library. On failure library is empty and the result is the
// function's, or, when the path does not convert or oleaut32 lacks the function,
// HRESULT_FROM_WIN32 of the last error (E_FAIL when that is 0).
HRESULT loadTypeLibrary(const String& path, ComPointer<ITypeLib>& library);

// Registers the type library held by path: loadTypeLibrary, then "RegisterTypeLib" with the
// library, the path and no help directory; the library is released again. The first failing
// result, else that of RegisterTypeLib (S_OK or another success code).
HRESULT registerTypeLibrary(const String& path);

// Unregisters the type library held by path: loadTypeLibrary, then "UnRegisterTypeLib" with
// the library's identifier, version, locale and system kind; the library is released again.
// The first failing result, else that of UnRegisterTypeLib.
HRESULT unregisterTypeLibrary(const String& path);
