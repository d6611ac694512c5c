/*
 * Adds or removes the installation directory's PATH line in an autoexec.bat. The portable helpers
 * autoexecAddition and removeAutoexecLine decide what the text becomes; this code only opens,
 * reads and rewrites the file. Removal opens only an existing file, so a missing file yields the
 * failure message instead of being created.
 */
#include "install/AutoexecPath.h"

#include "app/InstallerState.h"
#include "install/PathVariables.h"
#include "install/portable/AutoexecPath.h"
#include "install/portable/FolderLookup.h"
#include "platform/File.h"
#include "platform/SystemPaths.h"

namespace {

// The whole file from its start; false when it cannot be read.
bool readAll(File& file, String& text)
{
    const int size = file.Size();
    if (size < 0)
        return false;
    text.SetLength(size);
    // Seek(0) makes the read start at the file's beginning, wherever the position stands after
    // opening.
    return file.Seek(0) && file.ReadBlock(text.Data(), size);
}

bool addLine(File& file, const String& line)
{
    String text;
    if (!readAll(file, text))
        return false;
    const String addition = autoexecAddition(text, line);
    // Writes only at the end; an empty addition counts as success without touching the file.
    return addition.IsEmpty() || (file.SeekFromEnd(0) && file.WriteBlock(addition.Data(), addition.Length()));
}

bool removeLine(File& file, const String& line)
{
    String text;
    if (!readAll(file, text))
        return false;
    // A text without the line leaves the file untouched, and the call still succeeds.
    if (!removeAutoexecLine(text, line))
        return true;
    // The shorter text overwrites the start, and Truncate cuts the file after it so the old tail
    // does not remain.
    return file.Seek(0) && file.WriteBlock(text.Data(), text.Length()) && file.Truncate();
}

} // namespace

String ChangeAutoexecPath(bool add)
{
    String path;
    path.Format("%c:\\autoexec.bat", specialFolders().bootDrive());
    return ChangeAutoexecPath(add, path, installerState().installDir);
}

String ChangeAutoexecPath(bool add, const String& path, const String& directory)
{
    const String line = autoexecPathLine(shortPath(directory));
    File file;
    bool done = file.Open(path.CStr(), add ? kOpenAlways : kOpenExistingOnly) == kOpenOk;
    if (done)
        done = add ? addLine(file, line) : removeLine(file, line);
    // An empty string is success; any failure returns the message for the path, the direction and
    // the directory.
    return done ? String() : autoexecFailure(path, add, directory);
}
