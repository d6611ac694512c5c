/*
 * Reads an installer back along the path the installer itself takes. It finds the archive section
 * in the PE image and checks its bounds, computes the stub checksum over the bytes before it, then
 * reads the header and settings block through the engine's readers. gatherData joins the file data
 * from the installer and, for a multi-volume product, from volume files fetched in sequence
 * through the VolumeLoader, and checks its checksum. readInstaller then decompresses the data when
 * the settings flag it and splits it into files. Each step fills one InstallerContents, and later
 * steps read the fields that earlier ones set.
 */
#include "builder/InstallerReader.h"

#include "archive/format/ArchiveFormat.h"
#include "archive/format/Decompressor.h"
#include "archive/format/FileRecord.h"
#include "archive/portable/ArchiveCursor.h"
#include "archive/portable/ArchiveHeader.h"
#include "archive/portable/SettingsReader.h"
#include "builder/FileDataReader.h"
#include "builder/PeHeaders.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Appends the fault code to the message, e.g. "wrong archive magic (code kCorruptMagic's value)",
// so a builder message can be matched with the code the engine uses.
[[noreturn]] void corrupt(const std::string& what, int code)
{
    throw std::runtime_error(what + " (code " + std::to_string(code) + ")");
}

// Takes the first section whose name equals kArchiveSectionName; any later section with the same
// name is never looked at.
const PeSectionEntry& archiveSection(const PeHeaders& pe)
{
    for (const PeSectionEntry& s : pe.sections)
        if (s.name == kArchiveSectionName)
            return s;
    throw std::runtime_error("no \".quiv\" section: not an installer");
}

// What a header or settings-block fault code means, for the builder's messages.
std::string faultText(int code)
{
    switch (code) {
    case kCorruptOverrun: return "the archive section ends inside the header or settings block";
    case kCorruptMagic: return "wrong archive magic";
    case kCorruptSettingsSize: return "settings size out of range";
    case kCorruptArchiveEnd: return "negative archive end";
    case kCorruptFileCount: return "negative file count";
    case kCorruptDataSize: return "negative data size";
    case kCorruptStoredSize: return "a stored file size out of range";
    case kCorruptSettingsBlock: return "the settings block does not decompress";
    default: return "the archive header breaks a rule";
    }
}

// Reads the header and the settings block through the engine's own readers, so that the
// builder refuses exactly what an installer refuses; the cursor stands at the archive's start.
void readHeaderAndSettings(ArchiveCursor& cursor, size_t installerSize, InstallerContents& c)
{
    ArchiveHeader read;
    int code = readArchiveHeader(cursor, read);
    // A version refusal gets its own message rather than a corrupt code.
    if (code == kArchiveVersionRefused)
        throw std::runtime_error("archive version " + std::to_string(read.version) + " is newer than this reader");
    if (code != 0)
        corrupt(faultText(code), code);
    // Copied field by field into the builder's own struct, which keeps the stored sizes as a
    // std::vector.
    ArchiveHeaderFields& h = c.header;
    h.magic = read.magic;
    h.version = read.version;
    h.settingsSize = read.settingsSize;
    h.settingsKey = read.settingsKey;
    h.stubChecksum = read.stubChecksum;
    h.archiveEnd = read.archiveEnd;
    h.fileCount = read.fileCount;
    h.dataSize = read.dataSize;
    h.dataChecksum = read.dataChecksum;
    h.storedSizes.assign(read.storedSizes.begin(), read.storedSizes.end());

    String buffer;
    // The settings block follows the header where the cursor now stands; after unscrambling, its
    // checksum must equal settingsKey, which the builder sets to that checksum.
    code = openSettingsBlock(cursor, h.settingsSize, h.settingsKey, buffer);
    if (code != 0)
        corrupt(faultText(code), code);
    if (!settingsChecksumMatches(buffer, h.settingsKey))
        corrupt("settings checksum mismatch", kCorruptSettingsChecksum);
    c.settingsBlock.assign(buffer.Data(), buffer.Data() + buffer.Length());

    c.settings = std::make_unique<ProductSettings>();
    c.languages = std::make_unique<Language>();
    SettingsReader reader;
    // The whole file's size, signature included, is what the settings reader is given as the
    // program's size.
    reader.programFileSize = static_cast<int64_t>(installerSize);
    code = reader.read(buffer.Data(), buffer.Length(), c.productName, *c.settings, *c.languages);
    if (code != 0)
        corrupt("the settings block breaks a rule", code);
}

std::string str(const String& s) { return std::string(s.Data(), s.Length()); }

