// The stored files as an installation places them under Wine: a product folder with
// subfolders, an empty file, a file of some megabytes and names with blanks comes back byte for
// byte with its times and attributes; an archive without files ends normally; each broken
// file record and a deletion entry with a bad date show the corrupt-installer box; a block that
// does not decode leaves the folder it was to go into as it was.

#include "app/portable/FatalTexts.h"
#include "archive/format/ArchiveFormat.h"
#include "archive/format/FileRecord.h"
#include "archive/format/SettingsLayout.h"
#include "builder/ArchiveWriter.h"
#include "builder/FileDataWriter.h"
#include "builder/InstallerBuilder.h"
#include "builder/ProjectFile.h"
#include "builder/SettingsWriter.h"
#include "tests/support/DamagedBlock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace fs = std::filesystem;

namespace {

const char kProgressRule[] = "caption \"Extract Test Setup\"";
const char kFatalRule[] = "caption \"FATAL ERROR\" -> press \"OK\"";

// Creates the parent folders first, so a path deep inside a fresh folder can be written; trunc
// replaces any earlier content, and an empty vector leaves an empty file.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Seconds since 1970 of a file's last write.
long long mtime(const fs::path& path)
{
    struct stat st;
    // Gives -1 when stat fails, for example on a missing file, so a comparison with an expected
    // time fails instead of reading an unset struct.
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
}

void setMtime(const fs::path& path, long long seconds)
{
    // utimes takes the access time and then the modification time; both get the same whole seconds
    // and zero microseconds, so mtime reads back exactly seconds.
    struct timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    utimes(path.c_str(), times);
}

// The DOS attributes Wine keeps beside a file; -1 when it keeps none there.
long dosAttributes(const fs::path& path)
{
    char value[64] = {};
    // One byte is held back so the buffer stays zero-terminated for strtol, whose base 0 reads a
    // 0x-prefixed hexadecimal as well as a decimal value; a result of zero or less gives -1.
    const ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    return n > 0 ? std::strtol(value, nullptr, 0) : -1;
}

// Each test gets the built engine's bytes and a fresh temporary folder of its own; installers and
// targets go inside that folder, and TearDown removes it.
class ExtractionTest : public testing::Test {
protected:
    void SetUp() override
    {
        engine_ = readBytes(WinFile("qsx.exe"));
        // Skipping here happens before any folder is made, so TearDown finds folder_ empty and
        // does nothing.
        if (engine_.empty())
            GTEST_SKIP() << "the engine is not built";
        char name[] = "/tmp/quiv-extract-XXXXXX";
        // mkdtemp replaces the XXXXXX in the buffer itself, which is why name is a writable array
        // and not a string literal.
        folder_ = mkdtemp(name);
    }
    void TearDown() override
    {
        if (!folder_.empty()) {
            std::error_code ignored;
            // Owner permissions are added back to every entry first, so entries a run left without
            // write or search permission do not stop remove_all; errors go to ignored.
            for (const auto& e : fs::recursive_directory_iterator(folder_, ignored))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(folder_, ignored);
        }
    }

    // Writes the image as name.exe inside the test folder; the same name twice overwrites the
    // earlier installer.
    fs::path writeInstaller(const std::string& name, const std::vector<uint8_t>& image)
    {
        const fs::path path = folder_ / (name + ".exe");
        writeBytes(path, image);
        return path;
    }

    // Runs the installer in automatic mode into target.
    WineRunResult install(const fs::path& installer, const fs::path& target, std::vector<std::string> rules = {})
    {
        WineRunOptions options;
        // The caller's rules come first and kProgressRule is appended after them, so a rule such
        // as kFatalRule is listed ahead of it; /d: gets the target converted by WinePath.
        options.rules = std::move(rules);
        options.rules.push_back(kProgressRule);
        return RunInWine(installer.string(), {"/a", "/d:" + WinePath(target.string())}, options);
    }

