/*
 * Writes the archive the installer reads: a fixed header of u32 fields, one stored size per file,
 * the settings block (compressed and scrambled), then the file data. Each header field, the
 * settings block and several section-table fields can be replaced from ArchiveCorruption to build
 * broken archives. writeInstallerHead adds a section for the archive to the engine's headers
 * through PeSectionWriter, puts the archive head behind it, applies the section overrides, and
 * only then writes the stub checksum. writeArchive and writeInstaller add the file data to their
 * heads, and writeInstaller also adds the section's padding.
 */
#include "builder/ArchiveWriter.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/Compressor.h"
#include "builder/PeHeaders.h"
#include "builder/Scramble.h"

#include <climits>
#include <stdexcept>

namespace {

void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t b[4];
    storeU32(b, value);
    out.insert(out.end(), b, b + 4);
}

// Header fields and checksum lengths are signed 32-bit, so anything above INT32_MAX throws
// length_error instead of being cut short; what names the piece in the message.
int32_t size31(size_t n, const char* what)
{
    if (n > static_cast<size_t>(INT32_MAX))
        throw std::length_error(std::string("archive: ") + what + " passes 2 GiB");
    return static_cast<int32_t>(n);
}

uint32_t checksumOf(const std::vector<uint8_t>& bytes)
{
    return archiveChecksum(bytes.data(), size31(bytes.size(), "a checked piece"));
}

} // namespace

