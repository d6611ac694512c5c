#include "uninstall/SharedFileRelease.h"

#include "app/ErrorBox.h"
#include "app/InstallerState.h"
#include "app/MessageText.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "install/FileOperations.h"
#include "install/portable/SharedFilesText.h"
#include "platform/ModuleHandle.h"
#include "platform/RegistryKey.h"
#include "platform/SystemLibrary.h"
#include "platform/TypeLibrary.h"
#include "platform/WholeFile.h"

namespace {

enum : int { kMsgDeleteShared = 59, kMsgSharedCaption = 35 };

// Calls the COM server's own DllUnregisterServer, when it has one.
void unregisterComServer(const String& path)
{
    typedef HRESULT(STDAPICALLTYPE * UnregisterFunction)();
    // Loaded as the installation loaded it to register it (the libraries it imports come from
    // its own folder).
    ModuleHandle server(loadProductLibrary(path.CStr()));
    if (UnregisterFunction unregister =
            reinterpret_cast<UnregisterFunction>(reinterpret_cast<void*>(server.function("DllUnregisterServer"))))
        unregister();
}

// Whether the user keeps the unused file (asked only when the product asks for it).
bool userKeeps(const String& path)
{
    const InstallerState& state = installerState();
    return !state.automaticMode && state.productFlag(kFlagAskSharedRemoval) &&
           MessageBoxA(ownerWindow(), formatMessage(kMsgDeleteShared, "s", path.CStr()).CStr(),
                       message(kMsgSharedCaption).CStr(), MB_YESNO | MB_ICONQUESTION) != IDYES;
}

// Lowers the file's count; true when other products still use it.
bool stillUsed(RegistryKey& counts, const String& path)
{
    const int count = counts.getInt(path.CStr(), 0);
    if (count <= 0)
        return false;
    counts.setInt(path.CStr(), count - 1, RegistryKey::deleteIfEmpty);
    return count - 1 > 0;
}

} // namespace

bool releaseSharedFiles(String& sharedText, String& problems, HKEY root, const char* keyPath)
{
    RegistryKey counts;
    if (counts.open(root, keyPath) == RegistryKey::openFailed) {
        problems.Append(kSharedReleaseError);
        return false;
    }
    SharedFileEntry entry;
    while (takeSharedFileEntry(sharedText, entry)) {
        if (stillUsed(counts, entry.path) || entry.leave)
            continue;
        if (entry.comServer)
            unregisterComServer(entry.path);
        if (entry.typeLibrary)
            unregisterTypeLibrary(entry.path);
        if (fileExists(entry.path) && !userKeeps(entry.path))
            DeleteFile(entry.path, 0);
    }
    return true;
}
