/*
 * Assembles the environment batch text: an echo-off line, then SET commands that copy the path
 * variables into the batch's environment, then the product's own batch text. Each value is read
 * from the PathVariableSource in kExported order.
 */
#include "install/portable/EnvironmentBatch.h"

#include "platform/portable/BatchText.h"

namespace {

// The variables exported after InstallDir and InstallDrive, in the file's order.
const unsigned char kExported[] = {
    kVarSharedDir,       kVarInstallerFilepath, kVarInstallerDir,     kVarInstallerFilename,
    kVarInstallerDrive,  kVarSystemDir,         kVarDeviceDir,        kVarMediaDir,
    kVarFavoritesDir,    kVarFavoritesAllDir,   kVarFontDir,          kVarDesktopDir,
    kVarDesktopAllDir,   kVarDocumentDir,       kVarDocumentAllDir,   kVarProgramsDir,
    kVarStartMenuDir,    kVarStartMenuAllDir,   kVarSMProgramsDir,    kVarSMProgramsAllDir,
    kVarStartupDir,      kVarStartupAllDir,     kVarBootDrive,        kVarCommonDir,
};

// "SET Name=value\r\n" for the variable "%Name%".
void appendSet(String& text, int variable, const String& value)
{
    String name(pathVariableName(variable));
    // pathVariableName gives the name between percent signs, and SET needs it bare.
    name.RemoveChar('%');
    text.AppendFormat("SET %s=%s\r\n", name.CStr(), value.CStr());
}

} // namespace

String environmentBatchText(const String& directory, const String& batchText, bool removePause,
                            PathVariableSource& values)
{
    String text("@echo off\r\n");
    // Without a directory, InstallDir and InstallDrive are left out rather than set empty.
    if (!directory.IsEmpty()) {
        appendSet(text, kVarInstallDir, directory);
        appendSet(text, kVarInstallDrive, driveWithColon(directory));
    }
    for (unsigned char variable : kExported) {
        String value = values.value(variable);
        // The variable gives the bare letter; the batch gets the letter and ':'.
        if (variable == kVarInstallerDrive && !value.IsEmpty())
            value.Append(':');
        appendSet(text, variable, value);
    }
    String own(batchText);
    // Only the copy is edited, so the caller's batch text keeps its PAUSE lines.
    if (removePause)
        removePauseLines(own);
    text.Append(own);
    // This runs last, so the SET lines, the product text and its lines all end up with CR LF
    // breaks.
    text.NormaliseLineBreaks();
    return text;
}
