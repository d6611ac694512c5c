/*
 * Converts ANSI-code-page paths into fixed-size wide buffers for UTF-16 system calls.
 */
#include "platform/WidePath.h"

bool toWidePath(const String& path, WCHAR (&wide)[MAX_PATH])
{
    if (MultiByteToWideChar(CP_ACP, 0, path.CStr(), -1, wide, MAX_PATH) > 0)
        return true;
    wide[0] = 0;
    return false;
}
