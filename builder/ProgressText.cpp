/*
 * Formats the compression progress line from bytes done, bytes total and elapsed seconds; a total
 * of 0 shows as 100 %.
 */
#include "builder/ProgressText.h"

#include <cstdio>

std::string compressionProgressText(uint64_t done, uint64_t total, double elapsedSeconds)
{
    char text[96];
    const double mb = double(total) / (1024.0 * 1024.0);
    const unsigned percent = total == 0 ? 100u : static_cast<unsigned>(done * 100 / total);
    int n = std::snprintf(text, sizeof text, "compressing %.1f MB: %u %%", mb, percent);
    if (elapsedSeconds >= 1.0 && total > 0 && done * 100 >= total && done < total) {
        // The time left scales the elapsed time by remaining over done and rounds it: 30 s for 40
        // of 100 bytes gives 30 × 60 / 40 = 45, shown as "0:45".
        const auto left = static_cast<unsigned long>(elapsedSeconds * double(total - done) / double(done) + 0.5);
        if (left >= 3600)
            std::snprintf(text + n, sizeof text - n, ", %lu:%02lu:%02lu left", left / 3600, left / 60 % 60, left % 60);
        else
            std::snprintf(text + n, sizeof text - n, ", %lu:%02lu left", left / 60, left % 60);
    }
    return text;
}
