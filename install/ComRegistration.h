#pragma once
// Registering the installation's COM servers (their own "DllRegisterServer") and type
// libraries (through oleaut32). Every outcome goes to the install log only; nothing stops the
// installation.

#include "core/String.h"
#include "core/Vector.h"
#include "install/portable/InstallTexts.h"

// For each path in order: logs "Registering COM File \"<path>\"...", loads it by its full
// path (loadProductLibrary: the libraries it imports come from its own folder) and calls its "DllRegisterServer" (whose result is not examined), then ends the
// line with "OK", "LoadLibrary() Failed" or "GetProcAddress() Failed" and "\r\n". The library
// is freed again.
void RegisterComServers(const Vector<String>& paths, InstallTexts& texts);

// For each path in order: logs "Registering Type Library \"<path>\"...", registers the type
// library it holds (platform/TypeLibrary.h), and ends the line with "OK\r\n", or with
// "FAILED\r\n", the system's text for the failure and a line break unless that text ends in
// one.
void RegisterTypeLibraries(const Vector<String>& paths, InstallTexts& texts);
