/*
 * Checks TomlReader::read by turning each result into a one-line dump, or into "line N: problem"
 * when reading fails, and comparing the start of that text with the expected one. The tests cover
 * the grammar the reader accepts, the rule that each table is defined once, and refusals of
 * malformed text, numbers, dates and structure with their lines. They also cover the line, column,
 * last line and key line each value keeps, and the column of an error.
 */
#include "builder/TomlReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Escapes a text for the dump: a newline as \n, a quote or backslash with a backslash, other bytes
// below 0x20 as \xHH; bytes from 0x80 up pass through, so UTF-8 in the expectations appears as its
// raw bytes.
std::string escaped(const std::string& text)
{
    std::string s;
    for (char c : text) {
        if (c == '\n') {
            s += "\\n";
        } else if (c == '"' || c == '\\') {
            s += std::string("\\") + c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(c));
            s += buffer;
        } else {
            s += c;
        }
    }
    return s;
}

// A value as one line: {key=value,...}, [entry,...], "text" (C escapes), integers, floats as
// written, true/false, date-times as 1979-05-27T07:32:00.500000000-08:00.
std::string dump(const TomlValue& v)
{
    // Large enough for the longest formatted piece, a date or a signed offset.
    char buffer[64];
    switch (v.kind()) {
    case TomlValue::Kind::kTable:
    // Tables and arrays share one loop, since both keep their members as items() in the order
    // written.
    case TomlValue::Kind::kArray: {
        std::string s = v.isTable() ? "{" : "[";
        for (const TomlValue& item : v.items()) {
            // Until the first item the opening bracket is the only character, so size() > 1 means
            // a separator is due.
            if (s.size() > 1)
                s += ",";
            if (v.isTable())
                s += (item.key().find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos &&
                              !item.key().empty()
                          ? item.key()
                          : "'" + escaped(item.key()) + "'") +
                     "=";
            s += dump(item);
        }
        return s + (v.isTable() ? "}" : "]");
    }
    case TomlValue::Kind::kText:
        return "\"" + escaped(v.text) + "\"";
    case TomlValue::Kind::kInteger:
        return std::to_string(v.integer);
    case TomlValue::Kind::kFloat:
        // Floats are dumped from the text as written, so inf, -nan, exponents and underscores
        // appear unchanged.
        return v.text;
    case TomlValue::Kind::kBoolean:
        return v.boolean ? "true" : "false";
    case TomlValue::Kind::kDateTime: {
        const TomlValue::DateTime& d = v.dateTime;
        std::string s;
        // Each part appears only when present, which covers a full date-time, a date alone and a
        // time of day alone.
        if (d.hasDate) {
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
            s += buffer;
        }
        if (d.hasDate && d.hasTime)
            s += "T";
        if (d.hasTime) {
            std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", d.hour, d.minute, d.second);
            s += buffer;
            // The fraction is printed only when nonzero, and always as nine digits: .5 appears as
            // .500000000 and .999999 as .999999000.
            if (d.nanosecond) {
                std::snprintf(buffer, sizeof buffer, ".%09d", d.nanosecond);
                s += buffer;
            }
        }
        if (d.hasOffset) {
            // Sign and magnitude are split, so -450 minutes prints as -07:30 and a Z, read as
            // offset 0, prints as +00:00.
            const int m = d.offsetMinutes < 0 ? -d.offsetMinutes : d.offsetMinutes;
            std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", d.offsetMinutes < 0 ? '-' : '+', m / 60, m % 60);
            s += buffer;
        }
        return s;
    }
    }
    // Reached only for a kind the switch does not handle.
    return "?";
}

// The document's dump, or "line N: problem".
std::string read(const std::string& text)
{
    TomlValue root;
    TomlReader::Error error;
    if (!TomlReader::read(text, root, error)) {
        // A failed read must leave root empty, and every error case checks it here.
        EXPECT_TRUE(root.empty());
        return "line " + std::to_string(error.line) + ": " + error.problem;
    }
    return dump(root);
}

