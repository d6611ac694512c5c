#pragma once
// Paths for the system interfaces that take UTF-16 texts (shell links, type libraries).

#include "core/String.h"
#include "platform/Win32.h"

// path converted from the ANSI code page into wide, at most MAX_PATH characters with the
// closing NUL. False (wide empty) when it does not fit or does not convert; the last error
// then tells why.
bool toWidePath(const String& path, WCHAR (&wide)[MAX_PATH]);
