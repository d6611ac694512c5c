#include "install/Fonts.h"

#include "tests/win/support/ScratchKey.h"

#include <gtest/gtest.h>

#include <string>

TEST(Fonts, TitleNamesTheFileInTheFontsKey)
{
    ScratchKey scratch;
    const std::string key = scratch / "Fonts";
    // The file is not in the fonts folder, so loading it fails; the value is entered all the same.
    EXPECT_FALSE(RegisterFont(HKEY_CURRENT_USER, key.c_str(), "Face Regular (TrueType)", "quiv-no-such-face.ttf"));
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(scratch.ReadRaw("Fonts", "Face Regular (TrueType)", type, bytes));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_EQ(std::string("quiv-no-such-face.ttf", 22), bytes);
    // Without a title nothing is entered: the key's default value stays unset.
    RegisterFont(HKEY_CURRENT_USER, key.c_str(), "", "other.ttf");
    EXPECT_FALSE(scratch.ReadRaw("Fonts", "", type, bytes));
}
