#pragma once
// The installation's second half: from the confirmed installation directory to the placed
// files, under the progress window.

#include "app/InstallationRun.h"

// Runs the pre-installation batch, opens the progress window (the owner of every box from now
// on), gathers the file-data block, creates the uninstaller directory, carries out the
// deletion list, places the stored files, raises the shared-file counts (product flag bit 2),
// registers the COM servers and type libraries and makes the shortcuts; run.texts,
// run.extraction and run.sharedFiles then hold what the later steps write and show. Every
// archive fault ends the run there; a block that does not decode first takes back what the
// run made (run.journal).
void runInstallationActions(InstallationRun& run);

// The end of the installation: the uninstaller background, the product's registry keys, the
// file associations, the PATH line (flag bit 12), the uninstaller program and the uninstall
// registry entry, status text 36 at 100 %, Uninstall.DAT, the post-installation batch, then
// Finish (which refreshes the desktop first). Ends through the exit path.
[[noreturn]] void finishInstallation(InstallationRun& run);
