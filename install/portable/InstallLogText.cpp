/*
 * Composes Install.LOG's text from InstallLogFacts, decides whether the file is written, and
 * builds the command that opens it in Notepad.
 */
#include "install/portable/InstallLogText.h"

#include "archive/format/SettingsLayout.h"  // kInstallerVersion (ArchiveFormat.h) and the flags
#include "core/DateAndTime.h"
#include "platform/portable/PathText.h"

namespace {

bool isBlank(const String& text)
{
    // Also true for an empty text: only blanks, CR, LF and tabs are looked past.
    return text.FindNotOf(" \r\n\t") < 0;
}

} // namespace

String installLogText(const InstallLogFacts& facts)
{
    String text;
    text.Format("\r\nInstallation log for: %s\r\n", facts.productName.CStr());
    text.AppendFormat("Install date: %s\r\n", DateAndTime::Now().LogText().CStr());
    // The install type line appears only with uninstall support; otherwise reinstall is ignored.
    if (facts.uninstallSupport)
        text.AppendFormat("Install type: %s\r\n", facts.reinstall ? "Reinstall" : "New");
    text.AppendFormat("Install location: %s\r\n", facts.installDir.CStr());
    text.AppendFormat("Installer version: %.1f\r\n", kInstallerVersion);
    if (!isBlank(facts.productVersion))
        text.AppendFormat("Product version: %s\r\n", facts.productVersion.CStr());
    text.Append("\r\n");
    // A log holding only white space is dropped together with its closing break.
    if (!isBlank(facts.log)) {
        text.Append(facts.log);
        text.Append("\r\n");
    }
    // The errors are appended as they stand, so without any the text ends at the blank line after
    // the heading.
    text.Append(facts.errors);
    return text;
}

bool installLogWanted(uint64_t productFlags, const String& errors)
{
    return hasProductFlag(productFlags, kFlagAlwaysWriteLog) || !errors.IsEmpty();
}

String logViewerCommand(const String& windowsDir, const String& logPath)
{
    String command("\"");
    command.Append(joinPath(windowsDir, String("notepad.exe")));
    command.Append("\" \"");
    command.Append(logPath);
    command.Append("\"");
    return command;
}
