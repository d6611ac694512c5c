#pragma once
// Removing the fonts an installation registered.

#include "core/String.h"
#include "platform/Win32.h"

// Takes the pairs of fontsText ("ProductFonts": a quoted font title, then a quoted file name,
// white space before each; a doubled quote inside stands for one) off its front until it does
// not begin with a quoted, non-empty token. For each pair, unless the user keeps the font
// (asked with message 56 and caption 57 when product flag bit 4 is set and the run is not
// automatic): the title's value goes from the fonts key (keyPath below root, created when
// missing; a missing value counts as gone), the font is unloaded (RemoveFontResourceA with the
// file name as stored) and join(fontDir, file name) is deleted. Failures are silent. True when
// at least one font was removed.
bool removeFonts(String& fontsText, HKEY root, const char* keyPath, const String& fontDir);
