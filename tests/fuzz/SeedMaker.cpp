// Writes the harnesses' seed inputs, made by the builder: compressed blocks, installers (one
// file, compressed and not), settings blocks, file-data blocks split over volumes, project
// files, Uninstall.DAT texts as the engine writes them. Usage: fuzz_seeds FOLDER (writes FOLDER/<harness>/seed-*).
#include "archive/format/ArchiveFormat.h"
#include "archive/portable/Language.h"
#include "builder/Compressor.h"
#include "builder/FileDataWriter.h"
#include "builder/InstallerBuilder.h"
#include "builder/SettingsWriter.h"
#include "builder/StarterProject.h"
#include "install/portable/InstallTexts.h"
#include "install/portable/UninstallFileText.h"
#include "tests/support/SampleData.h"
#include "tests/support/TinyPe.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The output folder from argv[1]; main sets it before any write, and each seed goes to
// root/<harness>/seed-<name>.
fs::path root;

// The harness folder is created on demand. A seed of the same name is overwritten, and stream
// errors are not checked.
void write(const std::string& harness, const std::string& name, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(root / harness);
    std::ofstream(root / harness / ("seed-" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> compress(const std::string& s)
{
    return compressBlock(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Sets two languages, one licence, uninstall support, a patch of three bytes at offset 0x100 and
// one deletion. The compressed-data flag bit is set only when compressed is true.
ProductSpec product(bool compressed)
{
    ProductSpec spec;
    spec.productName = "Seed";
    spec.defaultDirectory = "%ProgramFiles%\\Seed";
    spec.languages = {{"English", {"", "Install <product>?", "Volume %d in drive %c:", "on <os>"}},
                      {"Deutsch", {"", "<Product> installieren?"}}};
    spec.licenceTexts = {"Licence text"};
    if (compressed)
        spec.productFlags |= uint64_t(1) << kFlagCompressedData;
    spec.productFlags |= uint64_t(1) << kFlagUninstallSupport;
    spec.uninstallSubdir = "Uninstall";
    spec.uninstallerFileName = "Uninstall.exe";
    spec.patchOffset = 0x100;
    spec.patchBytes = {1, 2, 3};
    ProductSpec::Deletion d;
    d.path = "%InstallDir%\\old.txt";
    spec.deletions.push_back(d);
    return spec;
}

// Two stored files of different kinds, each with a text, one with a desktop shortcut flag and one
// with a destination; main builds them afresh for each installer and for the file-data block.
std::vector<StoredFile> files()
{
    StoredFile a;
    a.name = "readme.txt";
    a.data = bytesOf(wordText(600, 1));
    a.text = "Read me";
    a.flags = kFileDesktopShortcut;
    a.shortcutIcon = "icon.ico";
    StoredFile b;
    b.name = "lib.dll";
    b.kind = kKindSystemDir;
    b.data = bytesOf(randomBytes(100, 2));
    b.text = "1.2.3.4";
    b.destination = "%InstallDir%\\bin\\";
    return {a, b};
}

// Little-endian, low byte first: 7 becomes 07 00 00 00.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The volumes harness's input: the records cut into what is at hand and volumes.
std::vector<uint8_t> volumesInput(const std::vector<uint8_t>& records, const std::vector<int32_t>& sizes,
                                  size_t atHand, size_t volumeSize)
{
    // The same 7 is written below as the first sequence number the harness reads.
    const VolumeSet set = splitVolumes(records, atHand, volumeSize, 7);
    std::vector<uint8_t> in;
    in.push_back(static_cast<uint8_t>(set.volumes.size()));
    put32(in, 7);
    put32(in, 0);
    for (const std::vector<uint8_t>& v : set.volumes) {
        in.push_back(static_cast<uint8_t>(v.size()));
        in.push_back(static_cast<uint8_t>(v.size() >> 8));
        in.insert(in.end(), v.begin(), v.end());
    }
    in.push_back(static_cast<uint8_t>(sizes.size()));
    for (int32_t s : sizes)
        put32(in, static_cast<uint32_t>(s));
    // The request text and the wrong-volume text, each ended by a zero byte as the harness's
    // text() expects.
    for (const char* t : {"Insert disk %d in drive %c:", "Wrong disk."}) {
        in.insert(in.end(), t, t + std::char_traits<char>::length(t));
        in.push_back(0);
    }
    in.insert(in.end(), set.inInstaller.begin(), set.inInstaller.end());
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    root = argv[1];
    // One word text is reused by several decoder seeds, whole and in part.
    const std::string text = wordText(3000, 3);
    write("decoder", "text", compress(text));
    // A random part, a 3000-byte run of one letter and the first 500 bytes of the text.
    write("decoder", "mixed", compress(randomBytes(200, 4) + std::string(3000, 'x') + text.substr(0, 500)));
    write("decoder", "short", compress("abcdabcdabcd"));
    write("decoder", "empty", compress(""));

    // One settings seed and one installer seed for each kind, named "plain" and "compressed".
    for (const bool compressed : {false, true}) {
        const std::string kind = compressed ? "compressed" : "plain";
        write("settings", kind, writeSettings(product(compressed)));
        InstallerInput input;
        input.spec = product(compressed);
        input.files = files();
        write("archive", kind, buildInstaller(TinyPe().build(), input).installer);
    }

    // A settings block with a patch offset and no patch bytes (the builder writes one so): the
    // uninstaller image once copied from a null pointer there.
    InstallerInput emptyPatch;
    emptyPatch.spec = product(true);
    emptyPatch.spec.patchBytes.clear();
    emptyPatch.files = files();
    // It goes to the crashes folder beside root rather than among the seeds.
    const std::vector<uint8_t> installer = buildInstaller(TinyPe().build(), emptyPatch).installer;
    fs::create_directories(root / ".." / "crashes" / "archive");
    std::ofstream(root / ".." / "crashes" / "archive" / "empty-patch", std::ios::binary)
        .write(reinterpret_cast<const char*>(installer.data()), static_cast<std::streamsize>(installer.size()));

    // Only paths longer than five characters that end in ".toml" qualify. They all write
    // "starter.toml", so the last one is what remains.
    for (const StarterFile& f : starterProjectFiles())
        if (f.path.size() > 5 && f.path.compare(f.path.size() - 5, 5, ".toml") == 0)
            write("project", "starter.toml", bytesOf(f.text));

    // Uninstall.DAT: items of the three kinds, every message the uninstaller shows, and two
    // associations.
    Language table;
    table.reset(1, 72);
    // Each uninstall message number gets a text that holds its number and spans two lines joined
    // by CRLF.
    for (int n : kUninstallStringNumbers) {
        String text;
        text.Format("Text %d\r\nof two lines", n);
        table.setText(n, 0, text);
    }
    InstallTexts texts;
    texts.addUninstallEntry("C:\\App\\a.exe", UninstallEntryKind::File);
    texts.addUninstallEntry("C:\\App\\Data", UninstallEntryKind::Directory);
    texts.addUninstallEntry(".hello", UninstallEntryKind::Other);
    // Written before the associations are set, so "whole" holds the same items plus two
    // association lines, fields split by "~!~".
    write("uninstallfile", "items-only", bytesOf(uninstallFileText(texts, table).CStr()));
    texts.associations = ".hello~!~Hello.File~!~open\r\n.bye~!~Bye.File~!~print\r\n";
    write("uninstallfile", "whole", bytesOf(uninstallFileText(texts, table).CStr()));

    const FileDataBlock block = writeFileData(files(), false);
    // "one" keeps the whole block at hand with 1000-byte volumes. "three" keeps 100 bytes at hand
    // and cuts the rest into 400-byte volumes.
    write("volumes", "one", volumesInput(block.bytes, block.storedSizes, block.bytes.size(), 1000));
    write("volumes", "three", volumesInput(block.bytes, block.storedSizes, 100, 400));
    return 0;
}
