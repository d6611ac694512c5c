/*
 * Checks how DateAndTime, Date and Time turn values into text through letter-coded formats, and
 * how they parse text back into fields. Most cases start from Monday 5 March 2007 at 14:07:09.
 * That instant is built with Date(month, day, year) and Time(hour, minute, second). A FixedClock
 * is held while dates are built or read, and Now is checked against the instant the clock is
 * given. Failed or partial parses are checked field by field against the markers the types use for
 * "absent": 0 for date fields and -1 for time fields.
 */
#include "core/DateAndTime.h"

#include "core/String.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

namespace {

// Defaults give the shared 14:07:09 instant; tests that need another time of day pass only the
// time fields.
DateAndTime march5th2007(int hour = 14, int minute = 7, int second = 9)
{
    FixedClock clock(2026);
    return DateAndTime(Date(3, 5, 2007), Time(hour, minute, second));
}

TEST(DateAndTime, FormatLetters)
{
    const DateAndTime t = march5th2007();
    // Letters in the table work like this: single m, d and h print no padding and doubled ones pad
    // to two digits; MM, M and D give the month name, its short form and an ordinal day; y and yy
    // give the two-digit and four-digit year. A null or empty format falls back to the same
    // default text, "m/d/y h:ii:ssap".
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"m/d/y h:ii:ssap", "3/5/07 2:07:09p"},
        {"MM D, yy", "March 5th, 2007"},
        {"d-M-yy h:ii:ssap", "5-Mar-2007 2:07:09p"},
        {"m/d/yy HH:ii:ss", "3/5/2007 14:07:09"},
        {"mm/dd/yy hh:i:s", "03/05/2007 02:7:9"},
        {"W, WW w ww", "Mon, Monday 2 02"},
        {"DD of MM", "Fifth of March"},
        {"Y; YY", "Oh Seven; Two Thousand Seven"},
        {"AP ap", "p.m. p"},
        {"a A x, yyy mmm", "a A x, 200707 033"}, // lone a / A copied; a third letter is single
        {"", "3/5/07 2:07:09p"},
        {nullptr, "3/5/07 2:07:09p"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, t.FormatDateAndTime(c.format).CStr()) << (c.format ? c.format : "null");
}

TEST(DateAndTime, DateOnlyFormatterCopiesTimeLetters)
{
    // A Date alone copies every time letter (h, ii, ss, ap, HH, AP) through as plain text, while
    // still expanding date letters.
    const Date d = march5th2007().date;
    EXPECT_STREQ("3/5/07", d.FormatDate().CStr());
    EXPECT_STREQ("3/5/07", d.FormatDate("").CStr());
    EXPECT_STREQ("3/5/07 h:ii:ssap HH AP", d.FormatDate("m/d/y h:ii:ssap HH AP").CStr());
    EXPECT_STREQ("Monday, March 5th, 2007", d.FormatDate("WW, MM D, yy").CStr());
}

TEST(DateAndTime, TwelveHourClock)
{
    struct Case {
        int hour;
        const char* expected; // "h H ap AP"
    } cases[] = {
        {0, "12 0 a a.m."}, {1, "1 1 a a.m."},   {11, "11 11 a a.m."},
        {12, "12 12 p p.m."}, {13, "1 13 p p.m."}, {23, "11 23 p p.m."},
    };
    // Each row formats "h H ap AP" for one hour. Midnight (hour 0) shows 12 with 'a', and noon
    // shows 12 with 'p'.
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, march5th2007(c.hour).FormatDateAndTime("h H ap AP").CStr()) << c.hour;
    EXPECT_STREQ("2:07:09p", Time(14, 7, 9).FormatTime().CStr());
}

TEST(DateAndTime, DirectTextsMatchTheirFormats)
{
    FixedClock clock(2026);
    const DateAndTime cases[] = {
        march5th2007(),
        march5th2007(0, 0, 0),
        march5th2007(12, 59, 5),
        march5th2007(23, 5, 59),
        DateAndTime(Date(1, 31, 2000), Time(9, 30, 0)),
        DateAndTime(Date(12, 1, 1999), Time(13, 0, 7)),
        DateAndTime(Date(5, 9, 2105), Time(11, 11, 11)),
        DateAndTime(Date(9, 10, 1905), Time(1, 2, 3)),
        DateAndTime(), // no date, no time
    };
    // For each sample, the shortcut texts must match what the letter formats give. DefaultText
    // matches the default format, LogText matches "d-M-yy h:ii:ssap", and ValueText picks the
    // date, the time or both. Asking ValueText for neither gives a string with no buffer, and this
    // includes the empty DateAndTime().
    for (const DateAndTime& t : cases) {
        const String expectedDefault = t.FormatDateAndTime();
        const String expectedLog = t.FormatDateAndTime("d-M-yy h:ii:ssap");
        EXPECT_STREQ(expectedDefault.CStr(), t.DefaultText().CStr());
        EXPECT_STREQ(expectedLog.CStr(), t.LogText().CStr());
        EXPECT_STREQ(t.FormatDateAndTime("m/d/yy HH:ii:ss").CStr(), t.ValueText(true, true).CStr());
        EXPECT_STREQ(t.date.FormatDate("m/d/yy").CStr(), t.ValueText(true, false).CStr());
        EXPECT_STREQ(t.time.FormatTime("HH:ii:ss").CStr(), t.ValueText(false, true).CStr());
        EXPECT_EQ(nullptr, t.ValueText(false, false).Data());
    }
}

