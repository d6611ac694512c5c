#pragma once
// The uninstaller's removal of its own program file and its emptied directories.

// Writes the self-removal batch (uninstall/portable/SelfRemovalBatch.h) for the running
// program, InstallerState::installDir (left alone when isProtectedFolder) and the
// recorded uninstall subdirectory (ProductSettings::uninstallSubdir) into a new file
// of a name no file had before in the user's temporary directory, and starts the command
// interpreter on it in a new, minimised console without waiting: the batch deletes the
// program as soon as this process has ended, then the directories, then itself. Returns 0
// when the interpreter was started, 1 when the batch file could not be written (nothing
// started), 2 when the interpreter could not be started (the batch file is deleted again).
// A program that does not lie in the uninstaller directory (an installer run with /u) is not
// the product's and stays: the batch deletes the product's uninstaller there instead
// (ProductSettings::uninstallerFileName; 1, nothing written, when that is empty).
int removeSelf();
