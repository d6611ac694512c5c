/*
 * Tests readUninstallFile, which splits the uninstall file into items (files, directories and
 * other entries), numbered messages and recorded associations. Before a [Strings] header each line
 * with text is an item, "~" marking a directory and "!" another kind; after it, "~N" starts
 * message N whose text runs on over the following lines, until an [Associations] header whose
 * lines split at "~!~" into extension, file type and verb. The helpers flatten each part into
 * lines so one comparison checks kind, order and text, and the last test reads back what
 * uninstallFileText writes.
 */
#include "uninstall/portable/UninstallFileContents.h"

#include "archive/portable/Language.h"
#include "install/portable/UninstallFileText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The items as "F path", "D path" or "K path" lines.
std::string items(const UninstallFileContents& c)
{
    std::string out;
    for (const UninstallItem& item : c.items) {
        // Directory gives D, Other gives K, any other kind F.
        out += item.kind == UninstallEntryKind::Directory ? "D " : item.kind == UninstallEntryKind::Other ? "K " : "F ";
        out += std::string(item.path.CStr()) + "\n";
    }
    return out;
}

// The messages as "N=text" lines.
std::string messages(const UninstallFileContents& c)
{
    std::string out;
    for (const UninstallMessage& m : c.messages)
        out += std::to_string(m.number) + "=" + m.text.CStr() + "\n";
    return out;
}

// The associations as "extension|fileType|verb" lines.
std::string associations(const UninstallFileContents& c)
{
    std::string out;
    for (const RecordedAssociation& a : c.associations)
        out += std::string(a.extension.CStr()) + "|" + a.fileType.CStr() + "|" + a.verb.CStr() + "\n";
    return out;
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Case {
    const char* name;
    std::string text;
    std::string items, messages, associations;
};

} // namespace

TEST(UninstallFileContents, Sections)
{
    const Case cases[] = {
        {"no strings header: all of it is the item list, ~55 a directory, ~ and ! alone nothing",
         "C:\\App\\a.txt\r\n~C:\\App\\Data\r\n!.hello\r\n\r\n~55\r\nCaption\r\n~\r\n!\r\n",
         "F C:\\App\\a.txt\nD C:\\App\\Data\nK .hello\nD 55\nF Caption\n", "", ""},
        {"the writer's layout",
         "C:\\App\\a.txt\r\n\r\n\r\n[Strings]\r\n~53\r\nRemove it?\r\n~55\r\nRemove\r\n",
         "F C:\\App\\a.txt\n", "53=Remove it?\n55=Remove\n", ""},
        {"headers in any letter case; the text before [Associations] loses its line ends",
         "a\r\n[STRINGS]\r\n~71\r\nGoing\r\n\r\n\r\n[associations]\r\n.q~!~Q.File~!~open\r\n",
         "F a\n", "71=Going\n", ".q|Q.File|open\n"},
        {"[Associations] before [Strings] is no section",
         "[Associations]\r\n.q~!~Q~!~open\r\n[Strings]\r\n~10\r\nx\r\n",
         "F [Associations]\nF .q~!~Q~!~open\n", "10=x\n", ""},
        {"a text of several lines keeps its own line ends, trailing blanks cut",
         "[Strings]\r\n~10\r\nOne\r\nTwo\nThree \t\r\n~15\r\n\r\n~20\rlast",
         "", "10=One\r\nTwo\nThree\n15=\n20=last\n", ""},
        {"numbers outside 1..1000 and their text lines are dropped",
         "[Strings]\r\n~0\r\nzero\r\n~1001\r\nbig\r\n~-5\r\nminus\r\n~x\r\nnone\r\n~1000\r\nlast\r\n",
         "", "1000=last\n", ""},
        {"the number is the line's first number",
         "[Strings]\n~ 12 apples\ntwelve\n~7x\nseven\n", "", "12=twelve\n7=seven\n", ""},
        {"LF CR and lone CR end lines too",
         "C:\\a\n\r~C:\\d\r[Strings]\n\r~34\n\rdone\n\r", "F C:\\a\nD C:\\d\n", "34=done\n", ""},
        {"association lines with missing or blank fields are dropped",
         "[Strings]\r\n[Associations]\r\n.a\r\n.b~!~B\r\n.c~!~C~!~\r\n~!~D~!~open\r\n.e~!~ ~!~open\r\n"
         "\r\n.f~!~F~!~open~!~more\r\n.g~!~G~!~edit",
         "", "", ".f|F|open~!~more\n.g|G|edit\n"},
    };
    for (const Case& c : cases) {
        // All three parts are checked for every case, so a line read into the wrong section shows
        // up on both sides.
        const UninstallFileContents contents = readUninstallFile(String(c.text.data(), static_cast<int>(c.text.size())));
        EXPECT_EQ(c.items, items(contents)) << c.name;
        EXPECT_EQ(c.messages, messages(contents)) << c.name;
        EXPECT_EQ(c.associations, associations(contents)) << c.name;
    }
}