struct Case {
    std::string text;
    // Compared as a prefix, so a long message can be pinned by its opening words.
    std::string expected;   // the dump, or the start of "line N: problem"
};

void expectAll(const std::vector<Case>& cases)
{
    // The input text is printed with any mismatch, so a failing case can be found in the list.
    for (const Case& c : cases)
        EXPECT_EQ(read(c.text).substr(0, c.expected.size()), c.expected) << c.text;
}

// n copies of s joined together; zero or a negative n gives an empty text.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    while (n-- > 0)
        out += s;
    return out;
}

} // namespace

TEST(TomlReader, ReadsTheGrammar)
{
    expectAll({
        {"", "{}"},
        {"# only a comment", "{}"},
        // Keys: bare, quoted, dotted (blanks around the dots), empty in quotes; in the order
        // written.
        {"z = 1\na-b_9 = 2\n\"q r\" = 3\n'l.t' = 4\nf . g.\"h\" = 5\n\"\" = 6\n3.14 = 7",
         "{z=1,'a-b_9'=2,'q r'=3,'l.t'=4,f={g={h=5}},''=6,'3'={'14'=7}}"},
        {"\"\\u00e9\\u0000\" = 1", "{'\xC3\xA9\\x00'=1}"},
        // Texts: every escape, literal texts, multi-line ones with the first line end dropped,
        // CRLF as "\n", a line-ending backslash, quotes before the closing ones.
        {"a = \"\\b\\t\\n\\f\\r\\\"\\\\ \\u00E9 \\U0001F600\"", "{a=\"\\x08\\x09\\n\\x0C\\x0D\\\"\\\\ \xC3\xA9 \xF0\x9F\x98\x80\"}"},
        {"a = 'C:\\x\\\"y'\nb = ''", "{a=\"C:\\\\x\\\\\\\"y\",b=\"\"}"},
        {"a = \"\"\"\r\none\r\ntwo \\  \r\n\r\n   three\"\"\"", "{a=\"one\\ntwo three\"}"},
        {"a = \"\"\"x\"\"\"\"\"\nb = \"\"\"\"\"\"\nc = \"\"\"a\"\"b\"\"\"", "{a=\"x\\\"\\\"\",b=\"\",c=\"a\\\"\\\"b\"}"},
        {"a = '''\n\\n 'one' ''two'' '''\nb = ''''x'''", "{a=\"\\\\n 'one' ''two'' \",b=\"'x\"}"},
        {"a = \"tab\there # not a comment\"", "{a=\"tab\\x09here # not a comment\"}"},
        // Integers in every base, with underscores, at the limits.
        {"a = +99\nb = -17\nc = 1_000\nd = 0\ne = -0\nf = 0xDEAD_beef\ng = 0o755\nh = 0b1101\ni = 0x00ff",
         "{a=99,b=-17,c=1000,d=0,e=0,f=3735928559,g=493,h=13,i=255}"},
        {"a = 9223372036854775807\nb = -9223372036854775808\nc = 0x7FFFFFFFFFFFFFFF\nd = 0o777777777777777777777",
         "{a=9223372036854775807,b=-9223372036854775808,c=9223372036854775807,d=9223372036854775807}"},
        // Floats (kept as written), booleans.
        {"a = 1.5\nb = -1e-5\nc = 6.626E+34\nd = inf\ne = -nan\nf = +1_0.0_1e1_0\ng = 0.0\nh = true\ni = false",
         "{a=1.5,b=-1e-5,c=6.626E+34,d=inf,e=-nan,f=+1_0.0_1e1_0,g=0.0,h=true,i=false}"},
        // The four date-time forms; a space or t for the T, z for Z, a leap day, a fraction.
        {"a = 1979-05-27T07:32:00Z\nb = 1979-05-27 07:32:00.999999-07:30\nc = 1979-05-27t00:32:00.5z\n"
         "d = 1979-05-27T07:32:00\ne = 2000-02-29\nf = 07:32:00.123456789123\ng = 1979-05-27 # date alone",
         "{a=1979-05-27T07:32:00+00:00,b=1979-05-27T07:32:00.999999000-07:30,c=1979-05-27T00:32:00.500000000+00:00,"
         "d=1979-05-27T07:32:00,e=2000-02-29,f=07:32:00.123456789,g=1979-05-27}"},
        // Arrays: mixed, nested, empty, over lines with comments, a trailing comma.
        {"a = [ 1, \"x\", [2, [3]], {b = 1}, 1.5, ]\nb = [\n  1, # one\n\n  2 # two\n  ,\n]\nc = []\nd = [[],[ ]]",
         "{a=[1,\"x\",[2,[3]],{b=1},1.5],b=[1,2],c=[],d=[[],[]]}"},
        // Inline tables, dotted keys in them, arrays over lines in them.
        {"a = {}\nb = { c = 1, d.e = \"x\", d.f = [\n1] }", "{a={},b={c=1,d={e=\"x\",f=[1]}}}"},
        // Tables and arrays of tables; a header's table after one below it; a [table] below
        // the last table of an array of tables.
        {"x = 0\n[a]\nb = 1\n[a.c]\nd = 2\n[ e . \"f\" ]\n[[g]]\nh = 1\n[g.i]\nj = 2\n[[g]]\n[[g.k]]\n",
         "{x=0,a={b=1,c={d=2}},e={f={}},g=[{h=1,i={j=2}},{k=[{}]}]}"},
        {"[a.b.c]\nd = 1\n[a]\ne = 2", "{a={b={c={d=1}},e=2}}"},
        // Comments everywhere, CRLF, a byte-order mark, blanks, no line end at the end.
        {"\xEF\xBB\xBF# caf\xC3\xA9 \xF0\x9F\x98\x80\r\n\t[a] # c\r\n  b = 1 # c\r\n\r\nc = \"\xC3\xA9\"#c",
         "{a={b=1,c=\"\xC3\xA9\"}}"},
    });
}

