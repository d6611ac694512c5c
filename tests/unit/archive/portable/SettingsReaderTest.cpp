// The settings block, written by the builder and read back by the engine's reader.
#include "archive/portable/SettingsReader.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/SettingsWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Builds the std::string from Length() rather than from the terminator, so the zero bytes inside
// the bitmap ("BM\0\1\2\xFF") and the patch ("\1\0\2") stay in the comparison.
std::string str(const String& s)
{
    return std::string(s.CStr(), static_cast<size_t>(s.Length()));
}

// A small sound product: one language with two messages.
ProductSpec minimalSpec()
{
    // Every test starts from this spec and changes only the fields it probes. The volume base name
    // must be set here because an empty or blank one is rejected with kCorruptVolumeName (see
    // RangeChecksGiveTheirCodes).
    ProductSpec spec;
    spec.productName = "App";
    spec.volumeBaseName = "DATA";
    spec.languages = {{"English", {"App Setup", "Install?"}}};
    return spec;
}

struct Result {
    // Starts at -1, so a Result that never reached read() cannot pass a check for 0.
    int code = -1;
    String productName;
    ProductSettings settings;
    Language languages;
};

// Fixes windowsDir to C:\WINDOWS, which the <OS> cases of DerivedValues expect back. The file size
// defaults to 1 MiB; only the range tests pass 4096 to reach the patch offset limit.
void readBytes(const std::vector<uint8_t>& block, Result& r, const char* runName = "",
               int64_t fileSize = 1 << 20)
{
    SettingsReader reader;
    reader.windowsDir = "C:\\WINDOWS";
    reader.programFileSize = fileSize;
    // productName goes in and comes out. A non-empty run name stays as given
    // (RunNameWinsOverTheBlocksName). An empty one is replaced by the block's name, which is why
    // EveryFieldRoundTrips expects "App" here.
    r.productName = runName;
    r.code = reader.read(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()),
                         r.productName, r.settings, r.languages);
}

void readSpec(const ProductSpec& spec, Result& r, const char* runName = "")
{
    // Writes the spec with the builder's writeSettings and reads the bytes straight back, so a
    // field shift shared by writer and reader goes unseen. The hand-built test below exists for
    // that case.
    readBytes(writeSettings(spec), r, runName);
}

} // namespace

