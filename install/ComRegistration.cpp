/*
 * Registers COM servers and type libraries, one log line per path. Failures are only logged, and
 * the loop goes on to the next path. A ModuleHandle holds the server's library while its
 * registration function is called.
 */
#include "install/ComRegistration.h"

#include "platform/ModuleHandle.h"
#include "platform/SystemErrorText.h"
#include "platform/SystemLibrary.h"
#include "platform/TypeLibrary.h"
#include "platform/Win32.h"

namespace {

typedef HRESULT(STDAPICALLTYPE* RegisterServerFunction)();

// The log's ending of one COM server's line.
const char* registerComServer(const String& path)
{
    ModuleHandle library(loadProductLibrary(path.CStr()));
    if (!library.isLoaded())
        return "LoadLibrary() Failed\r\n";
    // The cast goes through void* to turn the looked-up address into the typed function pointer.
    const RegisterServerFunction registerServer = reinterpret_cast<RegisterServerFunction>(
        reinterpret_cast<void*>(library.function("DllRegisterServer")));
    if (!registerServer)
        return "GetProcAddress() Failed\r\n";
    // The HRESULT is ignored, so a server that refuses registration is still logged as OK.
    registerServer();
    return "OK\r\n";
}

} // namespace

void RegisterComServers(const Vector<String>& paths, InstallTexts& texts)
{
    for (int i = 0; i < paths.Count(); ++i) {
        texts.log.AppendFormat("Registering COM File \"%s\"...", paths[i].CStr());
        texts.log.Append(registerComServer(paths[i]));
    }
}

void RegisterTypeLibraries(const Vector<String>& paths, InstallTexts& texts)
{
    for (int i = 0; i < paths.Count(); ++i) {
        texts.log.AppendFormat("Registering Type Library \"%s\"...", paths[i].CStr());
        const HRESULT result = registerTypeLibrary(paths[i]);
        if (SUCCEEDED(result)) {
            texts.log.Append("OK\r\n");
            continue;
        }
        texts.log.Append("FAILED\r\n");
        // comResultCode turns the HRESULT into the code whose system text is appended.
        texts.log.Append(systemErrorText(comResultCode(result)));
        if (!texts.log.EndsWithLineBreak())
            texts.log.Append("\r\n");
    }
}
