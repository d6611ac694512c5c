/*
 * Orders directories longest path first, so a subdirectory comes before its parent, and climbs
 * upward from each one, letting the DirectoryRemoval decide which directory goes.
 */
#include "uninstall/portable/DirectoryClimb.h"

#include "platform/portable/PathText.h"

void sortLongestFirst(Vector<String>& paths)
{
    // Insertion sort: a stable order in little code; the lists are short.
    for (int i = 1; i < paths.Count(); ++i) {
        int j = i;
        // The strict < stops j at an equal length, so lengths [3, 5a, 5b] become [5a, 5b, 3].
        while (j > 0 && paths[j - 1].Length() < paths[i].Length())
            --j;
        paths.Move(i, j);
    }
}

int climbRemoving(const String& dir, const String& stopAt, int maxCount, DirectoryRemoval& removal)
{
    String current(dir);
    int removed = 0;
    while (removed < maxCount && (stopAt.IsEmpty() || !sameDirectory(current, stopAt))) {
        if (!removal.removeDirectory(current))
            break;
        ++removed;
        String parent = parentDirectory(current);
        // A root's parent is empty or the root itself, which ends the climb.
        if (parent.IsEmpty() || sameDirectory(parent, current))
            break;
        current = static_cast<String&&>(parent);
    }
    return removed;
}
