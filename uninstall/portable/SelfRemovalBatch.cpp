/*
 * Builds the text of the batch that deletes the uninstaller after it has exited, and takes the
 * program path out of an uninstall command line.
 */
#include "uninstall/portable/SelfRemovalBatch.h"

#include "platform/portable/PathText.h"

String selfRemovalBatch(const String& programPath, const String& installDir, const String& uninstallSubdir,
                        bool keepInstallDir, const String& batchPath)
{
    String text;
    text.Format(":Repeat\r\ndel \"%s\"\r\nif exist \"%s\" goto Repeat\r\n", programPath.CStr(), programPath.CStr());
    if (!uninstallSubdir.IsEmpty())
        text.AppendFormat("rd \"%s\"\r\n", joinPath(installDir, uninstallSubdir).CStr());
    if (!keepInstallDir)
        text.AppendFormat("rd \"%s\"\r\n", installDir.CStr());
    text.AppendFormat("del \"%s\"\r\n", batchPath.CStr());
    return text;
}

String commandProgram(const String& command)
{
    String program;
    if (command.First() == '"') {
        const int close = command.FindChar('"', 1);
        // Takes close-1 bytes from index 1, which is the text between the quotes; without a
        // closing quote it takes everything after the opening one.
        command.Mid(program, 1, (close < 0 ? command.Length() : close) - 1);
        return program;
    }
    // An unquoted C:\App\U.exe /S gives C:\App\U.exe.
    const int switches = command.Find(" /");
    if (switches < 0)
        return command;
    command.Mid(program, 0, switches);
    return program;
}