TEST(SettingsReader, EveryFieldRoundTrips)
{
    ProductSpec spec = minimalSpec();
    // productFlagMask(63) sets the top bit of the 64-bit value, so the check fails unless both
    // 32-bit halves of the flags are carried.
    spec.productFlags = productFlagMask(kFlagUninstallSupport) | productFlagMask(kFlagMasterUpdate) |
                        productFlagMask(63) | productFlagMask(kFlagMaximizedBackground);
    spec.stepDelay = 9999;
    spec.shortcutMode = 7;
    spec.uninstallerTime = {2024, 5, 17, 13, 45, 59};
    spec.publisher = "Maker";
    spec.sharedPath = "Shared";
    // Stored as "Menu" but read as "Maker\App": with a publisher, a non-empty start menu is
    // rebuilt as publisher\product (see DerivedValues).
    spec.productStartMenu = "Menu";
    spec.defaultDirectory = "C:\\Apps\\App";
    spec.displayVersion = "1.2.3";
    spec.productRegistry = "Maker\\App";
    spec.bitmapSize = 100;
    // Twenty licence texts is the most accepted; twenty-one gives kCorruptLicenceCount. The
    // distinct last entry checks that the last slot is read, not only the first.
    spec.licenceTexts = std::vector<std::string>(20, "licence");
    spec.licenceTexts[19] = "last licence";
    spec.readmeTexts = {"readme 1", "readme 2"};
    spec.uninstallSubdir = "Uninstall";
    spec.volumeBaseName = "VOL";
    spec.uninstallerFileName = "Uninst.exe";
    spec.uninstallKeyName = "AppKey";
    spec.titleColor = 0x00112233;
    spec.titleShadow = 2;
    spec.topColor = 0x00FF0000;
    spec.bottomColor = 0x000000FF;
    spec.backgroundBitmap = {'B', 'M', 0, 1, 2, 0xFF};
    spec.masterKeyName = "Master";
    spec.desktopFolder = "Desk";
    spec.batchText1 = "echo 1";
    spec.batchText2 = "echo 2";
    spec.batchText3 = "echo 3";
    spec.uninstallBatch1 = "echo u1";
    spec.uninstallBatch2 = "echo u2";
    // Values 1..N make a shifted or reversed copy visible at reserved[0] and reserved[19].
    for (int i = 0; i < kSettingsReservedSize; ++i)
        spec.reserved[i] = static_cast<uint8_t>(i + 1);
    spec.excludedSystems = kExcludeWin32s | kExcludeServer2003;
    spec.multiVolume = 1;
    spec.firstVolumeNumber = 2;
    spec.patchOffset = 1000;
    spec.patchBytes = {1, 0, 2};
    // The first record has condition -1 and an empty value; the second has condition 4 and a
    // value. This covers both kinds of record that the reader must keep aligned.
    spec.deletions = {{"%InstallDir%\\*.tmp", -1, "", 2}, {"old.dll", 4, "1234", 0}};
    spec.associations = {{1, ".app", "App.File", "App file", "open", "&Open", "\"%1\"", "English", "app.ico"}};
    spec.uninstallValues = {{"HelpLink", 1, "http://x"}, {"NoModify", 4, "1"}};
    // Two messages for Deutsch and one for English. The writer pads English to two, so the reader
    // reports messageCount 2 and an empty second English message.
    spec.languages = {{"Deutsch", {"Titel", "Frage"}}, {"English", {"Title"}}};

    Result r;
    readSpec(spec, r);
    ASSERT_EQ(0, r.code);
    const ProductSettings& s = r.settings;
    EXPECT_EQ(spec.productFlags, s.productFlags);
    EXPECT_EQ(9999, s.stepDelay);
    EXPECT_EQ(7, s.shortcutMode);
    EXPECT_EQ(2024, s.uninstallerTime.year);
    EXPECT_EQ(5, s.uninstallerTime.month);
    EXPECT_EQ(17, s.uninstallerTime.day);
    EXPECT_EQ(13, s.uninstallerTime.hour);
    EXPECT_EQ(45, s.uninstallerTime.minute);
    EXPECT_EQ(59, s.uninstallerTime.second);
    EXPECT_EQ("Maker", str(s.publisher));
    EXPECT_EQ("App", str(s.productName));
    EXPECT_EQ("App", str(r.productName));
    EXPECT_EQ("Shared", str(s.sharedPath));
    EXPECT_EQ("Maker\\App", str(s.productStartMenu));
    EXPECT_EQ("C:\\Apps\\App", str(s.defaultDirectory));
    EXPECT_EQ("1.2.3", str(s.displayVersion));
    EXPECT_EQ("Maker\\App", str(s.productRegistry));
    EXPECT_EQ(100u, s.bitmapSize);
    ASSERT_EQ(20, s.licenceCount);
    EXPECT_EQ("licence", str(s.licenceTexts[0]));
    EXPECT_EQ("last licence", str(s.licenceTexts[19]));
    ASSERT_EQ(2, s.readmeCount);
    EXPECT_EQ("readme 2", str(s.readmeTexts[1]));
    EXPECT_EQ("Uninstall", str(s.uninstallSubdir));
    EXPECT_EQ("VOL", str(s.volumeBaseName));
    EXPECT_EQ("Uninst.exe", str(s.uninstallerFileName));
    EXPECT_EQ("AppKey", str(s.uninstallKeyName));
    EXPECT_EQ(0x00112233u, s.titleColor);
    EXPECT_EQ(2, s.titleShadow);
    EXPECT_EQ(0x00FF0000u, s.topColor);
    EXPECT_EQ(0x000000FFu, s.bottomColor);
    // False because the top and bottom colours differ; MonoColorWhenTopEqualsBottom covers the
    // true case.
    EXPECT_FALSE(s.monoColor);
    EXPECT_EQ(std::string("BM\0\1\2\xFF", 6), str(s.backgroundBitmap));
    EXPECT_EQ("Master", str(s.masterKeyName));
    EXPECT_EQ("Desk", str(s.desktopFolder));
    EXPECT_EQ("echo 1", str(s.batchText1));
    EXPECT_EQ("echo 2", str(s.batchText2));
    EXPECT_EQ("echo 3", str(s.batchText3));
    EXPECT_EQ("echo u1", str(s.uninstallBatch1));
    EXPECT_EQ("echo u2", str(s.uninstallBatch2));
    EXPECT_EQ(1, s.reserved[0]);
    EXPECT_EQ(20, s.reserved[19]);
    EXPECT_EQ(static_cast<uint32_t>(kExcludeWin32s | kExcludeServer2003), s.excludedSystems);
    EXPECT_EQ(1, s.multiVolume);
    EXPECT_EQ(2u, s.firstVolumeNumber);
    EXPECT_EQ(1000u, s.patchOffset);
    EXPECT_EQ(std::string("\1\0\2", 3), str(s.patchBytes));

    ASSERT_EQ(2, s.deletions.Count());
    EXPECT_EQ("%InstallDir%\\*.tmp", str(s.deletions[0].path));
    EXPECT_EQ(-1, s.deletions[0].condition);
    EXPECT_EQ(2u, s.deletions[0].flags);
    EXPECT_EQ("old.dll", str(s.deletions[1].path));
    EXPECT_EQ(4, s.deletions[1].condition);
    EXPECT_EQ("1234", str(s.deletions[1].value));

    ASSERT_EQ(1, s.associations.Count());
    const FileAssociation& a = s.associations[0];
    EXPECT_EQ(1u, a.flags);
    EXPECT_EQ(".app", str(a.extension));
    EXPECT_EQ("App.File", str(a.fileType));
    EXPECT_EQ("App file", str(a.description));
    EXPECT_EQ("open", str(a.verb));
    EXPECT_EQ("&Open", str(a.verbText));
    EXPECT_EQ("\"%1\"", str(a.command));
    EXPECT_EQ("English", str(a.language));
    EXPECT_EQ("app.ico", str(a.icon));

    ASSERT_EQ(2, s.uninstallValues.Count());
    EXPECT_EQ("HelpLink", str(s.uninstallValues[0].name));
    EXPECT_EQ(1, s.uninstallValues[0].type);
    EXPECT_EQ("http://x", str(s.uninstallValues[0].value));
    EXPECT_EQ(4, s.uninstallValues[1].type);

    // languageCount follows the number of languages, and messageCount follows the longer message
    // list after padding.
    ASSERT_EQ(2, r.languages.languageCount());
    ASSERT_EQ(2, r.languages.messageCount());
    EXPECT_EQ("Deutsch", str(r.languages.name(0)));
    // Index 1 is English, the last language named exactly "English" (see
    // InitialLanguageIsTheLastExactEnglish).
    EXPECT_EQ(1, r.languages.index());
    // text() takes the message index first and the language index second: message 1 of Deutsch is
    // "Frage". message() reads from the selected language.
    EXPECT_EQ("Frage", str(r.languages.text(1, 0)));
    EXPECT_EQ("", str(r.languages.text(1, 1)));  // padded by the writer
    EXPECT_EQ("Title", str(r.languages.message(0)));
}

