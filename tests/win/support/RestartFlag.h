#pragma once
// Product flag bit 14 of the run state: set by the installation when something awaits the
// restart. Tests that watch it clear it first.

#include "app/InstallerState.h"
#include "archive/format/SettingsLayout.h"

inline bool restartRequired()
{
    return installerState().productFlag(kFlagRestartRequired);
}

inline void clearRestartRequired()
{
    installerState().productFlags &= ~(uint64_t(1) << kFlagRestartRequired);
}
