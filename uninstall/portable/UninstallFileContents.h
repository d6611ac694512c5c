#pragma once
// UninstallFileContents: what the uninstaller reads from Uninstall.DAT (its writer is
// install/portable/UninstallFileText.h): the items to remove, the message texts it shows and
// the file associations to undo.

#include "core/String.h"
#include "core/Vector.h"
#include "install/portable/InstallTexts.h"

// One line of the item list: a file ("C:\App\a.txt"), a directory the installation created
// ("~C:\App\Data") or a key below HKEY_CLASSES_ROOT ("!Key").
struct UninstallItem {
    UninstallEntryKind kind = UninstallEntryKind::File;
    String path; // without its "~" or "!"
};

// One file association the installation made or changed: extension -> file type -> verb.
struct RecordedAssociation {
    String extension; // a key below HKEY_CLASSES_ROOT, such as .txt
    String fileType;  // the file-type key below HKEY_CLASSES_ROOT
    String verb;      // a key below <fileType>\shell
};

// One numbered message text (1..1000).
struct UninstallMessage {
    int number = 0;
    String text;
};

// The limits of the message passes and of the association lines examined.
constexpr int kUninstallMessagePasses = 500;
constexpr int kUninstallAssociationLines = 500;

struct UninstallFileContents {
    Vector<UninstallItem> items;            // in file order; empty lines, and "~" or "!" alone, left out
    Vector<UninstallMessage> messages;      // in file order; a later one may repeat a number
    Vector<RecordedAssociation> associations; // in file order, no field blank

    // The highest message number; 0 when there are none.
    int highestMessage() const;
};

// Reads the text of Uninstall.DAT. Lines end in CR LF, LF CR, CR or LF. The sections are found
// without regard to letter case:
// - everything before the first "[Strings]" is the item list (the whole text without one; it
//   then has no messages and no associations);
// - from behind "[Strings]" up to the first "[Associations]" after it, the messages, read in
//   at most kUninstallMessagePasses passes of one line each: a line "~N" with N from 1 to 1000
//   takes the lines after it up to the next line that begins with "~" (or the section's end),
//   joined with their own line ends, trailing spaces, CR, LF and tabs cut; any other line is
//   dropped (the text lines of a dropped "~" line one per pass);
// - behind "[Associations]", one "extension~!~fileType~!~verb" record per line, of at most
//   kUninstallAssociationLines lines (empty ones counted); a missing "~!~" leaves the fields
//   after it empty, and a record with a blank field is dropped.
UninstallFileContents readUninstallFile(const String& text);