// A block put together by hand, field by field in the documented order, each field with a
// value of its own: a mistake that the builder and the reader share (two fields swapped in
// both) passes the round trip above but not this.
TEST(SettingsReader, HandBuiltBlockInTheDocumentedOrder)
{
    std::vector<uint8_t> b;
    // The helpers write little-endian integers (u32 is the low u16, then the high one) and
    // zero-terminated texts, so each field takes exactly the bytes the reader expects.
    auto u8 = [&](uint32_t v) { b.push_back(static_cast<uint8_t>(v)); };
    auto u16 = [&](uint32_t v) { u8(v); u8(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v); u16(v >> 16); };
    auto text = [&](const char* t) { b.insert(b.end(), t, t + std::strlen(t) + 1); };
    const uint64_t flags = productFlagMask(kFlagUninstallSupport) | productFlagMask(kFlagMasterUpdate);
    // Low 32 bits first, then the high 32 bits.
    u32(static_cast<uint32_t>(flags));                // 1 product flags
    u32(static_cast<uint32_t>(flags >> 32));
    u16(1234);                                        // 2 step delay
    u8(1);                                            // 3 shortcut mode
    for (uint32_t v : {2021u, 6u, 15u, 13u, 14u, 15u}) // 4 uninstaller time
        u32(v);
    text("F5 Publisher");                             // 5
    text("F6 Product");                               // 6
    text("F7 Shared");                                // 7
    text("F8 Menu");                                  // 8
    text("C:\\F9 Default");                           // 9
    text("F10 Version");                              // 10
    text("F11 Registry");                             // 11
    // Field 12 must stay at or below 100 (101 gives kCorruptBitmapShare).
    u32(12);                                          // 12 bitmap share
    u32(1);                                           // 13 licence texts
    text("F13 Licence");
    u32(2);                                           // 14 read-me texts
    text("F14 Readme A");
    text("F14 Readme B");
    text("F15 Subdir");                               // 15
    text("F16VOL");                                   // 16 volume base name
    text("F17.exe");                                  // 17 uninstaller file name
    text("F18 Key");                                  // 18 uninstall key name
    u32(0x00191919);                                  // 19 title colour
    u8(20);                                           // 20 title shadow
    u32(0x00212121);                                  // 21 top colour
    u32(0x00222222);                                  // 22 bottom colour
    u32(3);                                           // 23 background bitmap
    text("BM");
    // This field is present only because kFlagMasterUpdate is set in the flags above; without the
    // flag the reader must skip it.
    text("F24 Master");                               // 24 (with the master flag)
    text("F25 Desk");                                 // 25
    text("F26 Batch1");                               // 26
    text("F27 Batch2");                               // 27
    text("F28 Batch3");                               // 28
    text("F29 UBatch1");                              // 29
    text("F30 UBatch2");                              // 30
    for (int i = 0; i < 20; ++i)                      // 31 reserved
        u8(31);
    u32(kExcludeNt4);                                 // 32 excluded systems
    u8(1);                                            // 33 multi-volume
    u32(34);                                          // 34 first volume number
    // The offset, length and bytes are present because of kFlagUninstallSupport. Offset 35 is well
    // under the default 1 MiB file size.
    u32(35);                                          // 35 patch offset (uninstall support),
    u32(2);                                           //    length and bytes
    u8('P');
    u8('T');
    // One record, then the end record. The end record has only the kDeletionEndName text, with no
    // condition, value or flags, so the association count follows it directly.
    text("F36 *.old");                                // 36 deletions: path, condition, value, flags
    u8(4);
    text("36");
    u32(2);
    text(kDeletionEndName);
    // The association count first, then the one record's flags.
    u32(1);                                           // 37 associations: flags, eight texts
    u32(1);
    for (const char* t : {".f37", "F37Type", "F37 Description", "f37verb", "F37 Verb Text",
                          "F37 Command", "F37 Language", "F37 Icon"})
        text(t);
    u32(1);                                           // 38 uninstall values: name, type, value
    text("F38Name");
    u8(4);
    text("38");
    // Language count as a byte and message count as a 32-bit value. Then all language names, then
    // one row of messages per message index.
    u8(1);                                            // 39 languages, messages, names, rows
    u32(1);
    text("English");
    text("F39 Title");
    // The block must end with this marker; any other value gives kCorruptEndMarker.
    u32(kSettingsEndMarker);                          // 40

    Result r;
    readBytes(b, r);
    ASSERT_EQ(0, r.code);
    const ProductSettings& s = r.settings;
    EXPECT_EQ(flags, s.productFlags);
    EXPECT_EQ(1234, s.stepDelay);
    EXPECT_EQ(1, s.shortcutMode);
    EXPECT_EQ(2021, s.uninstallerTime.year);
    EXPECT_EQ(15, s.uninstallerTime.second);
    EXPECT_EQ("F5 Publisher", str(s.publisher));
    EXPECT_EQ("F6 Product", str(s.productName));
    EXPECT_EQ("F7 Shared", str(s.sharedPath));
    // The stored "F8 Menu" is not kept: the reader builds publisher\product, which shows that
    // fields 5, 6 and 8 were read in that order.
    EXPECT_EQ("F5 Publisher\\F6 Product", str(s.productStartMenu));
    EXPECT_EQ("C:\\F9 Default", str(s.defaultDirectory));
    EXPECT_EQ("F10 Version", str(s.displayVersion));
    EXPECT_EQ("F11 Registry", str(s.productRegistry));
    EXPECT_EQ(12u, s.bitmapSize);
    ASSERT_EQ(1, s.licenceCount);
    EXPECT_EQ("F13 Licence", str(s.licenceTexts[0]));
    ASSERT_EQ(2, s.readmeCount);
    EXPECT_EQ("F14 Readme B", str(s.readmeTexts[1]));
    EXPECT_EQ("F15 Subdir", str(s.uninstallSubdir));
    EXPECT_EQ("F16VOL", str(s.volumeBaseName));
    EXPECT_EQ("F17.exe", str(s.uninstallerFileName));
    EXPECT_EQ("F18 Key", str(s.uninstallKeyName));
    EXPECT_EQ(0x00191919u, s.titleColor);
    EXPECT_EQ(20, s.titleShadow);
    EXPECT_EQ(0x00212121u, s.topColor);
    EXPECT_EQ(0x00222222u, s.bottomColor);
    EXPECT_EQ(std::string("BM\0", 3), str(s.backgroundBitmap));
    EXPECT_EQ("F24 Master", str(s.masterKeyName));
    EXPECT_EQ("F25 Desk", str(s.desktopFolder));
    EXPECT_EQ("F26 Batch1", str(s.batchText1));
    EXPECT_EQ("F27 Batch2", str(s.batchText2));
    EXPECT_EQ("F28 Batch3", str(s.batchText3));
    EXPECT_EQ("F29 UBatch1", str(s.uninstallBatch1));
    EXPECT_EQ("F30 UBatch2", str(s.uninstallBatch2));
    EXPECT_EQ(31, s.reserved[19]);
    EXPECT_EQ(static_cast<uint32_t>(kExcludeNt4), s.excludedSystems);
    EXPECT_EQ(1, s.multiVolume);
    EXPECT_EQ(34u, s.firstVolumeNumber);
    EXPECT_EQ(35u, s.patchOffset);
    EXPECT_EQ("PT", str(s.patchBytes));
    ASSERT_EQ(1, s.deletions.Count());
    EXPECT_EQ("F36 *.old", str(s.deletions[0].path));
    EXPECT_EQ(4, s.deletions[0].condition);
    EXPECT_EQ("36", str(s.deletions[0].value));
    EXPECT_EQ(2u, s.deletions[0].flags);
    ASSERT_EQ(1, s.associations.Count());
    const FileAssociation& a = s.associations[0];
    EXPECT_EQ(1u, a.flags);
    EXPECT_EQ(".f37", str(a.extension));
    EXPECT_EQ("F37Type", str(a.fileType));
    EXPECT_EQ("F37 Description", str(a.description));
    EXPECT_EQ("f37verb", str(a.verb));
    EXPECT_EQ("F37 Verb Text", str(a.verbText));
    EXPECT_EQ("F37 Command", str(a.command));
    EXPECT_EQ("F37 Language", str(a.language));
    EXPECT_EQ("F37 Icon", str(a.icon));
    ASSERT_EQ(1, s.uninstallValues.Count());
    EXPECT_EQ("F38Name", str(s.uninstallValues[0].name));
    EXPECT_EQ(4, s.uninstallValues[0].type);
    EXPECT_EQ("38", str(s.uninstallValues[0].value));
    EXPECT_EQ("F39 Title", str(r.languages.message(0)));
}

