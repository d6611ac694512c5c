#pragma once
// The "SharedFiles" text of the product's uninstall entry: every shared file of the
// installation, each in double quotes, separated by ";" without blanks:
//
//   "C:\Common\lib.dll";"C:\Windows\System32\sys.dll ";"C:\Windows\System32\com.dll^"
//
// An entry is the file's full path followed by at most one marker (the reader takes off up to
// three): "^" a COM server (unregistered when its last reference goes), " " count only (never
// unregistered or deleted), 0xA9 a type library (unregistered when its last reference goes).
// The installer writes it; the installer (reinstalling) and the uninstaller read it back.

#include "core/String.h"

// Byte that marks a type library in a shared-file entry.
constexpr char kSharedTypeLibraryMarker = static_cast<char>(0xA9);
constexpr char kSharedComServerMarker = '^';
constexpr char kSharedLeaveMarker = ' ';

// Appends entry (path and marker) to text: a ";" first when text is not empty, then the entry
// in double quotes.
void appendSharedFileEntry(String& text, const String& entry);

// One entry read back: the path without markers and the markers found.
struct SharedFileEntry {
    String path;
    bool comServer = false;   // "^"
    bool leave = false;       // " "
    bool typeLibrary = false; // 0xA9
};

// Takes the next entry off the front of text: the quoted entry (a doubled quote inside stands
// for one; an unclosed one runs to the end) and the one ";" after it are removed, then "^", " "
// and 0xA9 are taken off the entry's end in this order, each once when it is then the last
// byte. False when text does not begin with a double quote or the path left is empty: the
// list ends there (entry is then undefined; text has lost the empty entry, if any).
bool takeSharedFileEntry(String& text, SharedFileEntry& entry);