// Dotted keys and headers define tables; a table is defined once, and what is written as a
// value (an inline table, an array) is complete as written.
TEST(TomlReader, DefinesEachTableOnce)
{
    // Refusals name the second definition's line and, where known, the first's. Dotted keys may
    // extend a table they made but not one a header defined. A header may name a table that so far
    // only appeared as a parent. Inline tables and arrays written as values cannot be extended
    // later, and duplicates inside inline tables, even within an array's element, are reported
    // with the full key path.
    expectAll({
        // What the rules allow.
        {"a.b = 1\na.c = 2\n[a.d]\ne = 3", "{a={b=1,c=2,d={e=3}}}"},
        {"[fruit]\napple.color = \"red\"\napple.taste.sweet = true\n[fruit.apple.texture]\nsmooth = true",
         "{fruit={apple={color=\"red\",taste={sweet=true},texture={smooth=true}}}}"},
        {"[a.b.c.d]\n[a]\nb.c.x = 1", "{a={b={c={d={},x=1}}}}"},
        {"[[a]]\n[[a]]\nb.c = 1\n[a.d]", "{a=[{},{b={c=1},d={}}]}"},
        // What they refuse, on the line of the second definition.
        {"a = 1\na = 2", "line 2: the key a is defined twice (first on line 1)"},
        {"a = 1\n\"a\" = 2", "line 2: the key \"a\" is defined twice (first on line 1)"},
        {"[a]\nb = 1\n[a]", "line 3: table [a] is defined twice (first on line 1)"},
        {"[a.b]\n[a]\n[a.b]", "line 3: table [a.b] is defined twice (first on line 1)"},
        {"a.b = 1\n[a]", "line 2: table [a] is defined twice (first on line 1, by dotted keys)"},
        {"[fruit]\napple.color = \"red\"\n[fruit.apple]", "line 3: table [fruit.apple] is defined twice"},
        {"[a.b]\nc = 1\n[a]\nb.d = 2", "line 4: table [a.b] is defined on line 1: a dotted key cannot add to it"},
        {"[a]\nb = 1\n[a.b]", "line 3: a.b is already a value (line 2), not a table"},
        {"a = 1\na.b = 2", "line 2: a is already a value (line 1), not a table"},
        {"a.b = 1\na = 2", "line 2: the key a is defined twice"},
        {"a = {b = 1}\na.c = 2", "line 2: a is an inline table (line 1), complete as written"},
        {"a = {b = 1}\n[a]", "line 2: a is an inline table"},
        {"a = {b = {}}\n[a.b.c]", "line 2: a is an inline table"},
        {"a = {b = 1, b = 2}", "line 1: the key a.b is defined twice"},
        {"a = [{b = 1}, {b.c = 1, b = 2}]", "line 1: the key a.b is defined twice"},
        {"[t]\nx = 1\nx = 2", "line 3: the key t.x is defined twice (first on line 2)"},
        {"a = {b = {c = 1}, b.d = 2}", "line 1: a.b is an inline table"},
        {"a = []\n[[a]]", "line 2: a is an array (line 1), complete as written"},
        {"a = [{}]\n[a.b]", "line 2: a is an array (line 1), complete as written"},
        {"[[a]]\n[a]", "line 2: a is an array of tables (line 1), named by [[a]]"},
        {"[a]\n[[a]]", "line 2: a is defined on line 1, not as an array of tables"},
        {"[[a.b]]\n[a]\nb.y = 2", "line 3: a.b is an array of tables (line 1), named by [[a.b]]"},
        {"a = 1\n[a.b]", "line 2: a is already a value"},
    });
}