TEST(SettingsReader, ConditionalFieldsFollowTheirFlags)
{
    // Without the flags neither the master key nor the patch is in the block: the texts
    // written for them must not be read, or every later field would shift.
    ProductSpec spec = minimalSpec();
    // Values are set for the master key and the patch, but neither flag is on. The check is that
    // these values do not appear and that desktopFolder and the deletions after them still read
    // correctly.
    spec.masterKeyName = "Master";
    spec.patchOffset = 5;
    spec.patchBytes = {9, 9};
    spec.desktopFolder = "Desk";
    spec.deletions = {{"a.txt", 0, "", 0}};
    Result plain;
    readSpec(spec, plain);
    ASSERT_EQ(0, plain.code);
    EXPECT_EQ("", str(plain.settings.masterKeyName));
    EXPECT_EQ(0u, plain.settings.patchOffset);
    EXPECT_EQ("Desk", str(plain.settings.desktopFolder));
    EXPECT_EQ(1, plain.settings.deletions.Count());

    // With uninstall support and a patch offset of 0 there is no length and no bytes.
    spec.setFlag(kFlagUninstallSupport);
    // With uninstall support on but offset 0, the writer emits no length and no bytes, and the
    // reader must not expect them. The deletion path still reading "a.txt" proves nothing shifted.
    spec.patchOffset = 0;
    Result noPatch;
    readSpec(spec, noPatch);
    ASSERT_EQ(0, noPatch.code);
    EXPECT_EQ(0, noPatch.settings.patchBytes.Length());
    EXPECT_EQ("a.txt", str(noPatch.settings.deletions[0].path));

    // A master update with a blank key name updates a product of the own name.
    spec.setFlag(kFlagMasterUpdate);
    // A key made only of whitespace counts as blank and is replaced by the run name passed to the
    // reader.
    spec.masterKeyName = " \t";
    Result master;
    readSpec(spec, master, "Run Name");
    ASSERT_EQ(0, master.code);
    EXPECT_EQ("Run Name", str(master.settings.masterKeyName));
    EXPECT_EQ("Desk", str(master.settings.desktopFolder));
}