TEST(DateAndTime, YearWordsOfShortYears)
{
    FixedClock clock(2026);
    // Y spells the two-digit year, so 2000 is "Oh Zero". YY spells the whole year, so 1905 is
    // "Nineteen Oh Five".
    EXPECT_STREQ("Oh Zero", Date(1, 1, 2000).FormatDate("Y").CStr());
    EXPECT_STREQ("Ninety Nine", Date(1, 1, 1999).FormatDate("Y").CStr());
    EXPECT_STREQ("Nineteen Oh Five", Date(1, 1, 1905).FormatDate("YY").CStr());
}

TEST(Time, ParseTime)
{
    struct Case {
        const char* text;
        bool ok;
        int hour, minute, second;
    } cases[] = {
        {"14:07:09", true, 14, 7, 9},
        {"  9:05", true, 9, 5, 0},
        {"2:07p", true, 14, 7, 0},
        {"2:07 PM", true, 14, 7, 0},
        {"2:07:09 pm", true, 14, 7, 9},
        {"2:07:09am", true, 2, 7, 9},
        {"12:30 pm", true, 12, 30, 0},
        {"12:30 am", true, 0, 30, 0}, // half past midnight
        {"13:00p", true, 13, 0, 0},
        {"23:59:59 trailing", true, 23, 59, 59},
        {"", false, -1, -1, -1},
        {"9", false, -1, -1, -1},
        {"9:", false, -1, -1, -1},
        {":30", false, -1, -1, -1},
        {"9 :30", false, -1, -1, -1},
        {"24:00", false, -1, -1, -1},
        {"9:60", false, -1, -1, -1},
        {"9:05:60", false, -1, -1, -1},
        {"-1:30", false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // Start from a valid 1:02:03, so that a failed parse shows up as all three fields reset to
        // -1 rather than left alone.
        Time t(1, 2, 3);
        EXPECT_EQ(c.ok, t.ParseTime(c.text)) << c.text;
        EXPECT_EQ(c.hour, t.hour) << c.text;
        EXPECT_EQ(c.minute, t.minute) << c.text;
        EXPECT_EQ(c.second, t.second) << c.text;
    }
}

TEST(Time, Validity)
{
    EXPECT_TRUE(Time().IsInvalid());
    EXPECT_FALSE(Time(0, 0, 0).IsInvalid());
    EXPECT_FALSE(Time(23, 59, 59).IsInvalid());
    EXPECT_TRUE(Time(24, 0, 0).IsInvalid());
    EXPECT_TRUE(Time(12, 60, 0).IsInvalid());
    EXPECT_TRUE(Time(12, 0, -1).IsInvalid());
}

TEST(DateAndTime, ParseDateAndTime)
{
    FixedClock clock(2026);
    struct Case {
        const char* text;
        bool ok;
        int month, day, year; // 0: no date
        int hour, minute, second; // -1: no time
    } cases[] = {
        {"3/5/2007 14:07:09", true, 3, 5, 2007, 14, 7, 9},
        {"3/5/2007,14:07", true, 3, 5, 2007, 14, 7, 0},
        {"March 5th, 2007, 2:07p", true, 3, 5, 2007, 14, 7, 0},
        {"March 2007, 2:07p", true, 3, 1, 2007, 14, 7, 0},
        {"14:07:09", true, 0, 0, 0, 14, 7, 9},
        {"3/5/2007", true, 3, 5, 2007, -1, -1, -1},
        {"3/5/2007 25:00", true, 3, 5, 2007, -1, -1, -1},
        {"nonsense", false, 0, 0, 0, -1, -1, -1},
        {"", false, 0, 0, 0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // A text with only a month and a year sets the day to 1. A time part that fails, such as
        // "25:00", still returns true with the date set and the time cleared to -1.
        DateAndTime t = march5th2007();
        EXPECT_EQ(c.ok, t.ParseDateAndTime(c.text)) << c.text;
        EXPECT_EQ(c.month, t.date.month) << c.text;
        EXPECT_EQ(c.day, t.date.day) << c.text;
        EXPECT_EQ(c.year, t.date.year) << c.text;
        EXPECT_EQ(c.hour, t.time.hour) << c.text;
        EXPECT_EQ(c.minute, t.time.minute) << c.text;
        EXPECT_EQ(c.second, t.time.second) << c.text;
    }
}

TEST(DateAndTime, NowReadsTheClock)
{
    // Arguments are year, month, day, hour, minute and second. The expected texts show both Now
    // functions reading this fixed instant.
    FixedClock clock(2026, 12, 10, 8, 30, 5);
    EXPECT_STREQ("10-Dec-2026 8:30:05a", DateAndTime::Now().FormatDateAndTime("d-M-yy h:ii:ssap").CStr());
    EXPECT_STREQ("08:30:05", Time::Now().FormatTime("HH:ii:ss").CStr());
}

} // namespace
