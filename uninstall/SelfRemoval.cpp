#include "uninstall/SelfRemoval.h"

#include "app/InstallerState.h"
#include "archive/portable/ProductSettings.h"
#include "install/FileOperations.h"
#include "platform/File.h"
#include "platform/ProcessPaths.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"
#include "uninstall/FolderGuard.h"
#include "uninstall/portable/SelfRemovalBatch.h"

namespace {

constexpr unsigned kNameAttempts = 100;

// Creates a batch file that did not exist before in the temporary directory (only this
// user can write there, and a file someone placed under the name first is never reused)
// and returns its path; empty when none could be made.
String createBatchFile(File& file)
{
    String path;
    for (unsigned n = 0; n < kNameAttempts; ++n) {
        path.Format("%s\\qsx%lx-%u.bat", tempDir().CStr(), static_cast<unsigned long>(GetCurrentProcessId()), n);
        const int code = file.Open(path.CStr(), kOpenCreateNew | kOpenNoRead | kOpenNoSharingRetry);
        if (code == kOpenOk)
            return path;
        if (code != kOpenExists)
            break;
    }
    return String();
}

// The program the batch deletes: this one when it is the product's uninstaller (it lies in the
// uninstaller directory). Started from elsewhere (an installer run with /u), this program is
// not the product's and stays: the product's uninstaller in that directory goes instead, by
// the name the entry gave it. Empty when there is none.
String uninstallerProgram(const String& uninstallDir)
{
    if (sameDirectory(selfDir(), uninstallDir))
        return selfPath();
    const String& name = productSettings().uninstallerFileName;
    return name.IsEmpty() ? String() : joinPath(uninstallDir, name);
}

} // namespace

int removeSelf()
{
    const String& installDir = installerState().installDir;
    const String& subdir = productSettings().uninstallSubdir;
    const String program = uninstallerProgram(joinPath(installDir, subdir));
    if (program.IsEmpty())
        return 1;
    File file;
    const String batchPath = createBatchFile(file);
    if (batchPath.IsEmpty())
        return 1;
    const String text = selfRemovalBatch(program, installDir, subdir, isProtectedFolder(installDir), batchPath);
    const bool written = file.Write(text.CStr(), text.Length());
    file.Close();
    if (!written) {
        DeleteFile(batchPath, 0);
        return 1;
    }

    String interpreter(comSpec());
    interpreter.Unquote();
    String command;
    command.Format("\"%s\" /c \"%s\"", interpreter.CStr(), batchPath.CStr());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_MINIMIZE;
    PROCESS_INFORMATION process = {};
    // The batch starts in the temporary directory, where it lies: a console whose current
    // directory were one of the directories it removes would keep that directory in use.
    if (!CreateProcessA(interpreter.CStr(), command.Data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        tempDir().CStr(), &startup, &process)) {
        DeleteFile(batchPath, 0);
        return 2;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
