// Installers made by the builder from the real engine, run under Wine: each fault of the
// archive section, its header and its settings block shows its fatal text, and the
// uninstaller image the engine builds is the one the builder predicts.

#include "app/portable/FatalTexts.h"
#include "archive/format/ArchiveFormat.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/ArchiveHeader.h"
#include "archive/portable/ArchiveSection.h"
#include "builder/ArchiveWriter.h"
#include "builder/SettingsWriter.h"
#include "builder/UninstallerImage.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/StoredFileData.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Rules for the Wine run. The FATAL ERROR box is answered with OK. The other two rules name no
// action and only match the background and progress windows, which run() then drops.
const char kFatalRule[] = "caption \"FATAL ERROR\" -> press \"OK\"";
// The background window is up for the faults found after the product flags.
const char kBackgroundClass[] = "QSX Window Class";
const char kBackgroundRule[] = "class \"QSX Window Class\"";
// The progress window's caption: message 54, "<product> Setup", with the product name Archive
// Test.
const char kProgressRule[] = "caption \"Archive Test Setup\"";
// Message 13, for the cases that load the archive's language table; corruptText fills its %d with
// the fault code, as it does for kCorruptInstallerText.
const char kMessage13[] = "Setup of this product failed its archive check (%d).";

// One directory per test process, made by mkdtemp on first use; every installer and output file of
// these tests is written in it.
std::string folder()
{
    static std::string path = [] {
        char name[] = "/tmp/quiv-archive-XXXXXX";
        return std::string(mkdtemp(name));
    }();
    return path;
}

// The sound product that the cases start from: one English language, one licence text, and 67
// messages, of which only 0 to 3 and 54 are set.
ProductSpec typicalProduct()
{
    ProductSpec spec;
    spec.productName = "Archive Test";
    spec.publisher = "Quiv Tests";
    spec.displayVersion = "1.0";
    spec.defaultDirectory = "Archive Test";
    spec.uninstallerFileName = "Uninstall.exe";
    spec.licenceTexts = {"Licence of <product>."};
    std::vector<std::string> m = {"Archive Test", "Install <product>?", "Reinstall", "Already there"};
    m.resize(67);
    m[54] = "<product> Setup";  // the progress window of the accepted archives
    spec.languages = {{"English", m}};
    return spec;
}

// path is where image was written; image stays in memory so a test can parse, extend or edit it
// and write it again.
struct Installer {
    std::string path;
    std::vector<uint8_t> image;
};

// Encodes spec into a settings block and adds two stored files of 12 and 34 bytes. editSettings
// may change the encoded block before ArchiveWriter joins it to engine with corruption applied.
// The image is written to name.exe in folder().
Installer makeInstaller(const std::string& name, const std::vector<uint8_t>& engine, const ProductSpec& spec,
                        const ArchiveCorruption& corruption = {},
                        const std::function<void(std::vector<uint8_t>&)>& editSettings = nullptr)
{
    ArchiveContent content;
    content.settings = writeSettings(spec);
    content.storedSizes = {12, 34};
    content.fileData = storedFileData(content.storedSizes);
    if (editSettings)
        editSettings(content.settings);
    ArchiveWriter::Result r = ArchiveWriter::writeInstaller(engine, content, corruption);
    Installer installer{folder() + "/" + name + ".exe", r.image};
    writeBytes(installer.path, installer.image);
    return installer;
}

// Runs the installer; with commandName, under a command line that names that file instead (the
// engine then reads its headers and builds its uninstaller from it, the running image intact).
WineRunResult run(const Installer& installer, std::vector<std::string> args = {}, const std::string& commandName = "")
{
    WineRunOptions options;
    options.rules = {kFatalRule, kBackgroundRule, kProgressRule};
    options.commandName = commandName;
    WineRunResult r = RunInWine(installer.path, args, options);
    // Keeps every window except the background and progress windows, so windows lists only the
    // message boxes and is empty for a run that asked nothing.
    std::vector<WineWindow> boxes;
    for (const WineWindow& w : r.windows)
        if (w.className != kBackgroundClass && w.caption != "Archive Test Setup")
            boxes.push_back(w);
    r.windows = boxes;
    return r;
}