TEST(TomlReader, RefusesMalformedTextNamingItsLine)
{
    expectAll({
        // Not UTF-8: a stray byte, an overlong form, a surrogate, beyond U+10FFFF, cut short.
        {"a = 1\n# \xC3\xA9\nb = \"caf\xE9\"", "line 3: not UTF-8 text: a byte of 233 at column 9"},
        {"a = \"\xC0\xAF\"", "line 1: not UTF-8 text: a byte of 192"},
        {"a = 1\n\n# \xED\xA0\x80", "line 3: not UTF-8 text: a byte of 237"},
        {"a = '\xF4\x90\x80\x80'", "line 1: not UTF-8 text: a byte of 244"},
        {"a = 1 # \xE2\x82", "line 1: not UTF-8 text: a byte of 226"},
        // Control characters, in comments and texts too; a CR without its LF.
        {"a = 1\n# \x01", "line 2: control character U+0001 is not allowed"},
        {"a = \"x\x7Fy\"", "line 1: control character U+007F"},
        {std::string("a = 'x\0y'", 9), "line 1: control character U+0000"},
        {"a = \"\"\"\n\x1B\"\"\"", "line 2: control character U+001B"},
        {"a = 1\rb = 2", "line 1: a carriage return must be followed by a line feed"},
        // Escapes.
        {"a = 1\nb = \"\\x41\"", "line 2: a backslash in a text must be followed by b, t, n, f, r, \", \\, u or U (found 'x')"},
        {"a = \"\\e\"", "line 1: a backslash in a text must be followed by"},
        {"a = \"\\ \"", "line 1: a backslash in a text must be followed by b, t, n, f, r, \", \\, u or U (found a space)"},
        {"a = \"\"\"\\ x\"\"\"", "line 1: a backslash in a text must be followed by"},
        {"a = \"\\\xC3\xA9\"", "line 1: a backslash in a text must be followed by b, t, n, f, r, \", \\, u or U (found '\xC3\xA9')"},
        {"a = \"\\u12\"", "line 1: \\u must be followed by 4 hexadecimal digits"},
        {"a = \"\\U0001F60\"", "line 1: \\U must be followed by 8 hexadecimal digits"},
        {"a = \"\\uD800\"", "line 1: \\uD800 is not a Unicode character"},
        {"a = \"\\U00110000\"", "line 1: \\U00110000 is not a Unicode character"},
        // Texts without their end.
        {"a = \"abc\nb = 1", "line 1: a text in quotes must end on its line"},
        {"a = 'abc", "line 1: a text in quotes must end on its line"},
        {"\"a = 1", "line 1: a text in quotes must end on its line"},
        {"a = 1\nb = \"\"\"abc\n\n", "line 2: the text has no closing \"\"\""},
        {"a = '''abc''", "line 1: the text has no closing '''"},
        {"a = \"\"\"abc\\", "line 1: a backslash in a text must be followed by"},
        {"a = \"\"\"a\"\"\"\"\"\"", "line 1: expected the end of the line, found '\"'"},
    });
}

