/*
 * Runs deleteProductKey on keys below a scratch key under Software. The product key goes with all
 * below it, each parent goes only while left empty, and the walk stops at Software.
 */
#include "uninstall/ProductKeyRemoval.h"

#include "tests/win/support/ScratchKey.h"

#include <gtest/gtest.h>

#include <string>

// The product key goes with everything below it; each key above it only while it is left
// empty, and never Software itself.
TEST(ProductKeyRemoval, DeletesTheKeyThenEachParentLeftEmpty)
{
    ScratchKey scratch;
    ASSERT_TRUE(scratch.CreateKey("Keep\\Vendor\\Product\\Settings"));
    ASSERT_TRUE(scratch.WriteRaw("Keep\\Vendor\\Product", "Size", REG_SZ, std::string("big", 4)));
    ASSERT_TRUE(scratch.WriteRaw("Keep", "Other", REG_SZ, std::string("x", 2)));
    // Product goes despite its Settings subkey and Size value. Vendor is then empty and goes. Keep
    // holds Other and stays.
    deleteProductKey((scratch.SoftwarePath() + "\\Keep\\Vendor\\Product").c_str(), true);
    EXPECT_FALSE(scratch.KeyExists("Keep\\Vendor"));
    EXPECT_TRUE(scratch.KeyExists("Keep"));  // holds a value

    ASSERT_TRUE(scratch.CreateKey("Busy\\Product"));
    ASSERT_TRUE(scratch.CreateKey("Busy\\OtherProduct"));
    // The trailing backslash is accepted. Busy still holds OtherProduct, so it stays.
    deleteProductKey((scratch.SoftwarePath() + "\\Busy\\Product\\").c_str(), true);
    EXPECT_FALSE(scratch.KeyExists("Busy\\Product"));
    EXPECT_TRUE(scratch.KeyExists("Busy\\OtherProduct"));
}

TEST(ProductKeyRemoval, AnEmptyScratchTreeGoesUpToSoftware)
{
    ScratchKey scratch;
    ASSERT_TRUE(scratch.CreateKey("A\\B"));
    deleteProductKey((scratch.SoftwarePath() + "\\A\\B").c_str(), true);
    // Even the scratch key goes once emptied. Opening Software afterwards shows it is kept.
    EXPECT_FALSE(scratch.KeyExists(""));
    HKEY software = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software));
    RegCloseKey(software);
}
