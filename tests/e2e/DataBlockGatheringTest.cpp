// Gathering the file data under Wine, on installers the builder makes from the real engine:
// an installer with three volume files installs its files; a missing volume is asked for
// until it is put in place; a wrong volume is refused with its text and the run can be
// cancelled; a damaged data block or volume ends the run with its code.
//
// Disabled until the installation sequence gathers the data block and extracts the files
// (they pass on the sequence that does: run with --gtest_also_run_disabled_tests).

#include "app/portable/FatalTexts.h"
#include "archive/format/ArchiveFormat.h"
#include "archive/format/SettingsLayout.h"
#include "builder/ArchiveWriter.h"
#include "builder/FileDataWriter.h"
#include "builder/InstallerBuilder.h"
#include "builder/Messages.h"
#include "builder/SettingsWriter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char kCaption[] = "Volume Test Setup";

// A new empty folder for one installer.
fs::path newFolder(const std::string& name)
{
    static const fs::path root = [] {
        char pattern[] = "/tmp/quiv-gather-XXXXXX";
        return fs::path(mkdtemp(pattern));
    }();
    const fs::path dir = root / name;
    fs::create_directories(dir);
    return dir;
}

ProductSpec product(bool compressed)
{
    ProductSpec spec;
    spec.productName = "Volume Test";
    spec.displayVersion = "1.0";
    spec.defaultDirectory = "Volume Test";
    spec.uninstallerFileName = "Uninstall.exe";
    spec.setFlag(kFlagNoBackground);
    spec.setFlag(kFlagNoCompletionMessage);
    spec.setFlag(kFlagCompressedData, compressed);
    std::vector<std::string> warnings;
    spec.languages = buildLanguageTable({{0, kCaption}, {54, kCaption}}, {}, warnings);
    return spec;
}

// Two files: random bytes (they do not shrink) and text.
std::vector<StoredFile> files()
{
    std::mt19937 random(7);
    StoredFile noise;
    noise.name = "noise.bin";
    for (int i = 0; i < 70000; ++i)
        noise.data.push_back(static_cast<uint8_t>(random()));
    StoredFile text;
    text.name = "text.txt";
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "line " + std::to_string(i) + " of the text file\r\n";
        text.data.insert(text.data.end(), line.begin(), line.end());
    }
    return {noise, text};
}

struct Built {
    fs::path dir;
    fs::path installer;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> volumes;
};

// The installer and its three volumes in a folder of their own. (The engine and the archive
// head fill the installer's share, so the data goes into the volumes.)
Built build(const std::string& name, const ProductSpec& spec)
{
    const size_t stored = writeFileData(files(), spec.hasFlag(kFlagCompressedData)).bytes.size();
    const uint64_t volumeSize = (stored + 2) / 3 + 4;
    InstallerOutput out = buildInstaller(readBytes(WinFile("qsx.exe")), {spec, files(), volumeSize});
    Built b{newFolder(name), {}, out.volumes};
    b.installer = b.dir / "setup.exe";
    writeBytes(b.installer, out.installer);
    for (const auto& [file, bytes] : out.volumes)
        writeBytes(b.dir / file, bytes);
    return b;
}

// Installs into dir/target in automatic mode, answering the volume request and the cancel
// question as the rules say.
WineRunResult install(const Built& b, std::vector<std::string> rules, const std::string& shots = "")
{
    WineRunOptions options;
    options.rules = std::move(rules);
    options.rules.push_back(std::string("caption \"") + kCaption + "\"");
    options.shotsDir = shots;
    options.timeoutSeconds = 40;
    return RunInWine(b.installer.string(), {"/a", "/d:" + WinePath((b.dir / "target").string())}, options);
}

// The files of files() are in dir/target, byte for byte.
void expectInstalled(const Built& b, const WineRunResult& r)
{
    for (const StoredFile& f : files()) {
        const std::vector<uint8_t> installed = readBytes(b.dir / "target" / f.name);
        EXPECT_EQ(installed.size(), f.data.size()) << f.name << "\n" << r.Transcript();
        EXPECT_TRUE(installed == f.data) << f.name;
    }
}

std::vector<std::string> textsCaptioned(const WineRunResult& r, const std::string& caption)
{
    std::vector<std::string> texts;
    for (const WineWindow& w : r.windows)
        if (w.caption == caption)
            texts.push_back(w.MessageText());
    return texts;
}

std::string request(int volume, const fs::path& dir)
{
    const char drive = WinePath(dir.string())[0];
    return "Please make volume " + std::to_string(volume) + " of the installation available in drive " +
           std::string(1, drive) + ": and choose OK.";
}

const char kWrong[] = "That is not the volume asked for.\r\n\r\n";

std::string corruptText(int code)
{
    char text[512];
    std::snprintf(text, sizeof text, "This installer is damaged (error %d). Download it again and retry.", code);
    return text;
}

class DataBlockGatheringTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (readBytes(WinFile("qsx.exe")).empty())
            GTEST_SKIP() << "the engine is not built";
    }
};

} // namespace

TEST_F(DataBlockGatheringTest, ThreeVolumesInstallTheFiles)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const Built b = build(compressed ? "three-compressed" : "three", product(compressed));
        ASSERT_EQ(b.volumes.size(), 3u);
        const WineRunResult r = install(b, {});
        EXPECT_EQ(r.failure, "") << r.Transcript();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.FindWindow("FATAL ERROR"), nullptr) << r.Transcript();
        expectInstalled(b, r);
    }
}

