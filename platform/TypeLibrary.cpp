/*
 * Loads, registers and unregisters type libraries through oleaut32 functions found by name.
 * oleAutomationLibrary loads oleaut32 once and keeps it. loadTypeLibrary converts the path and
 * calls LoadTypeLib. The register and unregister functions build on loadTypeLibrary and then look
 * up their own function. Failures that happen before any library function runs are reported as
 * HRESULTs made from the last error.
 */
#include "platform/TypeLibrary.h"

#include "platform/SystemLibrary.h"
#include "platform/WidePath.h"

namespace {

typedef HRESULT(WINAPI* LoadTypeLibFunction)(LPCOLESTR, ITypeLib**);
typedef HRESULT(WINAPI* RegisterTypeLibFunction)(ITypeLib*, LPCOLESTR, LPCOLESTR);
typedef HRESULT(WINAPI* UnRegisterTypeLibFunction)(REFGUID, WORD, WORD, LCID, SYSKIND);

// The failure of a call that never reached the library function.
HRESULT lastErrorResult()
{
    const DWORD code = GetLastError();
    // A zero last error still gives E_FAIL, so a call that never ran is never reported as success.
    return code ? HRESULT_FROM_WIN32(code) : E_FAIL;
}

} // namespace

HMODULE oleAutomationLibrary()
{
    // tried stays set after a failed load too, so later calls return null without trying again.
    static bool tried = false;
    static HMODULE library = nullptr;  // kept until the program ends
    if (!tried) {
        tried = true;
        library = loadSystemLibrary("oleaut32.dll");
    }
    return library;
}

HRESULT loadTypeLibrary(const String& path, ComPointer<ITypeLib>& library)
{
    // Emptied first, so library is empty on every failure path below.
    library.reset();
    WCHAR wide[MAX_PATH];
    if (!toWidePath(path, wide))
        return lastErrorResult();
    const LoadTypeLibFunction load = systemFunction<LoadTypeLibFunction>(oleAutomationLibrary(), "LoadTypeLib");
    if (!load)
        return lastErrorResult();
    return load(wide, reinterpret_cast<ITypeLib**>(library.receive()));
}

HRESULT registerTypeLibrary(const String& path)
{
    ComPointer<ITypeLib> library;
    HRESULT result = loadTypeLibrary(path, library);
    if (FAILED(result))
        return result;
    const RegisterTypeLibFunction registerLibrary =
        systemFunction<RegisterTypeLibFunction>(oleAutomationLibrary(), "RegisterTypeLib");
    if (!registerLibrary)
        return lastErrorResult();
    WCHAR wide[MAX_PATH];
    // Left unchecked because loadTypeLibrary already converted the same path.
    toWidePath(path, wide);
    return registerLibrary(library.get(), wide, nullptr);
}

HRESULT unregisterTypeLibrary(const String& path)
{
    ComPointer<ITypeLib> library;
    HRESULT result = loadTypeLibrary(path, library);
    if (FAILED(result))
        return result;
    const UnRegisterTypeLibFunction unregisterLibrary =
        systemFunction<UnRegisterTypeLibFunction>(oleAutomationLibrary(), "UnRegisterTypeLib");
    if (!unregisterLibrary)
        return lastErrorResult();
    TLIBATTR* attributes = nullptr;
    result = library->GetLibAttr(&attributes);
    if (FAILED(result))
        return result;
    result = unregisterLibrary(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                               attributes->lcid, attributes->syskind);
    // The call reads the attributes, so they are released only after it.
    library->ReleaseTLibAttr(attributes);
    return result;
}
