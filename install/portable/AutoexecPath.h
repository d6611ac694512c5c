#pragma once
// The edits of the start-up batch file (autoexec.bat) that add a directory to the PATH and
// take it out again.

#include "core/String.h"

// "PATH=%PATH%;" + directory + "\r\n".
String autoexecPathLine(const String& directory);

// What to append to the file's text so that it holds line: empty when it holds it already
// (autoexecLineAt finds it); otherwise the line, after "\r\n" when the text does not end with
// a line feed.
String autoexecAddition(const String& text, const String& line);

// Removes the first occurrence of line from text (autoexecLineAt), its line break with it.
// True when something was removed.
bool removeAutoexecLine(String& text, const String& line);

// The position of the first occurrence of line (without regard to letter case) that begins a
// line of text and ends at a line break or at the end of the text; a line break at the end of
// line itself is disregarded, so a last line without one is found too. -1 when there is none.
// length receives the occurrence's length, its line break (CR LF, LF CR, CR or LF) included.
int autoexecLineAt(const String& text, const String& line, int& length);

// The error-text message when the file path could not be opened: "Unable to modify %s.  You
// will need to manually %s %s %s the PATH environment variable.\r\n\r\n" with the path, "add"
// or "remove", the directory and "to" or "from".
String autoexecFailure(const String& path, bool add, const String& directory);
