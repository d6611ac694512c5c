#pragma once
// The batch text that removes the uninstaller after it has ended.

#include "core/String.h"

// The lines, each ending in CR LF: ":Repeat", "del" and "if exist ... goto Repeat" with the
// quoted program path (the loop runs until the ended program's file can be deleted); "rd"
// of the quoted uninstaller directory join(installDir, uninstallSubdir) when uninstallSubdir
// is not empty; "rd" of the quoted installDir unless keepInstallDir; last, "del" of the
// quoted batchPath, the batch file itself. "rd" removes only empty directories.
String selfRemovalBatch(const String& programPath, const String& installDir, const String& uninstallSubdir,
                        bool keepInstallDir, const String& batchPath);

// The program of a command line such as the uninstall entry's UninstallString: the text inside
// its leading double quotes, else the text before its first " /"; the whole text without
// either.
String commandProgram(const String& command);
