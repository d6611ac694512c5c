#pragma once
// Removing the directories an installation created: each one together with every parent it
// leaves empty, up to a directory that stays.

#include "core/String.h"
#include "core/Vector.h"

// Removes one directory for the climb.
class DirectoryRemoval {
public:
    virtual ~DirectoryRemoval() {}
    // Removes the directory path when it is empty; true when it went.
    virtual bool removeDirectory(const String& path) = 0;
};

// Sorts paths by length, longest first; paths of equal length keep their order.
void sortLongestFirst(Vector<String>& paths);

// Starting with dir, repeats: stop when the directory is stopAt (compared as sameDirectory
// compares; an empty stopAt is never reached) or after maxCount directories; remove it, and
// stop when that fails or it has no parent; go on with its parent. Returns the number removed.
int climbRemoving(const String& dir, const String& stopAt, int maxCount, DirectoryRemoval& removal);
