#pragma once
// The end of an installation run, after the post-installation batch.

#include "app/InstallationRun.h"

// Refreshes the desktop when a desktop shortcut was attempted; closes the progress window
// after the last step's minimum time; logs "Launch on exit: %s" with run.launchOnExit when given; gives the final report and writes Install.LOG
// (FinalReport); when product flag bit 14 (restart required) is set, restarts in automatic
// mode or asks the user (message 37, caption 20, Yes/No, owner the background window); runs
// the final batch (no pause with flag bit 25); removes the shared, uninstaller and installation
// directories when they are empty; then restarts Windows, or, when no error was reported,
// starts run.launchOnExit without waiting. Ends through the exit path.
[[noreturn]] void Finish(InstallationRun& run);
