#pragma once
// The installation directory on the PATH of the boot drive's autoexec.bat.

#include "core/String.h"

// Adds (add) the line "PATH=%PATH%;<short installation directory>" at the end of
// "<boot drive>:\autoexec.bat", creating the file when it is missing and writing nothing when
// the line is there already; or removes that line (the file must exist). Returns the message
// for the error text when the file cannot be opened, read or written; empty otherwise.
String ChangeAutoexecPath(bool add);
// The same for the file path and the directory (a test's).
String ChangeAutoexecPath(bool add, const String& path, const String& directory);
