/*
 * Sorts placed records into the shared-file, COM-server and type-library lists, and decides which
 * records make shortcuts.
 */
#include "install/portable/ExtractionResults.h"

#include "archive/format/FileRecord.h"

void ExtractionResults::addSharedFile(uint32_t kind, uint32_t flags, const String& destination)
{
    char marker = 0;
    switch (kind) {
    case kKindSharedDir:
        // A shared-directory file gets no marker unless its record leaves it at uninstall.
        break;
    case kKindSystemDir:
        marker = kSharedLeaveMarker;
        break;
    case kKindSystemComServer:
        comServers.Append(destination);
        marker = kSharedComServerMarker;
        break;
    case kKindSystemTypeLibrary:
        typeLibraries.Append(destination);
        marker = kSharedTypeLibraryMarker;
        break;
    default:
        return;
    }
    // The leave flag replaces the COM-server or type-library marker, but the file stays in those
    // lists.
    if (flags & kFileLeaveAtUninstall)
        marker = kSharedLeaveMarker;
    String entry = destination;
    if (marker)
        entry.Append(marker);
    sharedFiles.Append(entry);
}

bool makesShortcut(uint32_t kind, uint32_t flags)
{
    // A startup-kind file always makes a shortcut; an installation-directory file makes one only
    // with a shortcut flag.
    return kind == kKindInstallDirStartup ||
           (kind == kKindInstallDir && (flags & (kFileDesktopShortcut | kFileStartMenuShortcut)));
}