TEST(SettingsReader, DerivedValues)
{
    // Each case edits the spec, reads it with its run name, and compares one derived string taken
    // by get.
    struct Case {
        const char* what;
        std::function<void(ProductSpec&)> set;
        const char* runName;
        std::function<std::string(const ProductSettings&)> get;
        const char* expected;
    };
    auto shared = [](const ProductSettings& s) { return str(s.sharedPath); };
    auto menu = [](const ProductSettings& s) { return str(s.productStartMenu); };
    auto dir = [](const ProductSettings& s) { return str(s.defaultDirectory); };
    auto key = [](const ProductSettings& s) { return str(s.uninstallKeyName); };
    // The shared path is derived only with uninstall support and emptied without it. It keeps a
    // given value; otherwise it takes the run name, then a non-blank publisher, then the product
    // name.
    auto withSupport = [](ProductSpec& p) { p.setFlag(kFlagUninstallSupport); };
    const Case cases[] = {
        {"shared path from a blank publisher", [&](ProductSpec& p) { withSupport(p); p.publisher = "  "; }, "", shared, "App"},
        {"shared path from the publisher", [&](ProductSpec& p) { withSupport(p); p.publisher = "Maker"; }, "", shared, "Maker"},
        {"shared path from the /n: name", withSupport, "Other", shared, "Other"},
        {"shared path kept", [&](ProductSpec& p) { withSupport(p); p.sharedPath = "S"; }, "", shared, "S"},
        {"shared path emptied without uninstall support", [](ProductSpec& p) { p.sharedPath = "S"; }, "", shared, ""},
        {"start menu with publisher", [](ProductSpec& p) { p.publisher = "Maker"; p.productStartMenu = "X"; }, "", menu, "Maker\\App"},
        {"start menu without publisher", [](ProductSpec& p) { p.productStartMenu = "Programs\\"; }, "", menu, "Programs\\App"},
        {"start menu empty stays empty", [](ProductSpec& p) { p.publisher = "Maker"; }, "", menu, ""},
        {"default directory from the product", [](ProductSpec&) {}, "", dir, "App"},
        {"default directory with <OS>", [](ProductSpec& p) { p.defaultDirectory = "<OS>\\Folder"; }, "", dir, "C:\\WINDOWS\\Folder"},
        {"default directory with two <os>", [](ProductSpec& p) { p.defaultDirectory = "<os>;<Os>"; }, "", dir, "C:\\WINDOWS;C:\\WINDOWS"},
        {"master directory kept", [](ProductSpec& p) { p.defaultDirectory = "<Master>"; }, "", dir, "<Master>"},
        {"uninstall key from a blank name", [](ProductSpec& p) { p.uninstallKeyName = "\r\n"; }, "", key, "App"},
        {"uninstall key kept", [](ProductSpec& p) { p.uninstallKeyName = "K"; }, "", key, "K"},
    };
    // Each case starts from a fresh minimalSpec, so no edit from an earlier case leaks into a
    // later one.
    for (const Case& c : cases) {
        ProductSpec spec = minimalSpec();
        c.set(spec);
        Result r;
        readSpec(spec, r, c.runName);
        ASSERT_EQ(0, r.code) << c.what;
        EXPECT_EQ(c.expected, c.get(r.settings)) << c.what;
    }
}