    std::vector<uint8_t> engine_;
    fs::path folder_;
};

// The product settings for installers written from records by hand.
ProductSpec handMadeSpec()
{
    ProductSpec spec;
    spec.productName = "Extract Test";
    spec.uninstallerFileName = "Uninstall.exe";
    spec.setFlag(kFlagNoBackground);
    std::vector<std::string> m(67);
    m[54] = "<product> Setup";
    spec.languages = {{"English", m}};
    return spec;
}

// Little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Zero-terminated, so an empty text becomes a single 0 byte.
void putText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// One record without a time, its fields as given (the checksum is right unless badChecksum).
std::vector<uint8_t> record(const std::string& name, uint32_t kind, const std::string& data, bool badChecksum = false)
{
    std::vector<uint8_t> out;
    putText(out, name);
    putU32(out, kind);
    putU32(out, 0);
    putU32(out, kKeepAttributes);
    // The data goes in raw, with no length before it; the installer learns each length only from
    // ArchiveContent::storedSizes, which is why each case below pairs its block with the data
    // lengths.
    out.insert(out.end(), data.begin(), data.end());
    // With badChecksum the stored value is the right one plus 1, wrapping at 2^32, so the checksum
    // is the only field that differs from a good record.
    putU32(out, archiveChecksum(data.data(), static_cast<int>(data.size())) + (badChecksum ? 1 : 0));
    const int32_t time[6] = {0, 0, 0, -1, 0, 0};
    // The cast keeps the bit pattern, so -1 is written as FF FF FF FF.
    for (int32_t v : time)
        putU32(out, static_cast<uint32_t>(v));
    putText(out, "");
    putText(out, "");
    putText(out, "");
    return out;
}

std::string corruptText(int code)
{
    char text[1024];
    // Formats the same template with the same code that the installer's box uses, so the test
    // compares the whole box text.
    std::snprintf(text, sizeof text, kCorruptInstallerText, code);
    return text;
}

// Checks that the run ended without a harness failure and with exit code 1, then returns the FATAL
// ERROR box's text, or a marker no formatted text equals, so the caller's EXPECT_EQ shows what it
// got.
std::string fatalText(const WineRunResult& r)
{
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    const WineWindow* box = r.FindWindow("FATAL ERROR");
    return box ? box->MessageText() : "<no fatal box>";
}

} // namespace

TEST_F(ExtractionTest, FolderComesBackByteForByteWithTimesAndAttributes)
{
    const fs::path payload = folder_ / "product" / "payload";
    // 3 MiB plus 17 bytes, a size that is not a multiple of a power of two; the fixed seed gives
    // the same bytes on every run.
    std::vector<uint8_t> big(3 * 1024 * 1024 + 17);
    std::mt19937 random(7);
    for (uint8_t& b : big)
        b = static_cast<uint8_t>(random() >> 24);
    writeBytes(payload / "sub dir" / "big file.bin", big);
    writeText(payload / "Read Me.txt", "Hello from the payload.\r\n");
    writeText(payload / "empty.dat", "");
    writeText(payload / "sub dir" / "deeper one" / "leaf.txt", "leaf");
    writeText(folder_ / "product" / "flags.txt", "read-only and hidden");
    const long long sourceTimes[] = {1262304000, 1300000000, 1400000000, 1500000000};  // 2010 .. 2017
    const fs::path sources[] = {payload / "sub dir" / "big file.bin", payload / "Read Me.txt", payload / "empty.dat",
                                payload / "sub dir" / "deeper one" / "leaf.txt"};
    for (int i = 0; i < 4; ++i)
        setMtime(sources[i], sourceTimes[i]);

    // time = "source" keeps each payload file's own modification time, which the loop below
    // checks; flags.txt gets fixed attributes and a fixed time instead.
    const std::string project = "[product]\n"
                                "name = \"Extract Test\"\n"
                                "[flags]\n"
                                "no_background = true\n"
                                "[[files]]\n"
                                "source = \"payload\"\n"
                                "time = \"source\"\n"
                                "[[files]]\n"
                                "source = \"flags.txt\"\n"
                                "attributes = [\"read_only\", \"hidden\"]\n"
                                "time = 2019-04-05T06:07:08\n";
    Project p = parseProject(project, "quiv.toml", (folder_ / "product").string());
    const fs::path installer = writeInstaller("folder", buildInstaller(engine_, {p.spec, p.files, 0}).installer);

    const fs::path target = folder_ / "target";
    WineRunResult r = install(installer, target);
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    // Every window of the run must carry the product caption, so any other box, a fatal one for
    // instance, fails here.
    for (const WineWindow& w : r.windows)
        EXPECT_EQ("Extract Test Setup", w.caption) << r.Transcript();

    // Same order as sources; the payload folder's contents land directly in target, not in a
    // payload folder there.
    const fs::path placed[] = {target / "sub dir" / "big file.bin", target / "Read Me.txt", target / "empty.dat",
                               target / "sub dir" / "deeper one" / "leaf.txt"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(readBytes(sources[i]), readBytes(placed[i])) << placed[i];
        // A missing empty.dat would read back as empty, just like its source, so existence is
        // checked on its own.
        EXPECT_TRUE(fs::exists(placed[i])) << placed[i];
        EXPECT_EQ(sourceTimes[i], mtime(placed[i])) << placed[i];
    }
    const fs::path flags = target / "flags.txt";
    EXPECT_EQ(readBytes(folder_ / "product" / "flags.txt"), readBytes(flags));
    EXPECT_EQ(1554444428, mtime(flags));  // 2019-04-05 06:07:08 in the test bed's time zone (UTC)
    struct stat st;
    ASSERT_EQ(0, stat(flags.c_str(), &st));
    // No write bit for anyone: the read_only attribute shows on the Linux side in the mode.
    EXPECT_EQ(0u, st.st_mode & 0222) << "read-only";
    const long attributes = dosAttributes(flags);
    // Only checked where Wine kept the attributes as an extended attribute; 0x2 is the DOS hidden
    // bit.
    if (attributes >= 0) {
        EXPECT_EQ(0x2, attributes & 0x2) << "hidden";
    }
    // A file without attributes in the project keeps what the system gave it.
    ASSERT_EQ(0, stat(placed[1].c_str(), &st));
    // The owner write bit is still set on Read Me.txt.
    EXPECT_NE(0u, st.st_mode & 0200);
}

