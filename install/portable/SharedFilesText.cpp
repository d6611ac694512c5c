/*
 * Writes the quoted, ';'-separated SharedFiles entries and reads them back, taking off the markers
 * the entries end with.
 */
#include "install/portable/SharedFilesText.h"

namespace {

// Takes marker off the end of path; whether it was there.
bool takeMarker(String& path, char marker)
{
    if (!path.IsLast(marker))
        return false;
    path.Shrink(1);
    return true;
}

} // namespace

void appendSharedFileEntry(String& text, const String& entry)
{
    if (!text.IsEmpty())
        text.Append(';');
    text.Append('"');
    text.Append(entry);
    text.Append('"');
}

bool takeSharedFileEntry(String& text, SharedFileEntry& entry)
{
    if (text.CharAt(0) != '"')
        return false;
    entry.path = text.ExtractQuoted('"', 0);
    // ExtractQuoted has taken the quoted entry off text's front, so the separator now leads.
    if (text.CharAt(0) == ';')
        text.Delete(0, 1);
    // The order matters when an entry has two markers: "x ^" loses both, while "x^ " keeps "^" in
    // its path.
    entry.comServer = takeMarker(entry.path, kSharedComServerMarker);
    entry.leave = takeMarker(entry.path, kSharedLeaveMarker);
    entry.typeLibrary = takeMarker(entry.path, kSharedTypeLibraryMarker);
    return !entry.path.IsEmpty();
}