// The one fatal box the run showed, or "" (with the transcript in the failure) when the run
// did not show exactly one.
std::string fatalText(const WineRunResult& r)
{
    // A failing EXPECT records the failure and goes on, so the box check below still runs and
    // reports the transcript.
    EXPECT_EQ(r.failure, "") << r.Transcript();
    EXPECT_EQ(r.exitCode, 1) << r.Transcript();
    if (r.windows.size() != 1 || r.windows[0].caption != "FATAL ERROR") {
        ADD_FAILURE() << "expected one FATAL ERROR box:\n" << r.Transcript();
        return "";
    }
    return r.windows[0].MessageText();
}

// Example: code 7 gives kCorruptInstallerText with 7 filled in, or, with languageText, "Setup of
// this product failed its archive check (7)."
std::string corruptText(int code, bool languageText = false)
{
    char text[1024];
    std::snprintf(text, sizeof text, languageText ? kMessage13 : kCorruptInstallerText, code);
    return text;
}

class ArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        engine_ = readBytes(WinFile("qsx.exe"));
        // Without the built engine, every test of the fixture is skipped rather than failed.
        if (engine_.empty())
            GTEST_SKIP() << "the engine is not built";
    }
    std::vector<uint8_t> engine_;
};

} // namespace

TEST_F(ArchiveTest, EachFaultShowsTheCorruptTextWithItsCode)
{
    using C = ArchiveCorruption;
    using Edit = std::function<void(ProductSpec&)>;
    struct Case {
        const char* name;
        int code;
        C corruption;
        Edit spec;
        bool message13;   // the archive's language table is loaded when the fault is found
    };
    // with starts from a default ArchiveCorruption and applies one change, so each corrupting case
    // differs from a sound archive in one field. The spec cases keep the archive sound and break
    // one setting instead.
    auto with = [](auto set) { C c; set(c); return c; };
    const Edit none = [](ProductSpec&) {};
    // settings-size-10485760 and settings-past-section differ by one: 10485760 is refused as a
    // size, while 10485759 passes that check and fails as an overrun. The two stub-checksum cases
    // differ only in message13, so the same fault is checked with the built-in text and with the
    // archive's own.
    const std::vector<Case> cases = {
        {"raw-offset-0", kCorruptRawOffsetZero, with([](C& c) { c.sectionRawOffset = 0; }), none, false},
        {"magic", kCorruptMagic, with([](C& c) { c.magic = 0x12345678; }), none, false},
        {"settings-size-0", kCorruptSettingsSize, with([](C& c) { c.settingsSize = 0; }), none, false},
        {"settings-size-10485760", kCorruptSettingsSize, with([](C& c) { c.settingsSize = 10485760; }), none, false},
        {"settings-past-section", kCorruptOverrun, with([](C& c) { c.settingsSize = 10485759; }), none, false},
        {"archive-end", kCorruptArchiveEnd, with([](C& c) { c.archiveEnd = -1; }), none, false},
        {"file-count", kCorruptFileCount, with([](C& c) { c.fileCount = -1; }), none, false},
        {"data-size", kCorruptDataSize, with([](C& c) { c.dataSize = -1; }), none, false},
        {"stored-size", kCorruptStoredSize, with([](C& c) { c.storedSizes[1] = 0x40000001; }), none, false},
        {"not-compressed", kCorruptSettingsBlock, with([](C& c) { c.scrambleKey = 0x0BADF00D; }), none, false},
        {"settings-key", kCorruptSettingsChecksum, with([](C& c) { c.settingsKey = 0x0BADF00D; }), none, false},
        {"step-delay", kCorruptStepDelay, {}, [](ProductSpec& s) { s.stepDelay = 10000; }, false},
        {"bitmap-share", kCorruptBitmapShare, {}, [](ProductSpec& s) { s.bitmapSize = 101; }, false},
        {"licence-count", kCorruptLicenceCount, {}, [](ProductSpec& s) { s.licenceTexts.resize(21); }, false},
        {"readme-count", kCorruptReadmeCount, {}, [](ProductSpec& s) { s.readmeTexts.resize(21); }, false},
        {"volume-name", kCorruptVolumeName, {}, [](ProductSpec& s) { s.volumeBaseName = " \t"; }, false},
        {"patch-offset", kCorruptPatchOffset, {},
         [](ProductSpec& s) { s.setFlag(kFlagUninstallSupport); s.patchOffset = 0x7FFFFFFF; s.patchBytes = {1}; }, false},
        {"deletions", kCorruptDeletionCount, {}, [](ProductSpec& s) { s.deletions.resize(1002, {"a.txt", 0, "", 0}); }, false},
        {"associations", kCorruptAssociationCount, {}, [](ProductSpec& s) { s.associations.resize(10001); }, false},
        {"uninstall-values", kCorruptUninstallValueCount, {}, [](ProductSpec& s) { s.uninstallValues.resize(10001); }, false},
        {"language-count", kCorruptLanguageCount, {}, [](ProductSpec& s) { s.languages.clear(); }, false},
        {"message-count", kCorruptMessageCount, {}, [](ProductSpec& s) { s.languages[0].messages.clear(); }, false},
        {"stub-checksum", kCorruptStubChecksum, with([](C& c) { c.stubChecksum = 0x0BADF00D; }),
         [](ProductSpec& s) { s.setFlag(kFlagCheckStub); }, false},
        {"stub-checksum-message13", kCorruptStubChecksum, with([](C& c) { c.stubChecksum = 0x0BADF00D; }),
         [](ProductSpec& s) { s.setFlag(kFlagCheckStub); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh product, so one case's edits never reach the next.
        ProductSpec spec = typicalProduct();
        c.spec(spec);
        if (c.message13) {
            // Shrinks the table from 67 messages to 14 (0 to 13), the last of them then being
            // kMessage13.
            spec.languages[0].messages.resize(14);
            spec.languages[0].messages[13] = kMessage13;
        }
        Installer installer = makeInstaller(c.name, engine_, spec, c.corruption);
        EXPECT_EQ(fatalText(run(installer)), corruptText(c.code, c.message13));
    }
}

TEST_F(ArchiveTest, EndMarkerFaultUsesTheArchivesMessage13)
{
    // The end marker is checked after the language table: message 13 is there by then.
    for (bool withMessage : {false, true}) {
        ProductSpec spec = typicalProduct();
        if (withMessage) {
            spec.languages[0].messages.resize(14);
            spec.languages[0].messages[13] = kMessage13;
        }
        // The edit runs on the encoded block, after writeSettings; XOR with 0xFF changes its last
        // byte whatever that byte held.
        Installer installer = makeInstaller(withMessage ? "end-marker-13" : "end-marker", engine_, spec, {},
                                            [](std::vector<uint8_t>& block) { block.back() ^= 0xFF; });
        EXPECT_EQ(fatalText(run(installer)), corruptText(kCorruptEndMarker, withMessage)) << withMessage;
    }
}

TEST_F(ArchiveTest, VersionRule)
{
    for (int32_t version : {1000, 1120, 1121}) {
        SCOPED_TRACE(version);
        ArchiveCorruption c;
        c.version = version;
        // Accepted archives go on in automatic mode, which asks nothing.
        ProductSpec spec = typicalProduct();
        // With no background window and automatic mode (/a), an accepted version runs without any
        // window, which the empty box list below checks.
        spec.setFlag(kFlagNoBackground);
        Installer installer = makeInstaller("version-" + std::to_string(version), engine_, spec, c);
        WineRunResult r = run(installer, {"/a"});
        // Of the three versions, only 1121 is refused; 1000 and 1120 must end without showing a
        // box.
        if (version == 1121) {
            EXPECT_EQ(fatalText(r),
                      "The installer version (11.2) does not match the version of QUIV (11.2).  Close all "
                      "applications and reinstall QUIV.");
        } else {
            EXPECT_EQ(r.failure, "") << r.Transcript();
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.windows.empty()) << r.Transcript();
        }
    }
}

TEST_F(ArchiveTest, UpperCaseSectionNameIsNoArchive)
{
    ArchiveCorruption c;
    // A section name in upper case is not taken for the archive, so the run reports no archive at
    // all rather than a corrupt one.
    c.sectionName = ".QUIV";
    Installer installer = makeInstaller("upper-case", engine_, typicalProduct(), c);
    EXPECT_EQ(fatalText(run(installer)), kNoArchiveText);
}

TEST_F(ArchiveTest, EngineBuildsThePredictedUninstallerImage)
{
    // ArchiveWriter wraps the probe here instead of qsx.exe; the probe writes the uninstaller
    // image it builds to the path named by its argument.
    std::vector<uint8_t> probe = readBytes(WinFile("tests/fixtures/imageprobe.exe"));
    ASSERT_FALSE(probe.empty());
    ProductSpec spec = typicalProduct();
    spec.setFlag(kFlagUninstallSupport);
    spec.setFlag(kFlagCheckStub);
    spec.setFlag(kFlagNoBackground); // the probe writes the image and ends: no window is expected
    // The patch lands at offset 0x300; the last check reads bytes 0x300 to 0x304 back as PATCH.
    spec.patchOffset = 0x300;
    spec.patchBytes = {'P', 'A', 'T', 'C', 'H'};
    Installer installer = makeInstaller("image", probe, spec);
    // Bytes behind the archive section, as a signing tool would leave them.
    const std::vector<uint8_t> trailer = {'T', 'R', 'A', 'I', 'L', 'E', 'R'};
    // The trailer is appended after makeInstaller wrote the file, hence the second writeBytes; its
    // 7 bytes must come out at the end of the built image.
    installer.image.insert(installer.image.end(), trailer.begin(), trailer.end());
    writeBytes(installer.path, installer.image);

    const std::string output = folder() + "/image.bin";
    // Removed first, so an image left by an earlier run cannot pass for this one's.
    std::remove(output.c_str());
    WineRunResult r = RunInWine(installer.path, {WinePath(output)}, WineRunOptions());
    ASSERT_EQ(r.exitCode, 0) << r.Transcript();
    std::vector<uint8_t> image = readBytes(output);
    // Predicted from the image with the trailer, so the size check also covers where the trailer
    // lands.
    std::vector<uint8_t> predicted = predictUninstallerImage(installer.image, spec.patchOffset, spec.patchBytes);
    ASSERT_EQ(image.size(), predicted.size());
    EXPECT_TRUE(image == predicted);
    EXPECT_EQ(std::vector<uint8_t>(image.end() - 7, image.end()), trailer);
    EXPECT_EQ(std::string(image.begin() + 0x300, image.begin() + 0x305), "PATCH");
}

// The program's file on disk differs from the running image: cut short before the archive
// section's data (35, found when the uninstaller image is read: positioning beyond the end
// succeeds), or with the section's raw data running past the file's end (42).
TEST_F(ArchiveTest, ProgramFileThatDoesNotHoldTheArchiveGivesItsCode)
{
    const Installer installer = makeInstaller("whole", engine_, typicalProduct());
    ArchiveSection section;
    MemoryReader reader(installer.image);
    // 0 means found; section then holds the raw offset, table offset and entry index that the
    // edits use.
    ASSERT_EQ(findArchiveSection(reader, section), 0);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> edit;
        int code;
    };
    // cut ends the file 16 bytes before the section's raw data. raw-size sets the raw size so that
    // it reaches 512 bytes past the file's end: a 4096-byte file with rawOffset 1024 gets 3584.
    const Case cases[] = {
        {"cut", [&](std::vector<uint8_t>& b) { b.resize(section.rawOffset - 16); }, kCorruptStubRead},
        {"raw-size", [&](std::vector<uint8_t>& b) {
             // The section's entry lies index entries of kSectionEntrySize past the table offset,
             // and the raw-size field sits at kSectionRawSizeField within it.
             storeU32(b.data() + section.tableOffset + section.index * kSectionEntrySize + kSectionRawSizeField,
                      static_cast<uint32_t>(b.size() - section.rawOffset + 512));
         }, kCorruptTrailerRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = installer.image;
        c.edit(bytes);
        const std::string named = folder() + "/" + c.name + ".exe";
        writeBytes(named, bytes);
        // The intact installer is what runs; only the file named on its command line is the edited
        // copy.
        EXPECT_EQ(fatalText(run(installer, {}, named)), corruptText(c.code));
    }
}