TEST(TomlReader, RefusesMalformedNumbersAndDates)
{
    // Each message quotes the whole token. 0b1 followed by 63 zeros is 2^63, one past the largest
    // 64-bit signed value, so it does not fit, like 9223372036854775808. Day 29 of February is
    // refused in a common year and in a century year not divisible by 400. A time of day alone
    // cannot carry an offset, and two spaces between date and time split the token.
    expectAll({
        {"a = 01", "line 1: 01 is not a value: a number cannot start with a zero"},
        {"a = -01.5", "line 1: -01.5 is not a value: a number cannot start with a zero"},
        {"a = 1__2", "line 1: 1__2 is not a value: an underscore must stand between two digits"},
        {"a = 1_", "line 1: 1_ is not a value: an underscore"},
        {"a = _1", "line 1: _1 is not a value (a text needs quotes)"},
        {"a = 0x_1", "line 1: 0x_1 is not a value: an underscore"},
        {"a = 1._5", "line 1: 1._5 is not a value: an underscore"},
        {"a = 0x", "line 1: 0x is not a value"},
        {"a = 0X1", "line 1: 0X1 is not a value"},
        {"a = 0b102", "line 1: 0b102 is not a value"},
        {"a = 0o8", "line 1: 0o8 is not a value"},
        {"a = +0x1", "line 1: +0x1 is not a value: a hexadecimal, octal or binary number has no sign"},
        {"a = 9223372036854775808", "line 1: 9223372036854775808 is not a value: it does not fit in a 64-bit signed integer"},
        {"a = -9223372036854775809", "line 1: -9223372036854775809 is not a value: it does not fit"},
        {"a = 0x8000000000000000", "line 1: 0x8000000000000000 is not a value: it does not fit"},
        {"a = 0b1" + repeat("0", 63), "line 1: 0b1" + repeat("0", 63) + " is not a value: it does not fit"},
        {"a = 99999999999999999999999", "line 1: 99999999999999999999999 is not a value: it does not fit"},
        {"a = 1.", "line 1: 1. is not a value: a digit must follow the '.'"},
        {"a = .5", "line 1: .5 is not a value"},
        {"a = 1e", "line 1: 1e is not a value: the exponent needs digits"},
        {"a = 1.e5", "line 1: 1.e5 is not a value: a digit must follow the '.'"},
        {"a = 1e5.5", "line 1: 1e5.5 is not a value"},
        {"a = +", "line 1: + is not a value"},
        {"a = infinity", "line 1: infinity is not a value (a text needs quotes)"},
        {"a = hello world", "line 1: hello is not a value (a text needs quotes)"},
        {"a = True", "line 1: True is not a value (a text needs quotes)"},
        {"a = 19.\"x\"", "line 1: 19. is not a value: a digit must follow the '.'"},
        {"a = 1979-13-01", "line 1: 1979-13-01 is not a date and time: the month must be 01 to 12"},
        {"a = 1979-02-29", "line 1: 1979-02-29 is not a date and time: that month has no day 29"},
        {"a = 1900-02-29", "line 1: 1900-02-29 is not a date and time: that month has no day 29"},
        {"a = 1979-04-31", "line 1: 1979-04-31 is not a date and time: that month has no day 31"},
        {"a = 1979-05-00", "line 1: 1979-05-00 is not a date and time: that month has no day 0"},
        {"a = 1979-5-27", "line 1: 1979-5-27 is not a date and time (such as"},
        {"a = 1979-05-27T24:00:00", "line 1: 1979-05-27T24:00:00 is not a date and time: the time must be"},
        {"a = 1979-05-27T07:60:00", "line 1: 1979-05-27T07:60:00 is not a date and time: the time must be"},
        {"a = 1979-05-27T07:32", "line 1: 1979-05-27T07:32 is not a date and time (such as"},
        {"a = 1979-05-27Tb:", "line 1: 1979-05-27Tb: is not a date and time (such as"},
        {"a = 1979-05-27X07:32:00", "line 1: 1979-05-27X07:32:00 is not a date and time (such as"},
        {"a = 1979-05-27T07:32:00.", "line 1: 1979-05-27T07:32:00. is not a date and time: a digit must follow"},
        {"a = 1979-05-27T07:32:00+24:00", "line 1: 1979-05-27T07:32:00+24:00 is not a date and time: the offset"},
        {"a = 1979-05-27T07:32:00+0800", "line 1: 1979-05-27T07:32:00+0800 is not a date and time (such as"},
        {"a = 1979-05-27T07:32:00Zx", "line 1: 1979-05-27T07:32:00Zx is not a date and time (such as"},
        {"a = 07:32:00Z", "line 1: 07:32:00Z is not a date and time (a time of day has no offset)"},
        {"a = 1979-05-27  07:32:00", "line 1: expected the end of the line, found '0'"},
    });
}

