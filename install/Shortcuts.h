#pragma once
// Shell shortcuts (.LNK files): those the placed files asked for (desktop, a folder on the
// desktop, the product's start menu folder, the start-up folder) and the uninstaller's, for
// the current user or for all users by the settings' shortcut mode; and the desktop refresh at
// the end of the installation.

#include "core/String.h"
#include "core/Vector.h"
#include "install/portable/ExtractionResults.h"
#include "install/portable/InstallTexts.h"

#include <cstdint>

// What the shortcut step needs besides the records.
struct ShortcutSetup {
    String desktopDir;           // the desktop of the shortcut mode (all users' or the user's)
    String programsDir;          // the start menu's programs folder of that mode
    String startupDir;           // the start-up folder of that mode
    String desktopFolderName;    // a folder on the desktop for the desktop shortcuts; empty: none
    String startMenuFolder;      // the product's folder below programsDir (may be empty)
    String installDir;           // the working directory of the files' shortcuts
    String uninstallerDir;       // base of the records' icons; place of bit 38's shortcut
    String uninstallerPath;
    String uninstallerArguments; // "/u:\"" key name "\""
    String uninstallerTitle;     // language text 33
    String titleFormat;          // language text 38: title of a record without one (%s: file name)
    String writeFailedText;      // language text 31: opens the error text of a failed shortcut
    uint64_t productFlags = 0;   // bits 1, 2, 20, 33 and 38
    void (*expand)(String& text) = nullptr; // path variables of the records' arguments
};

// The setup of this installation: the folders of the settings' shortcut mode (1: all users),
// the desktop folder name, the product's start menu folder, installDir, the uninstaller's
// directory, path and arguments, language texts 31, 33 and 38, the product flags and the
// process's path variables.
ShortcutSetup installationShortcutSetup();

// Creates a shell link to target at linkPath: icon with index 0 (empty: the target's own),
// arguments and working directory when not empty. ".LNK" is appended when linkPath holds
// no ".LNK" in any letter case, and the link's directory is created with all missing parents.
// linkPath receives the link's path as saved (also on failure). True when saved; otherwise
// false with the reason as the thread's last error (a COM failure as its HRESULT).
bool CreateShortcut(String& linkPath, const String& target, const String& arguments,
                    const String& workingDirectory, const String& icon);

// Makes the shortcuts of records in order (with product flags 2 and 33 the uninstaller's
// desktop shortcut after them), each with the installation directory as working directory:
// desktop (in the desktop folder, made and entered in the uninstall list as a directory at
// the first desktop record, when one is named), start menu (below the product's folder) and
// start-up. Then, with product flag 2, the uninstaller's shortcuts in the product's start menu
// folder (flag 1) and in its own directory (flag 38). A shortcut made enters the uninstall
// list unless its record leaves it at uninstall, and, with product flag 20, the install log;
// one that fails adds "<text 31> <link>\r\n<the system's text>\r\n" to texts.errors. Moves
// the progress bar to 95 % at the end. Returns whether a desktop shortcut was attempted.
bool CreateShortcuts(const Vector<ShortcutRecord>& records, const ShortcutSetup& setup, InstallTexts& texts);

// When desktopShortcutAttempted: tells the shell that the desktop folder of the settings'
// shortcut mode changed (SHChangeNotify, update directory); nothing when shell32 lacks the
// function or the folder is empty.
void refreshDesktop(bool desktopShortcutAttempted);