std::vector<uint8_t> ArchiveWriter::writeArchiveHead(const ArchiveContent& content, const ArchiveCorruption& corruption,
                                                     uint32_t stubChecksum, size_t* compressedSize)
{
    // The key defaults to the checksum of the uncompressed settings and also scrambles the block
    // unless scrambleKey is given. value_or evaluates checksumOf even when settingsKey is set, so
    // settings above 2 GiB throw either way.
    const uint32_t key = corruption.settingsKey.value_or(checksumOf(content.settings));
    std::vector<uint8_t> block;
    if (corruption.compressedSettings) {
        // A given compressed block is used exactly as it is: it is neither compressed nor
        // scrambled here.
        block = *corruption.compressedSettings;
    } else {
        block = compressBlock(content.settings.data(), content.settings.size());
        scramble(block, corruption.scrambleKey.value_or(key));
    }
    if (compressedSize)
        *compressedSize = block.size();

    const int32_t fileCount = size31(content.storedSizes.size(), "the stored-size list");
    // dataOffset is where the file data begins: the fixed header, the stored-size fields, then the
    // settings block.
    const size_t dataOffset = kHeaderFixedSize + size_t(kStoredSizeWidth) * content.storedSizes.size() + block.size();
    const size_t inSection = content.fileDataInSection();
    const int32_t archiveEnd = size31(dataOffset + inSection, "the archive");

    std::vector<uint8_t> out;
    out.reserve(dataOffset);
    appendU32(out, corruption.magic.value_or(kArchiveMagic));
    appendU32(out, static_cast<uint32_t>(corruption.version.value_or(kArchiveVersion)));
    // The settings size field holds the block's size after compression, not the size of the
    // settings.
    appendU32(out, static_cast<uint32_t>(corruption.settingsSize.value_or(size31(block.size(), "the settings block"))));
    appendU32(out, key);
    appendU32(out, corruption.stubChecksum.value_or(stubChecksum));
    appendU32(out, static_cast<uint32_t>(corruption.archiveEnd.value_or(archiveEnd)));
    appendU32(out, static_cast<uint32_t>(corruption.fileCount.value_or(fileCount)));
    // content.dataSize replaces the in-section size, and corruption.dataSize replaces both. As
    // with the key, size31 still runs on inSection.
    int32_t dataSize = content.dataSize.value_or(size31(inSection, "the file data"));
    appendU32(out, static_cast<uint32_t>(corruption.dataSize.value_or(dataSize)));
    // Precedence: the corruption's checksum first, then content's, then the checksum of all of
    // fileData.
    appendU32(out, corruption.dataChecksum.value_or(content.dataChecksum.value_or(checksumOf(content.fileData))));
    for (size_t i = 0; i < content.storedSizes.size(); ++i) {
        // Only the indices present in the map are replaced; every other file keeps its real stored
        // size.
        auto broken = corruption.storedSizes.find(i);
        appendU32(out, static_cast<uint32_t>(broken != corruption.storedSizes.end() ? broken->second
                                                                                    : content.storedSizes[i]));
    }
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> ArchiveWriter::writeArchive(const ArchiveContent& content, const ArchiveCorruption& corruption,
                                                 uint32_t stubChecksum, size_t* compressedSize)
{
    std::vector<uint8_t> out = writeArchiveHead(content, corruption, stubChecksum, compressedSize);
    out.insert(out.end(), content.fileData.begin(), content.fileData.end());
    return out;
}

ArchiveWriter::Head ArchiveWriter::writeInstallerHead(const std::vector<uint8_t>& engine, const ArchiveContent& content,
                                                      const ArchiveCorruption& corruption)
{
    Head result;
    PeSectionWriter writer(engine);
    // 0 holds the place of the stub checksum, which covers the headers and can only be computed
    // once they are final (below).
    std::vector<uint8_t> archive = writeArchiveHead(content, corruption, 0, &result.compressedSettingsSize);
    // The key is read back from the head, so any settingsKey override is what the result reports.
    result.settingsKey = loadU32(archive.data() + kHeaderSettingsKeyOffset);
    const size_t archiveSize = archive.size() + content.fileDataInSection();
    result.bytes = writer.addSectionHead(kArchiveSectionName, archiveSize, &result.section);
    result.bytes.insert(result.bytes.end(), archive.begin(), archive.end());
    // writeInstaller appends this many zero bytes after the file data, so the file reaches the
    // section's raw size.
    result.padding = result.section.rawSize - archiveSize;

    std::vector<uint8_t>& image = result.bytes;
    const PeHeaders& h = writer.headers();
    const uint32_t entry = h.entryOffset(result.section.index);
    if (corruption.sectionName) {
        const std::string& name = *corruption.sectionName;
        // The name is cut or zero-padded to kSectionNameSize; for example, "AB" gives 'A', 'B' and
        // then zeros.
        for (int k = 0; k < kSectionNameSize; ++k)
            image[entry + k] = k < static_cast<int>(name.size()) ? static_cast<uint8_t>(name[k]) : 0;
    }
    // These overrides come before the checksum, so a broken field is part of the bytes the stub
    // checksum covers.
    if (corruption.sectionRawOffset)
        peStoreU32(image, entry + kSectionRawOffsetField, *corruption.sectionRawOffset);
    if (corruption.sectionCount)
        peStoreU16(image, h.peOffset + kPeSectionCountField, *corruption.sectionCount);
    if (corruption.peOffsetField)
        peStoreU16(image, kDosPeOffsetField, *corruption.peOffsetField);

    // The checksum covers every byte before the section's raw offset and goes into the head at
    // rawOffset, where the archive begins. An overridden stubChecksum was already written by
    // writeArchiveHead and stays as it is.
    if (!corruption.stubChecksum) {
        uint32_t sum = archiveChecksum(image.data(), static_cast<int>(result.section.rawOffset));
        storeU32(image.data() + result.section.rawOffset + kHeaderStubChecksumOffset, sum);
    }
    return result;
}

ArchiveWriter::Result ArchiveWriter::writeInstaller(const std::vector<uint8_t>& engine, const ArchiveContent& content,
                                                    const ArchiveCorruption& corruption)
{
    Head head = writeInstallerHead(engine, content, corruption);
    Result result;
    result.image = std::move(head.bytes);
    result.image.insert(result.image.end(), content.fileData.begin(), content.fileData.end());
    // The zeros fill the section out to its raw size, which is padding counted from archiveSize.
    result.image.resize(result.image.size() + head.padding, 0);
    result.section = head.section;
    result.settingsKey = head.settingsKey;
    result.compressedSettingsSize = head.compressedSettingsSize;
    return result;
}