// The run name replaces the product name the reader hands back, and it drives the default
// directory. settings.productName still holds the block's own name.
TEST(SettingsReader, RunNameWinsOverTheBlocksName)
{
    ProductSpec spec = minimalSpec();
    Result r;
    readSpec(spec, r, "Given");
    ASSERT_EQ(0, r.code);
    EXPECT_EQ("Given", str(r.productName));
    EXPECT_EQ("App", str(r.settings.productName));
    EXPECT_EQ("Given", str(r.settings.defaultDirectory));
}

TEST(SettingsReader, MonoColorWhenTopEqualsBottom)
{
    ProductSpec spec = minimalSpec();
    // Equal top and bottom colours set monoColor; any difference leaves it false.
    spec.topColor = spec.bottomColor = 0x00808080;
    Result r;
    readSpec(spec, r);
    ASSERT_EQ(0, r.code);
    EXPECT_TRUE(r.settings.monoColor);
}

TEST(SettingsReader, DeletionTableHoldsAtMost1001Records)
{
    ProductSpec spec = minimalSpec();
    // 1001 records is the most the table takes; the last one is renamed so that index 1000 is
    // shown to be read.
    spec.deletions.assign(1001, {"f.txt", 0, "", 0});
    spec.deletions.back().path = "last.txt";
    Result full;
    readSpec(spec, full);
    ASSERT_EQ(0, full.code);
    ASSERT_EQ(1001, full.settings.deletions.Count());
    EXPECT_EQ("last.txt", str(full.settings.deletions[1000].path));

    // A 1002nd record makes the count check fail with kCorruptDeletionCount.
    spec.deletions.push_back({"one.txt", 0, "", 0});
    Result over;
    readSpec(spec, over);
    EXPECT_EQ(kCorruptDeletionCount, over.code);
}

TEST(SettingsReader, OnlyTheExactEndNameEndsTheDeletions)
{
    ProductSpec spec = minimalSpec();
    // Only kDeletionEndName, matched exactly, ends the list. This path is kept as an ordinary
    // record together with its condition and value.
    spec.deletions = {{"~~the end~~", 1, "2024-01-01", 0}};
    Result r;
    readSpec(spec, r);
    ASSERT_EQ(0, r.code);
    ASSERT_EQ(1, r.settings.deletions.Count());
    EXPECT_EQ("~~the end~~", str(r.settings.deletions[0].path));
}

TEST(SettingsReader, InitialLanguageIsTheLastExactEnglish)
{
    // Cases: the first exact "English" when there is one; a lowercase "english" is no match and
    // falls back to index 0; of two, the later one wins; without any, index 0.
    struct Case {
        std::vector<std::string> names;
        int expected;
    } cases[] = {
        {{"Deutsch", "English", "Fran\xE7" "ais"}, 1},
        {{"Deutsch", "english"}, 0},
        {{"English", "Deutsch", "English"}, 2},
        {{"Deutsch"}, 0},
    };
    for (const Case& c : cases) {
        ProductSpec spec = minimalSpec();
        spec.languages.clear();
        for (const std::string& n : c.names)
            spec.languages.push_back({n, {n + " title"}});
        Result r;
        readSpec(spec, r);
        ASSERT_EQ(0, r.code);
        EXPECT_EQ(c.expected, r.languages.index()) << c.names[0] << "/" << c.names.size();
        // The first message must come from the selected language, so the index and the table
        // agree.
        EXPECT_EQ(c.names[c.expected] + " title", str(r.languages.message(0)));
    }
}

TEST(SettingsReader, MessageLineEndsAreMadeUniform)
{
    // Each \n, \r, \n\r or \r\n becomes one \r\n. For example, "\n\r\n" is the pair \n\r and then
    // a lone \n, giving "\r\n\r\n". Two equal breaks in a row, such as \n\n, count as two.
    struct Case {
        const char* stored;
        const char* read;
    } cases[] = {
        {"one\ntwo", "one\r\ntwo"},
        {"one\rtwo", "one\r\ntwo"},
        {"one\n\rtwo", "one\r\ntwo"},
        {"one\r\ntwo", "one\r\ntwo"},
        {"a\n\nb\r\rc\n", "a\r\n\r\nb\r\n\r\nc\r\n"},
        {"\n\r\n", "\r\n\r\n"},
        {"no breaks", "no breaks"},
    };
    ProductSpec spec = minimalSpec();
    spec.languages = {{"English", {}}};
    for (const Case& c : cases)
        spec.languages[0].messages.push_back(c.stored);
    spec.licenceTexts = {"keep\nas is"};
    Result r;
    readSpec(spec, r);
    ASSERT_EQ(0, r.code);
    // Case i was stored as message i of the only language, index 0.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(cases[i].read, str(r.languages.text(i, 0))) << i;
    // Licence texts keep their bare \n, so the conversion must not be applied to every text the
    // reader loads.
    EXPECT_EQ("keep\nas is", str(r.settings.licenceTexts[0]));  // only messages are changed
}

