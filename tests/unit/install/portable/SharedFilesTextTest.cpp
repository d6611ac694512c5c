/*
 * Tests the shared-files list: appendSharedFileEntry writes each entry quoted, byte for byte, with
 * semicolons between entries, and takeSharedFileEntry removes the first entry from the front of
 * the text. The reader strips trailing markers into flags: "^" for a COM server, a blank for a
 * file to leave and kSharedTypeLibraryMarker for a type library, taken in that order, each at most
 * once. A text that is empty or does not start with a quote is left untouched and gives no entry;
 * an empty entry, even one made only of markers, is removed but also gives no entry.
 */
#include "install/portable/SharedFilesText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SharedFilesText, WrittenByteForByteAndReadBack)
{
    // The type-library marker is a single character put straight after the path.
    const std::string typeLibrary = std::string("C:\\W\\S\\t.tlb") + kSharedTypeLibraryMarker;
    const std::vector<std::string> entries = {"C:\\Common\\lib.dll", "C:\\W\\S\\sys.dll ", "C:\\W\\S\\com.dll^",
                                              typeLibrary};
    String text;
    for (const std::string& e : entries)
        appendSharedFileEntry(text, e.c_str());
    EXPECT_EQ("\"C:\\Common\\lib.dll\";\"C:\\W\\S\\sys.dll \";\"C:\\W\\S\\com.dll^\";\"" + typeLibrary + "\"",
              std::string(text.CStr()));

    struct Expected {
        const char* path;
        bool comServer, leave, typeLibrary;
    };
    const Expected expected[] = {
        {"C:\\Common\\lib.dll", false, false, false},
        {"C:\\W\\S\\sys.dll", false, true, false},
        {"C:\\W\\S\\com.dll", true, false, false},
        {"C:\\W\\S\\t.tlb", false, false, true},
    };
    for (const Expected& e : expected) {
        SharedFileEntry entry;
        // Each take removes one entry and its semicolon, so the four come back in the order
        // written and the text ends empty.
        ASSERT_TRUE(takeSharedFileEntry(text, entry)) << e.path;
        EXPECT_STREQ(e.path, entry.path.CStr());
        EXPECT_EQ(e.comServer, entry.comServer) << e.path;
        EXPECT_EQ(e.leave, entry.leave) << e.path;
        EXPECT_EQ(e.typeLibrary, entry.typeLibrary) << e.path;
    }
    EXPECT_TRUE(text.IsEmpty());
    SharedFileEntry entry;
    EXPECT_FALSE(takeSharedFileEntry(text, entry));
}

TEST(SharedFilesText, ReaderTakesUpToThreeMarkersInOrderAndStopsAtTheListsEnd)
{
    struct Case {
        std::string text;
        bool taken;
        const char* path;
        bool comServer, leave, typeLibrary;
        const char* rest;
    };
    // The marker alone, to splice into the case texts.
    const std::string a9(1, kSharedTypeLibraryMarker);
    const Case cases[] = {
        // Taken off as "^", then " ", then 0xA9; each only once.
        {"\"x" + a9 + " ^\";\"y\"", true, "x", true, true, true, "\"y\""},
        {"\"x^^\"", true, "x^", true, false, false, ""},
        // A blank before a type-library marker is part of the path.
        {"\"x " + a9 + "\"", true, "x ", false, false, true, ""},
        // An unclosed entry runs to the end.
        {"\"x y", true, "x y", false, false, false, ""},
        {"", false, nullptr, false, false, false, ""},
        {"x;\"y\"", false, nullptr, false, false, false, "x;\"y\""},
        // An empty entry ends the list, also one made only of markers.
        {"\"\";\"y\"", false, nullptr, false, false, false, "\"y\""},
        {"\" ^\";\"y\"", false, nullptr, false, false, false, "\"y\""},
    };
    for (const Case& c : cases) {
        String text(c.text.c_str(), static_cast<int>(c.text.size()));
        SharedFileEntry entry;
        // The path is printed on failure too, to show what a wrong take produced.
        ASSERT_EQ(c.taken, takeSharedFileEntry(text, entry)) << c.text << " -> " << entry.path.CStr();
        // The rest is checked whether or not an entry was taken, since a failed take can still
        // consume an empty entry.
        EXPECT_STREQ(c.rest, text.CStr()) << c.text;
        if (!c.taken)
            continue;
        EXPECT_STREQ(c.path, entry.path.CStr()) << c.text;
        EXPECT_EQ(c.comServer, entry.comServer) << c.text;
        EXPECT_EQ(c.leave, entry.leave) << c.text;
        EXPECT_EQ(c.typeLibrary, entry.typeLibrary) << c.text;
    }
}
