/*
 * Gathers the system and personal folders named by the path variables, then tells whether a tree
 * about to be deleted is a root or contains one of them; the comparison uses trimmed paths and a
 * prefix test that stops only at backslash boundaries.
 */
#include "uninstall/portable/ProtectedFolders.h"

#include "install/portable/PathVariableSource.h"

namespace {

bool isSpecialFolder(int variable)
{
    switch (variable) {
    case kVarBootDrive:
    case kVarInstallDir:
    case kVarInstallDrive:
    case kVarSharedDir:
    case kVarInstallerDir:
    case kVarInstallerDrive:
    case kVarInstallerFilename:
    case kVarInstallerFilepath:
        // These name the product's, the installer's or a drive's own places, which are not
        // guarded.
        return false;
    default:
        return true;
    }
}

// The path without its trailing backslashes.
String withoutTrailingBackslashes(const String& path)
{
    String text(path);
    text.TrimTrailing('\\');
    return text;
}

// "C:", a bare name or nothing; or "\\server" or "\\server\share".
bool isRoot(const String& path)
{
    // Covers the empty text, a single character and "C:", which is the trimmed form of "C:\".
    if (path.Length() <= 2)
        return true;
    if (!path.StartsWith("\\\\"))
        return false;
    const int server = path.FindChar('\\', 2);
    // \\server has no backslash after the server name and \\server\share has none after the share,
    // so both are roots; \\server\share\dir is not.
    return server < 0 || path.FindChar('\\', server + 1) < 0;
}

// Whether folder is dir or lies below it.
bool holds(const String& dir, const String& folder)
{
    const int n = dir.Length();
    // The boundary check keeps C:\App from holding C:\Apple; the prefix is compared without regard
    // to letter case.
    return folder.Length() >= n && (folder.Length() == n || folder.CharAt(n) == '\\') &&
           folder.Compare(dir.CStr(), false, n) == 0;
}

} // namespace

void collectSpecialFolders(PathVariableSource& source, Vector<String>& folders)
{
    for (int variable = 0; variable < kPathVariableCount; ++variable) {
        if (!isSpecialFolder(variable))
            continue;
        String value = source.value(variable);
        while (!value.IsEmpty()) {
            String folder;
            value.TakeUntil(folder, ';');
            folder.Trim();
            if (!folder.IsEmpty())
                folders.Append(folder);
        }
    }
}

bool treeHoldsProtectedFolder(const String& path, const Vector<String>& folders)
{
    const String tree = withoutTrailingBackslashes(path);
    if (isRoot(tree))
        return true;
    for (const String& folder : folders)
        if (holds(tree, withoutTrailingBackslashes(folder)))
            return true;
    return false;
}
