/*
 * Formats and parses dates and times. Format walks a format string one letter at a time: date
 * letters, and when withTime also time letters and am/pm markers, become their values, and any
 * other character is copied as it stands. A letter written twice selects its long form and uses up
 * both characters. DefaultText, LogText and ValueText use fixed printf-style patterns instead.
 * ParseDateAndTime reads a date, then an optional time, or a time alone.
 */
#include "core/DateAndTime.h"

#include "core/Clock.h"
#include "core/NumberFormat.h"
#include "core/String.h"

namespace {

void appendShortName(String& out, const char* name)
{
    // Takes at most the first three characters, stopping earlier at a shorter name's end.
    int n = 0;
    while (n < 3 && name[n])
        ++n;
    out.Append(name, n);
}

// One date letter (doubled or not); false when c is not a date letter.
bool appendDateLetter(String& out, const Date& d, char c, bool doubled)
{
    switch (c) {
    case 'm':
        out.AppendFormat(doubled ? "%02d" : "%d", d.month);
        return true;
    case 'd':
        out.AppendFormat(doubled ? "%02d" : "%d", d.day);
        return true;
    case 'y':
        // "yy" gives the full year padded to four digits and "y" the last two: 2007 gives "2007"
        // and "07".
        if (doubled)
            out.AppendFormat("%04d", d.year);
        else
            out.AppendFormat("%02d", d.year % 100);
        return true;
    case 'w':
        out.AppendFormat(doubled ? "%02d" : "%d", d.weekday);
        return true;
    case 'M':
        if (doubled)
            out.Append(Date::MonthName(d.month));
        else
            appendShortName(out, Date::MonthName(d.month));
        return true;
    case 'W':
        if (doubled)
            out.Append(Date::WeekdayName(d.weekday));
        else
            appendShortName(out, Date::WeekdayName(d.weekday));
        return true;
    case 'D':
        out.Append(doubled ? OrdinalWords(d.day) : OrdinalSuffix(d.day));
        return true;
    case 'Y':
        if (doubled) {
            out.Append(NumberWords(d.year, kNumberWordsYear));
        } else {
            // The short year is spoken with "Oh " ahead of a single digit: 2007 gives "Oh "
            // followed by the words for 7.
            int shortYear = d.year % 100;
            if (shortYear < 10)
                out.Append("Oh ");
            out.Append(NumberWords(shortYear, kNumberWordsPlain));
        }
        return true;
    default:
        return false;
    }
}

// The hour on the 12-hour clock: 0 is 12, 13 to 23 are 1 to 11.
int twelveHour(int hour)
{
    return hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
}

// One time letter (doubled or not); false when c is not a time letter.
bool appendTimeLetter(String& out, const Time& t, char c, bool doubled)
{
    switch (c) {
    case 'H':
        out.AppendFormat(doubled ? "%02d" : "%d", t.hour);
        return true;
    case 'h':
        out.AppendFormat(doubled ? "%02d" : "%d", twelveHour(t.hour));
        return true;
    case 'i':
        out.AppendFormat(doubled ? "%02d" : "%d", t.minute);
        return true;
    case 's':
        out.AppendFormat(doubled ? "%02d" : "%d", t.second);
        return true;
    default:
        return false;
    }
}

} // namespace

DateAndTime DateAndTime::Now()
{
    Clock::Reading now = Clock::Now();
    return DateAndTime(Date(now.month, now.day, now.year), Time(now.hour, now.minute, now.second));
}

String DateAndTime::FormatDateAndTime(const char* format) const
{
    return Format(date, time, format, true);
}

String DateAndTime::DefaultText() const
{
    String out;
    // For 7 March 2007 at 15:05:09 this gives "3/7/07 3:05:09p"; the hour is on the 12-hour clock,
    // and a or p marks it.
    out.Format("%d/%d/%02d %d:%02d:%02d%s", date.month, date.day, date.year % 100, twelveHour(time.hour),
               time.minute, time.second, time.hour < 12 ? "a" : "p");
    return out;
}

String DateAndTime::LogText() const
{
    String out;
    out.Format("%d-%.3s-%04d %d:%02d:%02d%s", date.day, Date::MonthName(date.month), date.year,
               twelveHour(time.hour), time.minute, time.second, time.hour < 12 ? "a" : "p");
    return out;
}

// Either part may be left out; when both are asked for, one space joins them, as in "3/7/2007
// 15:05:09", with the hour always on the 24-hour clock.
String DateAndTime::ValueText(bool withDate, bool withTime) const
{
    String out;
    if (withDate)
        out.Format("%d/%d/%04d", date.month, date.day, date.year);
    if (withDate && withTime)
        out.Append(' ');
    if (withTime)
        out.AppendFormat("%02d:%02d:%02d", time.hour, time.minute, time.second);
    return out;
}

String DateAndTime::Format(const Date& d, const Time& t, const char* format, bool withTime)
{
    // A null or empty format falls back to the default for date and time, or for a date alone.
    if (!format || !*format)
        format = withTime ? kDefaultDateAndTimeFormat : kDefaultDateFormat;
    String out;
    for (int i = 0; format[i]; ++i) {
        char c = format[i];
        // format[i + 1] is at worst the terminating zero, so looking one character ahead stays
        // inside the string. For 7 March, "mm/dd" gives "03/07" and "m/d" gives "3/7". A tripled
        // letter is read as a doubled one followed by a single one: "ddd" gives "077".
        bool doubled = format[i + 1] == c;
        // Time letters are tried only when withTime is set, so in a date-only format 'H' or 's' is
        // copied as a plain character.
        if (appendDateLetter(out, d, c, doubled) || (withTime && appendTimeLetter(out, t, c, doubled))) {
            if (doubled)
                ++i;
            continue;
        }
        // 'a' is a marker only when 'p' follows it, and 'A' only when 'P' follows: "h:ii ap" at
        // 15:05 gives "3:05 p", while a lone 'a' is copied as it stands.
        if (withTime && c == 'a' && format[i + 1] == 'p') {
            out.Append(t.hour < 12 ? "a" : "p");
            ++i;
        } else if (withTime && c == 'A' && format[i + 1] == 'P') {
            out.Append(t.hour < 12 ? "a.m." : "p.m.");
            ++i;
        } else {
            out.Append(c);
        }
    }
    return out;
}

bool DateAndTime::ParseDateAndTime(const char* text)
{
    Clear();
    if (!text)
        return false;
    // ParseDate returns the index where the date's text ends, or a negative number when no date is
    // found; in that case the whole text is tried as a time, and that attempt decides the result.
    // After a date, one comma is skipped and the time is optional: the method returns true whether
    // or not a time follows.
    int pos = date.ParseDate(text, false);
    if (pos < 0)
        return time.ParseTime(text);
    if (text[pos] == ',')
        ++pos;
    time.ParseTime(text + pos);
    return true;
}
