#pragma once
// FileDestinations: where a project's files go, checked before anything is built: names that
// Windows can hold, destinations that stay inside their folder, and no two files at one place.
// Names and destinations are UTF-8 here (as the project writes them), not in the code page.

#include "builder/FileDataWriter.h"

#include <map>
#include <string>

// Why Windows cannot hold name as the name of a file or folder, or "" when it can: an empty
// name, a character below 32 or one of \ / : * ? " < > |, a trailing dot or blank, or a
// reserved device name (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, also with the superscript
// digits 1-3, CONIN$, CONOUT$), alone or before an extension ("nul.txt"), letter case aside.
std::string windowsNameProblem(const std::string& name);

// The path below an extraction folder for a stored file: a folder for its destination kind
// (InstallDir, SharedDir, Fonts, System, or UninstallDir for files placed there), then its
// destination field with path variables turned into folder names, drive letters dropped and
// backslashes as separators; a destination ending in a backslash, or none, gets the name. A
// "." or ".." part is refused (std::runtime_error), so nothing lands outside the folder.
std::string extractPath(const std::string& name, unsigned kind, unsigned flags, const std::string& destination);

class FileDestinations {
public:
    // What is wrong with where file goes, or "": a part of its name or destination that
    // Windows cannot hold (path variables such as %InstallDir% and a leading drive such as
    // "C:" are not names), or a "." or ".." part, with which it would climb out of its folder.
    static std::string problem(const StoredFile& file);

    // The place file goes, as a user reads it: its kind's folder and path, "\"-separated
    // (InstallDir\docs\read.txt). Call only for a file without a problem.
    static std::string place(const StoredFile& file);

    // Notes that file, from the project's line, goes to its place. Returns the line of an
    // earlier file noted for the same place (letter case aside, as Windows compares: also the
    // accented, Greek and Cyrillic letters of the code pages), else 0.
    int add(const StoredFile& file, int line);

private:
    std::map<std::string, int> seen_;   // place in capitals -> line
};
