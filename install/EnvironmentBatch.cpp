/*
 * Writes the product's batch text, with the path variables exported, into a file and runs it
 * through the command interpreter. The file is deleted either here or by the batch's own last
 * line.
 */
#include "install/EnvironmentBatch.h"

#include "app/InstallerState.h"
#include "archive/portable/ProductSettings.h"
#include "install/PathVariables.h"
#include "install/portable/EnvironmentBatch.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "platform/ProcessPaths.h"
#include "platform/Win32.h"
#include "platform/portable/PathText.h"

bool RunBatch(const String& directory, bool noPause, bool wait, const String& batchText)
{
    // A text of only spaces, tabs and line breaks has nothing to run, and no file is written.
    if (batchText.FindNotOf(" \r\n\t") < 0)
        return false;
    const String path = joinPath(directory, kBatchFileName);
    PathValues values = processPathValues(specialFolders(), productSettings().sharedPath);
    String text = environmentBatchText(directory, batchText, noPause || installerState().automaticMode, values);
    // Deleted at once, the file would be gone before the interpreter read it.
    if (!wait)
        text.AppendFormat("del \"%s\"\r\n", path.CStr());
    if (!WriteTextFile(path.CStr(), text))
        return false;
    String command;
    // /e:5000 asks the interpreter for 5000 bytes of environment space.
    command.Format("%s /e:%d /c \"%s\"", comSpec().CStr(), 5000, path.CStr());
    unsigned options = noPause ? static_cast<unsigned>(kRunHidden) : 0u;
    if (wait)
        options |= kRunWait | kRunPumpMessages;
    const bool started = runProcess(command, options, directory) != kRunNotStarted;
    // The batch's own del line removes the file only when the interpreter was started without
    // wait; in every other case it is deleted here.
    if (wait || !started)
        DeleteFileA(path.CStr());
    return started;
}
