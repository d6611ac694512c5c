/*
 * Checks that productFontsText lists each font not left at uninstall as its quoted title and
 * quoted stored name, each followed by a blank, with quotes inside a title doubled, and that no
 * fonts give an empty text.
 */
#include "install/portable/ProductFontsText.h"

#include <gtest/gtest.h>

TEST(ProductFontsText, PairsOfFontsNotLeftAtUninstall)
{
    Vector<InstalledFont> fonts;
    InstalledFont font;
    font.title = "Face Regular (TrueType)";
    font.storedName = "face.ttf";
    fonts.Append(font);
    font.title = "Kept";
    font.storedName = "kept.ttf";
    font.leaveAtUninstall = true;
    fonts.Append(font);
    font.title = "Say \"Hi\"";
    font.storedName = "hi.ttf";
    font.leaveAtUninstall = false;
    fonts.Append(font);
    EXPECT_STREQ("\"Face Regular (TrueType)\" \"face.ttf\" \"Say \"\"Hi\"\"\" \"hi.ttf\" ",
                 productFontsText(fonts).CStr());
    EXPECT_STREQ("", productFontsText(Vector<InstalledFont>()).CStr());
}
