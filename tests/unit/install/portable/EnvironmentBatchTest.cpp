/*
 * Tests that environmentBatchText writes "@echo off", then SET lines for the install directory and
 * its drive when a directory is given, then SET lines for the path variables in a fixed order,
 * then the batch text. A fake PathVariableSource gives predictable values, so the whole expected
 * SET block can be written out as one constant. The tests also cover turning line breaks into CRLF
 * and dropping pause lines on request.
 */
#include "install/portable/EnvironmentBatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each variable's value is its name without the percent signs, lower-cased where that shows
// which one was asked; the installer's drive is a bare letter, as the variable gives it.
class NamedValues : public PathVariableSource {
public:
    String value(int variable) override
    {
        // The fake returns a bare letter, and the expected "SET InstallerDrive=E:" shows that the
        // code adds the colon.
        if (variable == kVarInstallerDrive)
            return String(installerDrive);
        if (variable == kVarBootDrive)
            return String("C:");
        // For SharedDir this yields "v-SharedDir", which is the value kSetLines expects.
        String name(pathVariableName(variable));
        name.RemoveChar('%');
        return String("v-") + name;
    }
    const char* installerDrive = "E";
};

// The default argument is the standard fake, whose installer drive is "E".
std::string batch(const char* directory, const char* text, bool removePause, NamedValues values = NamedValues())
{
    return environmentBatchText(directory, text, removePause, values).CStr();
}

const char kSetLines[] = "SET SharedDir=v-SharedDir\r\n"
                         "SET InstallerFilepath=v-InstallerFilepath\r\n"
                         "SET InstallerDir=v-InstallerDir\r\n"
                         "SET InstallerFilename=v-InstallerFilename\r\n"
                         "SET InstallerDrive=E:\r\n"
                         "SET SystemDir=v-SystemDir\r\n"
                         "SET DeviceDir=v-DeviceDir\r\n"
                         "SET MediaDir=v-MediaDir\r\n"
                         "SET FavoritesDir=v-FavoritesDir\r\n"
                         "SET FavoritesAllDir=v-FavoritesAllDir\r\n"
                         "SET FontDir=v-FontDir\r\n"
                         "SET DesktopDir=v-DesktopDir\r\n"
                         "SET DesktopAllDir=v-DesktopAllDir\r\n"
                         "SET DocumentDir=v-DocumentDir\r\n"
                         "SET DocumentAllDir=v-DocumentAllDir\r\n"
                         "SET ProgramsDir=v-ProgramsDir\r\n"
                         "SET StartMenuDir=v-StartMenuDir\r\n"
                         "SET StartMenuAllDir=v-StartMenuAllDir\r\n"
                         "SET SMProgramsDir=v-SMProgramsDir\r\n"
                         "SET SMProgramsAllDir=v-SMProgramsAllDir\r\n"
                         "SET StartupDir=v-StartupDir\r\n"
                         "SET StartupAllDir=v-StartupAllDir\r\n"
                         "SET BootDrive=C:\r\n"
                         "SET CommonDir=v-CommonDir\r\n";

} // namespace

TEST(EnvironmentBatch, SetLinesInTheirOrderThenTheBatch)
{
    EXPECT_EQ(std::string("@echo off\r\nSET InstallDir=d:\\Apps\\Demo\r\nSET InstallDrive=D:\r\n") + kSetLines +
                  "copy a b\r\n",
              batch("d:\\Apps\\Demo", "copy a b\r\n", false));
    // Without a directory the batch learns neither; a network directory has no drive.
    EXPECT_EQ(std::string("@echo off\r\n") + kSetLines + "dir", batch("", "dir", false));
    // A UNC path has no drive letter, so InstallDrive is left empty; find() returning 0 checks
    // only this prefix.
    EXPECT_EQ(0u, batch("\\\\server\\share", "", false).find("@echo off\r\nSET InstallDir=\\\\server\\share\r\n"
                                                            "SET InstallDrive=\r\nSET SharedDir="));
    NamedValues network;
    network.installerDrive = "";
    // With an empty letter, no colon is added either.
    EXPECT_NE(std::string::npos, batch("", "", false, network).find("\r\nSET InstallerDrive=\r\n"));
}

TEST(EnvironmentBatch, PauseLinesGoOnlyWhenAskedAndLineBreaksBecomeCrLf)
{
    const std::string head = std::string("@echo off\r\n") + kSetLines;
    // With removePause, the whole line goes, leading spaces included.
    EXPECT_EQ(head, batch("", "  pause\n", true));
    EXPECT_EQ(head + "  pause\r\n", batch("", "  pause\n", false));
    // "\n", "\n\r" and "\r\n" each become a single CRLF.
    EXPECT_EQ(head + "echo a\r\necho b\r\necho c\r\n", batch("", "echo a\necho b\n\recho c\r\n", false));
    // "@PAUSE" is removed too, and the unterminated last line gains a CRLF.
    EXPECT_EQ(head + "echo a\r\necho c\r\n", batch("", "echo a\n@PAUSE\necho c", true));
}