std::vector<uint8_t> gatherData(const std::vector<uint8_t>& installer, size_t dataStart, const uint8_t* section,
                                size_t sectionSize, const VolumeLoader& volumes, InstallerContents& c)
{
    const ArchiveHeaderFields& h = c.header;
    const ProductSettings& s = *c.settings;
    const size_t total = static_cast<size_t>(h.dataSize);
    const size_t dataOffset = dataStart;
    std::vector<uint8_t> data;
    if (s.multiVolume) {
        // The installer reads everything from the data's start to the end of its file (before
        // a signature).
        size_t from = c.sectionRawOffset + dataOffset;
        // A data start past programEnd leaves nothing to read, and that case is reported without a
        // corrupt code.
        if (from > c.programEnd)
            throw std::runtime_error("Error code 2: failed to read archive data");
        data.assign(installer.begin() + from, installer.begin() + static_cast<long>(c.programEnd));
    } else {
        // In a one-file installer the data ends at archiveEnd, an offset within the section, so it
        // must lie between the data's start and the section's raw size.
        size_t end = static_cast<size_t>(h.archiveEnd);
        if (end < dataOffset || end > sectionSize)
            corrupt("archive end outside the archive section", kCorruptOverrun);
        data.assign(section + dataOffset, section + end);
    }
    // Excess bytes are refused rather than cut off.
    if (data.size() > total)
        corrupt("the installer holds more file data than the header says", kCorruptVolumeRead);
    // The names count from kFirstVolumeNumber, while the 4-byte prefix counts from
    // firstVolumeNumber. With firstVolumeNumber 7, the first volume file is named after
    // kFirstVolumeNumber and must start with 7, and the next must start with 8.
    uint32_t sequence = s.firstVolumeNumber;
    uint32_t number = kFirstVolumeNumber - 1;
    while (data.size() < total) {
        ++number;
        std::string name = volumeFileName(str(s.volumeBaseName), number);
        std::optional<std::vector<uint8_t>> v = volumes(name);
        if (!v)
            throw std::runtime_error("volume " + name + " is missing");
        // A volume of 4 bytes or fewer would add no data, so refusing it guarantees that each pass
        // of the loop grows data.
        if (v->size() <= 4 || loadU32(v->data()) != sequence)
            throw std::runtime_error("volume " + name + " is not volume " + std::to_string(number) + " of this installer");
        // This keeps data.size() at or below total, so total - data.size() never wraps around.
        if (v->size() - 4 > total - data.size())
            corrupt("volume " + name + " is longer than the data it should complete", kCorruptVolumeRead);
        data.insert(data.end(), v->begin() + 4, v->end());
        c.volumeNames.push_back(name);
        ++sequence;
    }
    if (archiveChecksum(data.data(), static_cast<int>(data.size())) != h.dataChecksum)
        corrupt("file data checksum mismatch", kCorruptDataChecksum);
    return data;
}

} // namespace

InstallerContents readInstaller(const std::vector<uint8_t>& installer, const VolumeLoader& volumes)
{
    // The checksums below take int sizes, so files above INT32_MAX bytes are refused up front.
    if (installer.size() > static_cast<size_t>(INT32_MAX))
        throw std::runtime_error("the installer is larger than 2 GiB");
    InstallerContents c;
    PeHeaders pe = readPeHeaders(installer);
    const PeSectionEntry& sec = archiveSection(pe);
    if (sec.rawOffset == 0)
        corrupt("the archive section has no data", kCorruptRawOffsetZero);
    // Compares the remainder with rawSize instead of adding rawOffset + rawSize, which cannot
    // overflow.
    if (sec.rawOffset > installer.size() || installer.size() - sec.rawOffset < sec.rawSize)
        corrupt("the archive section passes the end of the file", kCorruptRawOffsetSeek);
    c.sectionRawOffset = sec.rawOffset;
    c.sectionRawSize = sec.rawSize;
    const uint8_t* a = installer.data() + sec.rawOffset;
    // A signature's fields count as zero, as the engine counts them in a signed installer.
    c.programEnd = programEnd(pe, sec, installer.size());
    // A programEnd short of the file's size means a certificate table follows the program.
    c.isSigned = c.programEnd != installer.size();
    // The checksum covers the bytes [0, rawOffset). For a signed file, the signature fields are
    // counted as zero, matching what prepareForSigning cleared in the engine before the build.
    c.stubChecksum = c.isSigned ? archiveChecksum(withoutSignatureFields(installer, pe, sec.rawOffset).data(),
                                                  static_cast<int>(sec.rawOffset))
                                : archiveChecksum(installer.data(), static_cast<int>(sec.rawOffset));
    ArchiveCursor cursor(a, sec.rawSize);
    readHeaderAndSettings(cursor, installer.size(), c);
    // One stored-size entry per file follows the fixed header, and the settings block follows
    // those entries. With 3 files, the settings start at kHeaderFixedSize + 3 * kStoredSizeWidth,
    // and the data starts settingsSize bytes later.
    const size_t settingsAt = kHeaderFixedSize + size_t(kStoredSizeWidth) * c.header.fileCount;
    if (c.settings->hasFlag(kFlagCheckStub) && !c.stubChecksumMatches())
        corrupt("stub checksum mismatch", kCorruptStubChecksum);

    std::vector<uint8_t> data =
        gatherData(installer, settingsAt + c.header.settingsSize, a, sec.rawSize, volumes, c);
    // An empty data block is never treated as compressed, since there is no block head to read.
    c.dataCompressed = c.settings->hasFlag(kFlagCompressedData) && !data.empty();
    if (c.dataCompressed) {
        // As the engine: no output beyond what the header's files can fill is allocated.
        int64_t stored = 0;
        for (int32_t size : c.header.storedSizes)
            stored += size;
        int32_t announced = 0;
        String buffer(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
        // The block head announces the output length before anything is decompressed; a length
        // beyond what the stored sizes and file count allow is refused.
        if (!readBlockHead(data.data(), static_cast<int>(data.size()), announced) ||
            announced > maxFileDataLength(stored, static_cast<int64_t>(c.header.storedSizes.size())) ||
            !decompressBlock(buffer))
            corrupt("the file data does not decompress", kCorruptDataBlock);
        data.assign(buffer.Data(), buffer.Data() + buffer.Length());
    }
    c.plainDataSize = data.size();
    c.files = readFileData(data.data(), data.size(), c.header.storedSizes);
    return c;
}

// The lambda keeps its own copy of dir. An empty dir resolves names against the current directory.
// A file that cannot be opened counts as missing.
VolumeLoader volumesInDirectory(const std::string& dir)
{
    return [dir](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        std::ifstream in(dir.empty() ? name : dir + "/" + name, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
}