TEST(TomlReader, RefusesMalformedStructure)
{
    // The deepest array the reader accepts; the case with 101 brackets is refused.
    const std::string deepArray = "a = " + repeat("[", 100) + repeat("]", 100);   // a: level 1
    // Holds 99 nested inline tables inside a and is accepted; with 100 the reader refuses.
    const std::string deepInline = "a = " + repeat("{b=", 99) + "1" + repeat("}", 99);
    // Nesting also counts dotted key parts and header names. 99 prefixes plus a make 100 keys and
    // read, while one more fails. A header of 99 names followed by the dotted key b.b reaches 101
    // and fails on the key's line. A 100-name [[...]] header is refused. The run of 100000
    // brackets gets the same message as 101.
    expectAll({
        // Keys and lines.
        {"= 1", "line 1: expected a key, found '='"},
        {"a b = 1", "line 1: expected '=' after the key a, found 'b'"},
        {"a. = 1", "line 1: expected a key, found '='"},
        {"a.\"b\" c = 1", "line 1: expected '=' after the key a.\"b\", found 'c'"},
        {"a", "line 1: expected '=' after the key a, found the end of the file"},
        {"a =\nb = 1", "line 1: expected a value, found the end of the line"},
        {"a = 1 b = 2", "line 1: expected the end of the line, found 'b'"},
        {"a = 1\n\xC3\xA9 = 2", "line 2: expected a key, found '\xC3\xA9'"},
        {"a = 1\n\xEF\xBB\xBF", "line 2: expected a key, found '\xEF\xBB\xBF'"},
        {"\"\"\"a\"\"\" = 1", "line 1: expected '=' after the key \"\", found '\"'"},
        // Headers.
        {"[a", "line 1: expected ']' to end the table's name, found the end of the file"},
        {"[[a]\n", "line 1: expected ']]' to end the table's name, found the end of the line"},
        {"[[a] ]", "line 1: expected ']]' to end the table's name, found a space"},
        {"[]", "line 1: expected a key, found ']'"},
        {"[a.]", "line 1: expected a key, found ']'"},
        {"[a]]", "line 1: expected the end of the line, found ']'"},
        {"[ [a] ]", "line 1: expected a key, found '['"},
        {"[a] b = 1", "line 1: expected the end of the line, found 'b'"},
        // Arrays.
        {"a = [1 2]", "line 1: expected ',' or ']' in the array (opened on line 1), found '2'"},
        {"a = [1,,2]", "line 1: expected a value, found ','"},
        {"a = [,]", "line 1: expected a value, found ','"},
        {"a = [1", "line 1: the array has no closing ']'"},
        {"a = [\n1,\n# c\n", "line 1: the array has no closing ']'"},
        {"a = [}}}}}}}}|5-", "line 1: expected a value, found '}'"},
        // Inline tables: on one line, no trailing comma.
        {"a = {b = 1,}", "line 1: an inline table cannot end with a comma"},
        {"a = {b = 1\n}", "line 1: an inline table must end on the line it starts"},
        {"a = {\nb = 1}", "line 1: an inline table must end on the line it starts"},
        {"a = {b = 1", "line 1: an inline table must end on the line it starts"},
        {"a = {b = 1 c = 2}", "line 1: expected ',' or '}' in the inline table, found 'c'"},
        {"a = {,}", "line 1: expected a key, found ','"},
        // Nesting: at most 100 levels, of arrays, inline tables, dotted keys and headers.
        {deepArray, "{a=" + repeat("[", 100) + repeat("]", 100) + "}"},
        {"a = " + repeat("[", 101) + repeat("]", 101), "line 1: tables, arrays and inline tables nest deeper than 100 levels"},
        {"a = " + repeat("[", 100000), "line 1: tables, arrays and inline tables nest deeper than 100 levels"},
        {deepInline, "{a=" + repeat("{b=", 99) + "1" + repeat("}", 99) + "}"},
        {"a = " + repeat("{b=", 100) + "1" + repeat("}", 100), "line 1: tables, arrays and inline tables nest deeper"},
        {repeat("a.", 99) + "a = 1", "{a=" + repeat("{a=", 99) + "1" + repeat("}", 99) + "}"},
        {"\n" + repeat("a.", 100) + "a = 1", "line 2: tables, arrays and inline tables nest deeper"},
        {"[" + repeat("a.", 100) + "a]", "line 1: tables, arrays and inline tables nest deeper"},
        {"[" + repeat("a.", 98) + "a]\n" + repeat("b.", 1) + "b = 1", "line 2: tables, arrays and inline tables nest deeper"},
        {"[[" + repeat("a.", 99) + "a]]", "line 1: tables, arrays and inline tables nest deeper"},
    });
}

