#include "builder/ProgressText.h"

#include <gtest/gtest.h>

TEST(ProgressText, PercentThenTimeLeft)
{
    const uint64_t mb = 1024 * 1024;
    struct Case { uint64_t done, total; double elapsed; const char* text; };
    const Case cases[] = {
        {0, 300 * mb, 0.2, "compressing 300.0 MB: 0 %"},
        {150 * mb, 300 * mb, 0.5, "compressing 300.0 MB: 50 %"},          // too early to tell
        {1 * mb, 300 * mb, 2.0, "compressing 300.0 MB: 0 %"},             // below 1 %
        {150 * mb, 300 * mb, 65.0, "compressing 300.0 MB: 50 %, 1:05 left"},
        {30 * mb, 300 * mb, 400.0, "compressing 300.0 MB: 10 %, 1:00:00 left"},
        {300 * mb, 300 * mb, 90.0, "compressing 300.0 MB: 100 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compressionProgressText(c.done, c.total, c.elapsed), c.text) << c.done << " " << c.elapsed;
}