TEST(UninstallFileContents, AtMostFiveHundredMessagePasses)
{
    // The rest of the "[Strings]" line is the first pass; each blank line one more.
    const std::string last = "[Strings]" + repeat("\r\n", 499) + "~7\r\nseven\r\n";
    // The header line's rest and 499 line breaks put "~7" on the 500th pass, still read; one more
    // break puts it past the limit.
    EXPECT_EQ("7=seven\n", messages(readUninstallFile(last.c_str())));
    const std::string beyond = "[Strings]" + repeat("\r\n", 500) + "~7\r\nseven\r\n";
    EXPECT_EQ("", messages(readUninstallFile(beyond.c_str())));
    // A kept number's text lines take no passes of their own; a dropped one's do.
    const std::string kept = "[Strings]\r\n~8\r\n" + repeat("x\r\n", 600) + "~9\r\nnine\r\n";
    // The 600 text lines of message 8 take no passes, so 9 is still read; after the dropped 0 each
    // line takes a pass and 9 is never reached.
    EXPECT_EQ(2, readUninstallFile(kept.c_str()).messages.Count());
    const std::string dropped = "[Strings]\r\n~0\r\n" + repeat("x\r\n", 600) + "~9\r\nnine\r\n";
    EXPECT_EQ("", messages(readUninstallFile(dropped.c_str())));
}

TEST(UninstallFileContents, AtMostFiveHundredAssociationLines)
{
    // Empty lines count: the rest of the header line, then 498 empty ones, then the 500th.
    const std::string last = "[Strings][Associations]" + repeat("\r\n", 499) + ".z~!~Z~!~open\r\n";
    // The header line's rest, 498 empty lines and then the association make 500 lines, still read;
    // one more empty line puts it beyond.
    EXPECT_EQ(".z|Z|open\n", associations(readUninstallFile(last.c_str())));
    const std::string beyond = "[Strings][Associations]" + repeat("\r\n", 500) + ".z~!~Z~!~open\r\n";
    EXPECT_EQ("", associations(readUninstallFile(beyond.c_str())));
}

TEST(UninstallFileContents, ReadsWhatTheInstallerWrites)
{
    Language table;
    table.reset(1, 72);
    // Each uninstall string gets its own text, and number 10 then two lines, so the CRLF inside a
    // message has to survive the trip through the file.
    for (int n : kUninstallStringNumbers) {
        String text;
        text.Format("Text %d", n);
        table.setText(n, 0, text);
    }
    String twoLines("First line\r\nsecond line");
    table.setText(10, 0, twoLines);
    InstallTexts texts;
    texts.addUninstallEntry("C:\\App\\a.exe", UninstallEntryKind::File);
    texts.addUninstallEntry("C:\\App\\Data", UninstallEntryKind::Directory);
    texts.addUninstallEntry(".hello", UninstallEntryKind::Other);
    // Associations go in as one CRLF-separated text in the "~!~" layout the reader splits.
    texts.associations = ".hello~!~Hello.File~!~open\r\n.bye~!~Bye.File~!~print\r\n";

    const UninstallFileContents c = readUninstallFile(uninstallFileText(texts, table));
    EXPECT_EQ("F C:\\App\\a.exe\nD C:\\App\\Data\nK .hello\n", items(c));
    std::string expected = "10=First line\r\nsecond line\n";
    for (int n : kUninstallStringNumbers)
        if (n != 10)
            expected += std::to_string(n) + "=Text " + std::to_string(n) + "\n";
    EXPECT_EQ(expected, messages(c));
    // The highest message number read from these strings is 71.
    EXPECT_EQ(71, c.highestMessage());
    EXPECT_EQ(".hello|Hello.File|open\n.bye|Bye.File|print\n", associations(c));
}