TEST(SettingsReader, RangeChecksGiveTheirCodes)
{
    struct Case {
        const char* what;
        std::function<void(ProductSpec&)> set;
        int code;
    };
    // Each case goes just past one limit: step delay 9999, bitmap share 100, 20 licence or read-me
    // texts, a non-blank volume name, patch offset up to the file size, 10000 associations,
    // uninstall values or messages, and 1 to 100 languages.
    const Case cases[] = {
        {"step delay 10000", [](ProductSpec& p) { p.stepDelay = 10000; }, kCorruptStepDelay},
        {"bitmap size 101", [](ProductSpec& p) { p.bitmapSize = 101; }, kCorruptBitmapShare},
        {"21 licence texts", [](ProductSpec& p) { p.licenceTexts.assign(21, "l"); }, kCorruptLicenceCount},
        {"21 read-me texts", [](ProductSpec& p) { p.readmeTexts.assign(21, "r"); }, kCorruptReadmeCount},
        {"empty volume name", [](ProductSpec& p) { p.volumeBaseName = ""; }, kCorruptVolumeName},
        {"blank volume name", [](ProductSpec& p) { p.volumeBaseName = " \r\n\t"; }, kCorruptVolumeName},
        {"patch offset past the file", [](ProductSpec& p) { p.setFlag(kFlagUninstallSupport); p.patchOffset = 4097; }, kCorruptPatchOffset},
        {"10001 associations", [](ProductSpec& p) { p.associations.resize(10001); }, kCorruptAssociationCount},
        {"10001 uninstall values", [](ProductSpec& p) { p.uninstallValues.resize(10001); }, kCorruptUninstallValueCount},
        {"no language", [](ProductSpec& p) { p.languages.clear(); }, kCorruptLanguageCount},
        {"101 languages", [](ProductSpec& p) { p.languages.assign(101, {"L", {"m"}}); }, kCorruptLanguageCount},
        {"no message", [](ProductSpec& p) { p.languages = {{"English", {}}}; }, kCorruptMessageCount},
        {"10001 messages", [](ProductSpec& p) { p.languages[0].messages.resize(10001); }, kCorruptMessageCount},
    };
    for (const Case& c : cases) {
        ProductSpec spec = minimalSpec();
        c.set(spec);
        Result r;
        // A file size of 4096 makes an offset of 4097 lie past the file.
        readBytes(writeSettings(spec), r, "", 4096);
        EXPECT_EQ(c.code, r.code) << c.what;
    }
}

TEST(SettingsReader, LimitsThemselvesAreAccepted)
{
    ProductSpec spec = minimalSpec();
    spec.setFlag(kFlagUninstallSupport);
    // The limits are inclusive: an offset equal to the file size passes, as do exactly 20 read-me
    // texts, 10000 records and 100 languages.
    spec.patchOffset = 4096;  // equal to the file size
    spec.patchBytes = {1};
    spec.bitmapSize = 100;
    spec.readmeTexts.assign(20, "r");
    spec.associations.resize(10000);
    spec.uninstallValues.resize(10000);
    spec.languages.assign(100, {"L", {"m"}});
    Result r;
    readBytes(writeSettings(spec), r, "", 4096);
    ASSERT_EQ(0, r.code);
    EXPECT_EQ(10000, r.settings.associations.Count());
    EXPECT_EQ(10000, r.settings.uninstallValues.Count());
    EXPECT_EQ(100, r.languages.languageCount());

    // The message limit is checked in a separate spec; 10000 messages read back with the last one
    // intact.
    ProductSpec messages = minimalSpec();
    messages.languages[0].messages.resize(10000);
    messages.languages[0].messages[9999] = "last";
    Result m;
    readSpec(messages, m);
    ASSERT_EQ(0, m.code);
    EXPECT_EQ(10000, m.languages.messageCount());
    EXPECT_EQ("last", str(m.languages.message(9999)));
}

TEST(SettingsReader, WrongEndMarkerIsCode32)
{
    std::vector<uint8_t> block = writeSettings(minimalSpec());
    Result good;
    readBytes(block, good);
    ASSERT_EQ(0, good.code);

    // Both a zero and a marker one bit off are rejected, so the check compares the whole value.
    for (uint32_t marker : {0u, kSettingsEndMarker ^ 1u}) {
        storeU32(block.data() + block.size() - 4, marker);
        Result r;
        readBytes(block, r);
        EXPECT_EQ(kCorruptEndMarker, r.code) << marker;
    }
    // The push makes the block one byte longer, and the store puts the marker back at its original
    // place. The trailing byte is then the only difference from the good block, and the read still
    // gives 0.
    block.push_back(0);  // bytes behind the marker are ignored
    storeU32(block.data() + block.size() - 5, kSettingsEndMarker);
    Result extra;
    readBytes(block, extra);
    EXPECT_EQ(0, extra.code);
}