// Volume 3 is asked for; the test puts it in place once the first request is on the screen,
// and every further request (the missing volume tried again) carries the wrong-volume text.
TEST_F(DataBlockGatheringTest, AMissingVolumeIsAskedForUntilItIsThere)
{
    const Built b = build("missing", product(false));
    ASSERT_EQ(b.volumes.size(), 3u);
    const fs::path third = b.dir / b.volumes[1].first;
    fs::remove(third);
    const fs::path shots = b.dir / "shots";
    fs::create_directories(shots);
    std::thread placer([&] {
        for (int i = 0; i < 400; ++i) {
            for (const auto& entry : fs::directory_iterator(shots))
                if (entry.path().filename().string().find("Next_volume") != std::string::npos) {
                    writeBytes(third, b.volumes[1].second);
                    return;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const WineRunResult r = install(b, {"caption \"Next volume\" -> press \"OK\""}, shots.string());
    placer.join();
    EXPECT_EQ(r.failure, "") << r.Transcript();
    const std::vector<std::string> asked = textsCaptioned(r, "Next volume");
    ASSERT_FALSE(asked.empty()) << r.Transcript();
    EXPECT_EQ(asked[0], request(3, b.dir));
    for (size_t i = 1; i < asked.size(); ++i)
        EXPECT_EQ(asked[i], kWrong + request(3, b.dir));
    EXPECT_EQ(r.FindWindow("FATAL ERROR"), nullptr) << r.Transcript();
    expectInstalled(b, r);
}

// Volume 2 with another sequence number: the request carries the wrong-volume text; Cancel,
// then No, tries again; Cancel, then Yes, ends the run before any file is written.
TEST_F(DataBlockGatheringTest, AWrongVolumeIsRefusedAndTheRunCanBeCancelled)
{
    const Built b = build("wrong", product(false));
    ASSERT_EQ(b.volumes.size(), 3u);
    std::vector<uint8_t> wrong = b.volumes[0].second;
    storeU32(wrong.data(), loadU32(wrong.data()) + 1);
    writeBytes(b.dir / b.volumes[0].first, wrong);
    const WineRunResult r = install(b, {"caption \"Next volume\" -> press \"Cancel\"",
                                        "once caption \"Please confirm\" -> press \"No\"",
                                        "once caption \"Please confirm\" -> press \"Yes\""});
    EXPECT_EQ(r.failure, "") << r.Transcript();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(textsCaptioned(r, "Next volume"),
              std::vector<std::string>(2, kWrong + request(2, b.dir)));
    EXPECT_EQ(textsCaptioned(r, "Please confirm"),
              std::vector<std::string>(2, "Do you want to stop the installation?"));
    EXPECT_FALSE(fs::exists(b.dir / "target" / "noise.bin"));
}

// Each damage shows the corrupt text with its code: a data checksum that does not match
// (55), a block that passes its checksum but does not decode (60), a volume or a
// multi-volume installer longer than the data still missing (50). An empty block with compression asked for is not decoded.
TEST_F(DataBlockGatheringTest, DamagedDataEndsTheRunWithItsCode)
{
    const std::vector<uint8_t> engine = readBytes(WinFile("qsx.exe"));
    auto writeArchive = [&](const std::string& name, bool compressed, std::vector<uint8_t> data,
                            const ArchiveCorruption& corruption) {
        ArchiveContent content;
        content.settings = writeSettings(product(compressed));
        content.fileData = std::move(data);
        Built b{newFolder(name), {}, {}};
        b.installer = b.dir / "setup.exe";
        writeBytes(b.installer, ArchiveWriter::writeInstaller(engine, content, corruption).image);
        return b;
    };
    ArchiveCorruption badChecksum;
    badChecksum.dataChecksum = archiveChecksum("abcdefgh", 8) + 1;
    std::vector<uint8_t> undecodable(16, 0xFF);
    storeU32(undecodable.data(), kBlockMagic);
    storeU32(undecodable.data() + 4, 100);
    Built tooLong = build("too-long", product(false));
    ASSERT_EQ(tooLong.volumes.size(), 3u);
    std::vector<uint8_t> last = tooLong.volumes[2].second;
    last.push_back(0);
    writeBytes(tooLong.dir / tooLong.volumes[2].first, last);
    // Bytes behind a multi-volume installer's data (as a signing tool leaves them) would be
    // taken for data: here more than the whole block.
    Built trailer = build("trailer", product(false));
    std::vector<uint8_t> signedInstaller = readBytes(trailer.installer);
    signedInstaller.resize(signedInstaller.size() + 200000, 'S');
    writeBytes(trailer.installer, signedInstaller);

    struct Case {
        const char* name;
        Built installer;
        int code;   // 0: no box
    };
    const std::vector<Case> cases = {
        {"checksum", writeArchive("checksum", false, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, badChecksum), 55},
        {"undecodable", writeArchive("undecodable", true, undecodable, {}), 60},
        {"volume too long", tooLong, 50},
        {"installer too long", trailer, 50},
        {"empty compressed", writeArchive("empty", true, {}, {}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WineRunResult r = install(c.installer, {"caption \"FATAL ERROR\" -> press \"OK\""});
        EXPECT_EQ(r.failure, "") << r.Transcript();
        EXPECT_EQ(r.exitCode, 1);
        const std::vector<std::string> fatal = textsCaptioned(r, "FATAL ERROR");
        EXPECT_EQ(fatal, c.code ? std::vector<std::string>{corruptText(c.code)} : std::vector<std::string>{})
            << r.Transcript();
    }
}
