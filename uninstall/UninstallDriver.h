#pragma once
// The uninstall driver: undoes the installation of a product, found by its name.

#include "core/String.h"

// Uninstalls the product whose entry below the system's uninstall key (HKEY_LOCAL_MACHINE,
// "Software\Microsoft\Windows\CurrentVersion\Uninstall") is name: reads the entry and
// Uninstall.DAT, asks once (unless automatic), then removes what the installation made, under the progress window, and tells
// the user how it went. Fills InstallerState's productName, installDir, productFlags and the
// look of the background window from the entry. Returns true only when everything was
// removed (the entry and Uninstall.DAT are then gone and the uninstaller may remove itself);
// false after a refusal (no entry, an entry that cannot be read or has no location: nothing
// changed) or when something stayed (the entry and a Uninstall.DAT that lists the files left
// are kept for another attempt). A No to the question ends the process.
bool runUninstall(const String& name);
