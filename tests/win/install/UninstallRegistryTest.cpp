/*
 * Tests WriteUninstallRegistry with the values that uninstallEntryValues derives from an
 * UninstallEntryFacts, written under a scratch key. facts() supplies a full set of facts. The
 * fixture reads each value back raw, as text cut at the first NUL, or as a DWORD, with "<missing>"
 * or -1 standing for a value that is absent. Rewriting the same key with fields emptied checks
 * that their values are deleted rather than left from the first write.
 */
#include "install/UninstallRegistry.h"

#include "tests/win/support/ScratchKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

UninstallEntryFacts facts()
{
    UninstallEntryFacts f;
    f.keyName = "Scratch Product";
    f.uninstallerPath = "C:\\Program Files\\Scratch\\Uninstall.exe";
    f.productName = "Scratch Product";
    f.installerPath = "C:\\setup.exe";
    f.displayVersion = "3.25b";
    f.publisher = "Quiv";
    // The product flags come back as the text "4", not as a DWORD.
    f.productFlags = 4;
    f.displayTitle = "Scratch Setup";
    f.topColor = 0x804000;
    f.bottomColor = 0x200000;
    f.installLocation = "C:\\Scratch";
    f.installDate = "3/5/07 2:07:09p";
    return f;
}

class UninstallRegistryTest : public testing::Test {
protected:
    bool write(const UninstallEntryFacts& f)
    {
        return WriteUninstallRegistry(HKEY_CURRENT_USER, (scratch / "Product").c_str(), uninstallEntryValues(f),
                                      texts);
    }
    // The value's bytes; "<missing>" when it cannot be read. type receives its type.
    std::string raw(const char* name, DWORD& type)
    {
        std::string bytes;
        if (!scratch.ReadRaw("Product", name, type, bytes))
            return "<missing>";
        return bytes;
    }
    // Strings are stored with their terminating NUL, so the text is cut there; the type must match
    // expectedType, which is REG_SZ unless given.
    std::string text(const char* name, DWORD expectedType = REG_SZ)
    {
        DWORD type = 0;
        std::string bytes = raw(name, type);
        if (bytes == "<missing>")
            return bytes;
        EXPECT_EQ(type, expectedType) << name;
        return bytes.substr(0, bytes.find('\0'));
    }
    long number(const char* name)
    {
        DWORD type = 0;
        std::string bytes = raw(name, type);
        if (bytes == "<missing>")
            return -1;
        EXPECT_EQ(type, DWORD(REG_DWORD)) << name;
        DWORD n = 0;
        // At most four bytes are copied into the zeroed DWORD.
        std::memcpy(&n, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
        return static_cast<long>(n);
    }

    ScratchKey scratch;
    InstallTexts texts;
};

} // namespace

TEST_F(UninstallRegistryTest, WritesTheEntryWithItsTypes)
{
    Array<UninstallData> records(3);
    // Each extra record gives name, type code and value: code 1 comes back as REG_SZ, 4 as a DWORD
    // parsed from "120", and 2 as REG_EXPAND_SZ with %TEMP% left unexpanded.
    records[0] = UninstallData{"HelpLink", 1, "https://example.invalid"};
    records[1] = UninstallData{"EstimatedSize", 4, "120"};
    records[2] = UninstallData{"Notes", 2, "%TEMP%\\notes"};
    UninstallEntryFacts f = facts();
    f.records = &records;
    EXPECT_TRUE(write(f));
    EXPECT_EQ(std::string(texts.errors.CStr()), "");
    // The path in quotes: with its blank, unquoted it could start "C:\Program.exe".
    EXPECT_EQ(text("UninstallString"), "\"C:\\Program Files\\Scratch\\Uninstall.exe\" /u:\"Scratch Product\"");
    // The quiet form puts /a before the /u argument.
    EXPECT_EQ(text("QuietUninstallString"), "\"C:\\Program Files\\Scratch\\Uninstall.exe\" /a /u:\"Scratch Product\"");
    EXPECT_EQ(text("DisplayVersion"), "3.25b");
    // "3.25b" splits into major 3 and minor 25; the trailing letter is not part of either number.
    EXPECT_EQ(number("VersionMajor"), 3);
    EXPECT_EQ(number("VersionMinor"), 25);
    EXPECT_EQ(text("ProductFlags"), "4");
    // Facts that are not set produce no value: no SharedPath text and no ShortcutMode number.
    EXPECT_EQ(text("SharedPath"), "<missing>");
    EXPECT_EQ(number("ShortcutMode"), -1);
    EXPECT_EQ(number("BottomColor"), 0x200000);
    // MonoColor is written as 0 while monoColor is false.
    EXPECT_EQ(number("MonoColor"), 0);
    EXPECT_EQ(text("HelpLink"), "https://example.invalid");
    EXPECT_EQ(number("EstimatedSize"), 120);
    EXPECT_EQ(text("Notes", REG_EXPAND_SZ), "%TEMP%\\notes");
    EXPECT_EQ(text("InstallLocation"), "C:\\Scratch");
    EXPECT_EQ(text("InstallDate"), "3/5/07 2:07:09p");
}

TEST_F(UninstallRegistryTest, RewriteWithoutVersionAndSingleColourDeletesTheirValues)
{
    ASSERT_TRUE(write(facts()));
    UninstallEntryFacts f = facts();
    f.displayVersion = "";
    f.publisher = "";
    f.monoColor = true;
    // The second write over the same key must delete the values the first one made.
    EXPECT_TRUE(write(f));
    EXPECT_EQ(std::string(texts.errors.CStr()), "");
    for (const char* gone : {"DisplayVersion", "Publisher"})
        EXPECT_EQ(text(gone), "<missing>") << gone;
    for (const char* gone : {"VersionMajor", "VersionMinor", "BottomColor"})
        EXPECT_EQ(number(gone), -1) << gone;
    EXPECT_EQ(number("MonoColor"), 1);
    // The top colour stays; with a single colour only the bottom one goes.
    EXPECT_EQ(number("TopColor"), 0x804000);
}

TEST_F(UninstallRegistryTest, KeyThatCannotBeOpenedIsReported)
{
    // A handle value that names no open key, so opening the subkey fails and exactly
    // kUninstallRegistryError is reported.
    EXPECT_FALSE(WriteUninstallRegistry(reinterpret_cast<HKEY>(0x1234), "Software\\x", uninstallEntryValues(facts()),
                                        texts));
    EXPECT_STREQ(texts.errors.CStr(), kUninstallRegistryError);
}