TEST_F(ExtractionTest, ArchiveWithoutFilesEndsNormally)
{
    // Only settings: no file data and no stored sizes.
    ArchiveContent content;
    content.settings = writeSettings(handMadeSpec());
    const fs::path installer = writeInstaller("nofiles", ArchiveWriter::writeInstaller(engine_, content).image);
    const fs::path target = folder_ / "nofiles-target";
    WineRunResult r = install(installer, target);
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    EXPECT_EQ(nullptr, r.FindWindow("FATAL ERROR")) << r.Transcript();
    // The installation folder was made for nothing and goes again at the end.
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ExtractionTest, BrokenRecordsAndDeletionDatesShowTheCorruptBox)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        std::vector<int32_t> sizes;
        int code;
    };
    const std::vector<uint8_t> good = record("good.txt", kKindInstallDir, "good");
    // A good record followed by one with an empty name, so good.txt is placed before the broken
    // record is met; the sizes {4, 1} are the two data lengths.
    std::vector<uint8_t> secondEmpty = good;
    const std::vector<uint8_t> empty = record("", kKindInstallDir, "x");
    secondEmpty.insert(secondEmpty.end(), empty.begin(), empty.end());
    // Each case gives its installer name, its block, the stored sizes of its records' data and the
    // code the corrupt box must show.
    const Case cases[] = {
        {"emptyname", secondEmpty, {4, 1}, kCorruptFileName},
        {"kind3", record("a.txt", 3, "x"), {1}, kCorruptDestinationKind},
        {"kind9", record("a.txt", 9, "x"), {1}, kCorruptDestinationKind},
        {"checksum", record("a.txt", kKindInstallDir, "data", true), {4}, kCorruptFileChecksum},
    };
    for (const Case& c : cases) {
        ArchiveContent content;
        content.settings = writeSettings(handMadeSpec());
        content.fileData = c.block;
        content.storedSizes = c.sizes;
        const fs::path installer = writeInstaller(c.name, ArchiveWriter::writeInstaller(engine_, content).image);
        const fs::path target = folder_ / c.name;
        EXPECT_EQ(corruptText(c.code), fatalText(install(installer, target, {kFatalRule}))) << c.name;
        // Only the empty-name case has a record before the broken one.
        if (c.code == kCorruptFileName) {
            EXPECT_TRUE(fs::exists(target / "good.txt")) << "the record before the broken one is placed";
        }
    }

    // A deletion entry whose date is not one, met by a file that is there.
    ProductSpec spec = handMadeSpec();
    // The date field cannot be read as a date, and old1.txt matches the pattern, so the run must
    // reach this entry.
    spec.deletions = {{"old*.txt", 2, "not a date", 0}};
    ArchiveContent content;
    content.settings = writeSettings(spec);
    const fs::path installer = writeInstaller("baddate", ArchiveWriter::writeInstaller(engine_, content).image);
    const fs::path target = folder_ / "baddate-target";
    writeText(target / "old1.txt", "old");
    EXPECT_EQ(corruptText(kCorruptDate), fatalText(install(installer, target, {kFatalRule})));
    // The fatal box comes before anything is deleted, so the matching file is still there.
    EXPECT_TRUE(fs::exists(target / "old1.txt"));
}

