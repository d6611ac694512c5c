#pragma once
// Fonts: a font written into the fonts folder is entered in the system's fonts key (its title
// naming its file) and loaded; the uninstaller takes both back.

#include "core/String.h"
#include "platform/Win32.h"

// The fonts key below HKEY_LOCAL_MACHINE on the Windows NT family and on the others (inline:
// one copy in the program).
inline constexpr char kNtFontsKeyPath[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
inline constexpr char kFontsKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";

// The running system's fonts key: kNtFontsKeyPath on the NT family, else kFontsKeyPath.
const char* fontsKeyPath();

// Registers the font file fileName (a name in the fonts folder, no directory): the value title
// = fileName (REG_SZ) under keyPath below root (HKEY_LOCAL_MACHINE and fontsKeyPath() for the
// installation; the key is created when missing), then AddFontResourceA(fileName). True when
// both succeeded; the second is tried either way. A font without a title is not entered.
bool RegisterFont(HKEY root, const char* keyPath, const String& title, const String& fileName);