// Each value keeps where it stands: its line and column, a multi-line value's last line, a
// member's key line; a table defined by its header, the header's line.
TEST(TomlReader, ValuesKeepTheirPlace)
{
    TomlValue root;
    TomlReader::Error error;
    ASSERT_TRUE(TomlReader::read("\xEF\xBB\xBF" "a = 1\n[t.u]\n  b =  \"\"\"\nx\ny\"\"\"\n"
                                 "c = [\n  1,\n  2]\n[t]\nd.e = 2\n",
                                 root, error))
        << error.problem;
    EXPECT_EQ(1, root.line());
    const TomlValue* a = root.find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(1, a->line());
    EXPECT_EQ(5, a->column());
    EXPECT_EQ(1, a->keyLine());
    const TomlValue* t = root.find("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(9, t->line());   // defined by [t], after [t.u] named it
    const TomlValue* u = t->find("u");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(2, u->line());
    const TomlValue* b = u->find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((std::vector<int>{3, 8, 5, 3}), (std::vector<int>{b->line(), b->column(), b->lastLine(), b->keyLine()}));
    const TomlValue* c = u->find("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((std::vector<int>{6, 8}), (std::vector<int>{c->line(), c->lastLine()}));
    EXPECT_EQ((std::vector<int>{7, 3}), (std::vector<int>{c->items()[0].line(), c->items()[0].column()}));
    EXPECT_EQ(8, c->items()[1].line());
    const TomlValue* d = t->find("d");
    ASSERT_NE(d, nullptr);
    // d, made by the dotted key d.e under [t], takes the line of that key.
    EXPECT_EQ((std::vector<int>{10, 10}), (std::vector<int>{d->line(), d->keyLine()}));
    // e lies inside t.d, so the root has no member of that name.
    EXPECT_EQ(nullptr, root.find("e"));

    // An error names its column too.
    EXPECT_FALSE(TomlReader::read("a = 1\nb = [1, 2 3]", root, error));
    // The column points at the 3: b, blank, =, blank, [, 1, comma, blank, 2 and blank take columns
    // 1 to 10, so the 3 is at column 11.
    EXPECT_EQ((std::vector<int>{2, 11}), (std::vector<int>{error.line, error.column}));
}