namespace {

// Every file below dir with its bytes, and every directory (its path ending in '/').
std::map<std::string, std::string> folderContents(const fs::path& dir)
{
    std::map<std::string, std::string> contents;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).generic_string();
        // Directories map to "" and get a trailing slash, which keeps an empty directory apart
        // from an empty file; generic_string uses '/' on every level, and std::map orders the
        // entries, so two snapshots compare equal whatever the iteration order.
        contents[e.is_directory() ? name + "/" : name] = e.is_directory() ? "" : readText(e.path().string());
    }
    return contents;
}

} // namespace

// A block that passes its checksum and then fails to decode, installed into a folder with files
// that its deletion list and its records name: the run ends with code 60 and the folder is as it
// was: nothing deleted, nothing replaced, no file or folder of the run left.
TEST_F(ExtractionTest, BlockThatDoesNotDecodeLeavesTheFolderAsItWas)
{
    const fs::path target = folder_ / "prepared";
    // old1.txt and old2.txt match the first deletion pattern, existing.txt is a name a record
    // would replace, and sub/kept.txt matches the second pattern.
    for (const char* name : {"old1.txt", "old2.txt", "existing.txt", "sub/kept.txt"})
        writeText(target / name, std::string("before: ") + name);
    std::string big;
    // Grows until it reaches 4,000,000 characters; i * 7919 % 100000 varies the numbers, and each
    // i divisible by 11 (i = 0 included) ends its line with CR LF.
    for (long long i = 0; big.size() < 4000000; ++i)
        big += std::to_string(i * 7919 % 100000) + (i % 11 ? " " : "\r\n");
    // destination stays empty unless one is given; deep.txt goes under new\deeper\, so a failed
    // run must not leave that folder behind either.
    auto file = [](const char* name, const std::string& data, const char* destination = "") {
        StoredFile f;
        f.name = name;
        f.data.assign(data.begin(), data.end());
        f.destination = destination;
        return f;
    };
    const std::vector<StoredFile> files = {file("new.txt", "new"), file("existing.txt", "after"),
                                           file("deep.txt", "deep", "new\\deeper\\"), file("big.txt", big),
                                           file("last.txt", "last")};
    // The records as plain bytes; their stored sizes are what the installer is told, while the
    // block handed over is the compressed, damaged one.
    const FileDataBlock plain = writeFileData(files, false);
    const std::string records(plain.bytes.begin(), plain.bytes.end());

    ProductSpec spec = handMadeSpec();
    // The compressed flag makes the installer decode fileData before reading records from it.
    spec.setFlag(kFlagCompressedData);
    spec.uninstallSubdir = "Uninstall";
    spec.deletions = {{"old*.txt", 0, "", 0}, {"sub\\*.txt", 0, "", 2}};
    ArchiveContent content;
    content.settings = writeSettings(spec);
    content.storedSizes = plain.storedSizes;
    // The damage sits 1000 bytes before the end of the plain records, so the records ahead of it
    // would be reached first; the folder must still match the snapshot.
    content.fileData = compressedWithDamage(records, records.size() - 1000);
    const fs::path installer = writeInstaller("undecodable", ArchiveWriter::writeInstaller(engine_, content).image);

    // Taken before the run, so the comparison after the fatal end covers deletions, replacements
    // and new files or folders alike.
    const std::map<std::string, std::string> before = folderContents(target);
    EXPECT_EQ(corruptText(kCorruptDataBlock), fatalText(install(installer, target, {kFatalRule})));
    EXPECT_EQ(before, folderContents(target));
}
