/*
 * Checks CodePage conversion between UTF-8 and single-byte Windows code pages. It covers round
 * trips, refusals that report a byte offset, and which page numbers the constructor accepts.
 */
#include "builder/CodePage.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(CodePage, ConvertsWhatTheCodePageHoldsAndNamesWhatItDoesNot)
{
    struct Case {
        int codePage;
        const char* utf8;
        // badAt is a byte offset into the UTF-8 input. In "slo\xC5\xBEka \xC5\x99" the refused
        // character starts at byte 8: three letters, one two-byte sequence, then "ka ".
        const char* expected;   // null: refused
        size_t badAt;
    };
    const Case cases[] = {
        {1252, "caf\xC3\xA9.txt", "caf\xE9.txt", 0},
        {1252, "\xE2\x82\xAC 5 \xE2\x80\x93 Stra\xC3\x9F" "e", "\x80 5 \x96 Stra\xDF" "e", 0},
        {1250, "slo\xC5\xBEka \xC5\x99", "slo\x9Eka \xF8", 0},
        {1252, "slo\xC5\xBEka \xC5\x99", nullptr, 8},        // r with caron: not in 1252
        {1251, "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", "\xCF\xE0\xEF\xEA\xE0", 0},
        {1252, "ok \xE9 latin-1", nullptr, 3},                // not UTF-8
        {1252, "", "", 0},
    };
    for (const Case& c : cases) {
        CodePage page(c.codePage);
        // The sentinel values let a refusal prove that fromUtf8 leaves the output string untouched
        // and does write badAt.
        std::string out = "unchanged";
        size_t badAt = 99;
        EXPECT_EQ(page.fromUtf8(c.utf8, out, badAt), c.expected != nullptr) << c.utf8;
        if (c.expected) {
            EXPECT_EQ(out, c.expected);
            // Every accepted case must come back to the same UTF-8 through toUtf8.
            EXPECT_EQ(page.toUtf8(out), c.utf8);
        } else {
            EXPECT_EQ(out, "unchanged");
            EXPECT_EQ(badAt, c.badAt) << c.utf8;
        }
    }
    EXPECT_EQ(CodePage::characterAt("slo\xC5\xBEka \xC5\x99", 8), "\xC5\x99");
    EXPECT_EQ(CodePage::characterName("slo\xC5\xBEka \xC5\x99", 8), "U+0159");
    EXPECT_EQ(CodePage::characterName("\xE2\x82\xAC", 0), "U+20AC");
    // A byte undefined in page 1252 still converts, to a fixed three-byte UTF-8 sequence.
    EXPECT_EQ(CodePage(1252).toUtf8("\x81"), "\xEF\xBF\xBD");   // a byte 1252 leaves undefined
}

TEST(CodePage, OnlySingleByteWindowsCodePages)
{
    for (int number : {874, 1250, 1252, 1258})
        EXPECT_EQ(CodePage(number).number(), number);
    // 1249 and 1259 sit just outside the accepted 1250 to 1258 span, so they probe both edges of
    // the range.
    for (int number : {437, 932, 936, 1249, 1259, 65001})
        EXPECT_THROW(CodePage{number}, std::invalid_argument) << number;
}
