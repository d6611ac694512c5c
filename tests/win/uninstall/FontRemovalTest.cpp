/*
 * Drives removeFonts with a text of quoted pairs against a scratch key and folder, each pair a
 * font's value name and then its file name. Each pair taken removes both the registry value and
 * the file, and the text is left empty once all are taken. Malformed text returns false and
 * removes nothing.
 */
#include "uninstall/FontRemoval.h"

#include "tests/win/support/ScratchFolder.h"
#include "tests/win/support/ScratchKey.h"

#include <gtest/gtest.h>

#include <string>

// A scratch key stands for the fonts key, a scratch folder for the fonts folder.
TEST(FontRemoval, EachPairLosesItsValueAndItsFile)
{
    ScratchKey fonts;
    ScratchFolder folder;
    // The data "x.ttf" matches none of the files, yet quiva.ttf and quivb.ttf are removed below,
    // so the file names are taken from the text, not from the values.
    for (const char* name : {"Quiv A (TrueType)", "Quiv \"B\" (TrueType)", "Quiv C (TrueType)"})
        ASSERT_TRUE(fonts.WriteRaw("Fonts", name, REG_SZ, std::string("x.ttf", 6)));
    const std::string a = folder.WriteFile("quiva.ttf", "a");
    const std::string b = folder.WriteFile("quivb.ttf", "b");
    const std::string c = folder.WriteFile("quivc.ttf", "c");
    // The read-only flag does not keep b: it is expected gone too.
    SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_READONLY);

    // The pairs are separated by blanks, a CR LF and a tab. The doubled quotes stand for one quote
    // and so match the value name with "B" in quotes. Quiv C is not named and keeps both its value
    // and its file.
    String text("\"Quiv A (TrueType)\" \"quiva.ttf\" \r\n\t\"Quiv \"\"B\"\" (TrueType)\" \"quivb.ttf\" ");
    EXPECT_TRUE(removeFonts(text, HKEY_CURRENT_USER, (fonts.Path() + "\\Fonts").c_str(), folder.Path().c_str()));
    DWORD type;
    std::string bytes;
    EXPECT_FALSE(fonts.ReadRaw("Fonts", "Quiv A (TrueType)", type, bytes));
    EXPECT_FALSE(fonts.ReadRaw("Fonts", "Quiv \"B\" (TrueType)", type, bytes));
    EXPECT_TRUE(fonts.ReadRaw("Fonts", "Quiv C (TrueType)", type, bytes));
    EXPECT_FALSE(ScratchFolder::Exists(a));
    EXPECT_FALSE(ScratchFolder::Exists(b));
    EXPECT_TRUE(ScratchFolder::Exists(c));
    EXPECT_STREQ("", text.CStr());
}

TEST(FontRemoval, ATextThatDoesNotBeginWithAQuoteTouchesNothing)
{
    ScratchKey fonts;
    ScratchFolder folder;
    ASSERT_TRUE(fonts.WriteRaw("Fonts", "Quiv A (TrueType)", REG_SZ, std::string("quiva.ttf", 10)));
    const std::string a = folder.WriteFile("quiva.ttf", "a");
    // In turn: no leading quote, an empty name, and an unquoted file name. Each returns false, and
    // the value and file checked after the loop survive all three.
    for (const char* given : {"  Quiv A \"quiva.ttf\"", "\"\" \"quiva.ttf\"", "\"Quiv A (TrueType)\" quiva.ttf"}) {
        String text(given);
        EXPECT_FALSE(removeFonts(text, HKEY_CURRENT_USER, (fonts.Path() + "\\Fonts").c_str(), folder.Path().c_str()))
            << given;
    }
    DWORD type;
    std::string bytes;
    EXPECT_TRUE(fonts.ReadRaw("Fonts", "Quiv A (TrueType)", type, bytes));
    EXPECT_TRUE(ScratchFolder::Exists(a));
}
