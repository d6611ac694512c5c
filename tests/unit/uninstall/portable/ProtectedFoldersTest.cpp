/*
 * Tests the folders an uninstall must keep: collectSpecialFolders gathers the values of the system
 * and user folder variables from a PathVariableSource, splitting the device directory's list at
 * semicolons and trimming it, and leaves out the drive, installation and installer variables.
 * treeHoldsProtectedFolder says whether a tree is one of those folders or holds one, or is a drive
 * or share root.
 */
#include "uninstall/portable/ProtectedFolders.h"

#include "install/portable/PathVariableSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every variable's value is "C:\V<number>"; the device directory is a list.
class NumberedFolders : public PathVariableSource {
public:
    // Each value carries its variable's number, so the list shows which variables were read.
    String value(int variable) override
    {
        // A list with an empty part and blanks around the second folder.
        if (variable == kVarDeviceDir)
            return "C:\\Inf;; C:\\Drivers ";
        if (variable == kVarMediaDir)
            return "";
        String text;
        text.Format("C:\\V%d", variable);
        return text;
    }
};

} // namespace

TEST(ProtectedFolders, SpecialFoldersLeaveOutTheProductsOwnAndTheDrives)
{
    NumberedFolders source;
    Vector<String> folders;
    collectSpecialFolders(source, folders);
    std::string listed;
    for (const String& f : folders)
        listed += std::string(f.CStr()) + " ";
    for (int v : {kVarCommonDir, kVarProgramsDir, kVarSystemDir, kVarFontDir, kVarDesktopDir, kVarDocumentDir,
                  kVarDocumentAllDir, kVarSMProgramsDir, kVarStartupAllDir, kVarTemp, kVarWinDir})
        EXPECT_NE(std::string::npos, listed.find("C:\\V" + std::to_string(v) + " ")) << v;
    for (int v : {kVarBootDrive, kVarInstallDir, kVarInstallDrive, kVarSharedDir, kVarInstallerDir,
                  kVarInstallerDrive, kVarInstallerFilename, kVarInstallerFilepath, kVarMediaDir})
        EXPECT_EQ(std::string::npos, listed.find("C:\\V" + std::to_string(v) + " ")) << v;
    // The device list yields two trimmed folders and the empty part is gone.
    EXPECT_NE(std::string::npos, listed.find("C:\\Inf C:\\Drivers ")) << listed;
}

TEST(ProtectedFolders, TreesThatHoldAFolderOrAreARoot)
{
    Vector<String> folders;
    for (const char* f : {"C:\\Program Files", "C:\\Users\\Ann\\Documents\\", "C:\\windows"})
        folders.Append(f);
    const struct {
        const char* tree;
        bool protectedTree;
    } cases[] = {
        {"C:\\Program Files\\App", false},
        {"c:\\program files\\", true},        // the folder itself, any case, trailing backslash
        {"C:\\Users\\Ann\\Documents", true},
        {"C:\\Users\\Ann", true},             // holds Documents
        {"C:\\Users\\Ann\\Doc", false},       // a prefix of the name is not a parent
        {"C:\\Users\\Ann\\Documents\\App", false},
        {"C:\\WINDOWS", true},
        {"C:\\", true},
        {"D:", true},
        {"\\\\server\\share\\", true},
        {"\\\\server", true},
        {"\\\\server\\share\\App", false},
        {"", true},
    };
    // Matching ignores case and a trailing backslash; a tree counts when it equals a folder or is
    // its parent by whole names, and drive roots, server or share roots and the empty path always
    // count.
    for (const auto& c : cases)
        EXPECT_EQ(c.protectedTree, treeHoldsProtectedFolder(c.tree, folders)) << c.tree;
}
