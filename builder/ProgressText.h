#pragma once
// ProgressText: the line `quiv build` shows on a terminal while it compresses.

#include <cstdint>
#include <string>

// "compressing 312.4 MB: 42 %, 1:05 left" for done of total bytes after elapsedSeconds; the
// time left is the elapsed time scaled to what remains, shown once a second has passed and at
// least 1 % is done ("42 %" alone before), as m:ss, or h:mm:ss from an hour on.
std::string compressionProgressText(uint64_t done, uint64_t total, double elapsedSeconds);