TEST(SettingsReader, TruncatedBlocksFailWithoutReadingPastTheEnd)
{
    ProductSpec spec = minimalSpec();
    spec.setFlag(kFlagUninstallSupport);
    spec.deletions = {{"x", 0, "", 0}};
    spec.backgroundBitmap.assign(50, 7);
    const std::vector<uint8_t> block = writeSettings(spec);
    // Every prefix, from zero bytes up to one byte short of the whole block, must fail with some
    // non-zero code. The 50-byte bitmap and the deletion record put cuts inside lengths and texts.
    for (size_t n = 0; n < block.size(); ++n) {
        std::vector<uint8_t> cut(block.begin(), block.begin() + static_cast<long>(n));
        Result r;
        readBytes(cut, r);
        EXPECT_NE(0, r.code) << "cut at " << n;
    }
    Result none;
    SettingsReader reader;
    // A null pointer with a non-zero length gives the same code that an all-zero block would.
    none.code = reader.read(nullptr, 10, none.productName, none.settings, none.languages);
    EXPECT_EQ(kCorruptVolumeName, none.code);  // the first rule that zeros break
}

TEST(SettingsReader, HugeLengthsAreBoundedByTheBlock)
{
    // A bitmap length far beyond the block takes what is left instead of allocating it.
    std::vector<uint8_t> block = writeSettings(minimalSpec());
    ProductSpec spec = minimalSpec();
    ProductSpec probe = spec;
    probe.backgroundBitmap = {0xAB, 0xCD, 0xEF, 0x12};
    const std::vector<uint8_t> marked = writeSettings(probe);
    // The bitmap length sits where the two blocks first differ.
    size_t at = 0;
    // The probe differs only in a 4-byte bitmap against an empty one. Because the length is
    // little-endian, 0 and 4 first differ in its lowest byte, so `at` is where the length field
    // starts.
    while (block[at] == marked[at])
        ++at;
    // A length of 0xFFFFFFF0 far exceeds the block. The reader must fail and keep no more than
    // what the block holds, rather than allocate that size.
    storeU32(block.data() + at, 0xFFFFFFF0u);
    Result r;
    readBytes(block, r);
    EXPECT_NE(0, r.code);
    EXPECT_LE(r.settings.backgroundBitmap.Length(), static_cast<int>(block.size()));
}

TEST(SettingsReader, ProductFlagsAtTheStart)
{
    ProductSpec spec = minimalSpec();
    spec.productFlags = 0x8000010020000104ull;
    const std::vector<uint8_t> block = writeSettings(spec);
    // readProductFlags reads the 64-bit flags from the start of the block. With only 2 bytes it
    // returns just those 16 bits, 0x0104, and with null it returns 0.
    EXPECT_EQ(spec.productFlags, readProductFlags(reinterpret_cast<const char*>(block.data()), 8));
    EXPECT_EQ(0x0104ull, readProductFlags(reinterpret_cast<const char*>(block.data()), 2));
    EXPECT_EQ(0ull, readProductFlags(nullptr, 8));
}

TEST(AnchorPath, Forms)
{
    // Each case gives a path, a base, and the expected result after anchorPath changes the path in
    // place.
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    } cases[] = {
        {"App", "C:\\Program Files", "C:\\Program Files\\App"},
        {"  Maker\\App \t", "C:\\Program Files", "C:\\Program Files\\Maker\\App"},
        {"D:\\Apps", "C:\\Program Files", "D:\\Apps"},
        {"\\\\server\\share\\App", "C:\\Program Files", "\\\\server\\share\\App"},
        {"\\Apps\\App", "E:\\Program Files", "E:\\Apps\\App"},
        {"D:App", "C:\\Program Files\\Common", "D:\\Program Files\\Common\\App"},
        {"App", "C:\\", "C:\\App"},
        {"D:App", "C:\\", "D:\\App"},
        {"App", "\\\\srv\\share\\Programs", "\\\\srv\\share\\Programs\\App"},
        {"\\App", "\\\\srv\\share\\Programs", "\\\\srv\\share\\App"},
        {"App", "Program Files", "App"},  // base not absolute
        {"App", "", "App"},
        {"  ", "C:\\Program Files", ""},
    };
    // The rules shown here: whitespace is trimmed, and a relative path is joined to an absolute
    // base. Drive and UNC paths are kept as they are. A path starting with "\" takes the base's
    // drive or share root. "D:App" takes the base's directory on drive D. A base that is not
    // absolute leaves the path as it is, and a blank path becomes empty.
    for (const Case& c : cases) {
        String path(c.path);
        anchorPath(path, String(c.base));
        EXPECT_EQ(c.expected, str(path)) << c.path << " on " << c.base;
    }
}
