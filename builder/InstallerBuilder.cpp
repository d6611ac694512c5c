/*
 * Builds an installer from the engine image and a product's settings and files.
 * buildInstallerParts checks the settings, writes the file-data block, and decides whether the
 * data stays in the installer or is split into volumes. InstallerParts writes the installer and
 * each volume through a caller-given sink, and buildInstaller gathers them into byte vectors. The
 * compression and multi-volume flags are set from what was built before writeSettings runs.
 */
#include "builder/InstallerBuilder.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/ArchiveWriter.h"
#include "builder/Compressor.h"
#include "builder/PeHeaders.h"
#include "builder/SettingsWriter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace {

void checkSettings(const ProductSpec& spec)
{
    std::vector<std::string> problems = settingsProblems(spec);
    if (problems.empty())
        return;
    // Every problem is reported in one exception, one per line.
    std::string text = "the settings break the installer's rules:";
    for (const std::string& p : problems)
        text += "\n  " + p;
    throw std::invalid_argument(text);
}

// The parts of the installer that carries share bytes of block (all of it when share is
// SIZE_MAX) and the volumes with the rest.
InstallerParts assemble(const std::vector<uint8_t>& engine, const ProductSpec& spec, FileDataBlock& block,
                        size_t share, uint64_t volumeSize)
{
    InstallerParts parts;
    ArchiveContent content;
    content.settings = writeSettings(spec);
    // storedSizes and bytes are moved out, so block is spent after this call.
    content.storedSizes = std::move(block.storedSizes);
    parts.share = std::min(share, block.bytes.size());
    content.fileDataSize = parts.share;
    content.dataSize = static_cast<int32_t>(block.bytes.size());
    content.dataChecksum = block.checksum;
    ArchiveWriter::Head head = ArchiveWriter::writeInstallerHead(engine, content);
    parts.head = std::move(head.bytes);
    parts.padding = head.padding;
    parts.settingsSize = content.settings.size();
    // Volumes are made only for the bytes left after the installer's share.
    if (parts.share < block.bytes.size()) {
        for (const VolumeRange& r :
             volumeRanges(block.bytes.size(), parts.share, size_t(volumeSize), spec.firstVolumeNumber))
            parts.volumes.push_back({volumeFileName(spec.volumeBaseName, r.number), r.sequence, r.begin, r.end});
    }
    parts.plainDataSize = block.plainSize;
    parts.dataCompressed = block.compressed;
    parts.data = std::move(block.bytes);
    return parts;
}

} // namespace

size_t installerDataShare(size_t sectionOffset, size_t dataOffset, size_t alignment, uint64_t volumeSize)
{
    // fill pads the data up to the section alignment, then whole alignment units fill the room.
    // With sectionOffset 4096, dataOffset 100, alignment 512 and volumeSize 10000: fill is 412,
    // room is 5804, and the share is 412 + 5392 / 512 * 512 = 5532.
    const size_t fill = (alignment - dataOffset % alignment) % alignment;
    const uint64_t used = uint64_t(sectionOffset) + dataOffset;
    const uint64_t room = volumeSize > used ? volumeSize - used : 0;
    // When fill alone uses the room, the share is just fill, and the installer can exceed
    // volumeSize.
    if (room <= fill)
        return fill;
    return fill + static_cast<size_t>((room - fill) / alignment * alignment);
}

void InstallerParts::writeInstaller(const Write& write) const
{
    write(head.data(), head.size());
    write(data.data(), share);
    const std::vector<uint8_t> zeros(padding, 0);
    write(zeros.data(), zeros.size());
}

void InstallerParts::writeVolume(size_t i, const Write& write) const
{
    const Volume& v = volumes.at(i);
    uint8_t sequence[4];
    // Each volume starts with its sequence number, stored by storeU32.
    storeU32(sequence, v.sequence);
    write(sequence, 4);
    write(data.data() + v.begin, v.end - v.begin);
}

InstallerParts buildInstallerParts(const std::vector<uint8_t>& engine, InstallerInput input)
{
    checkSettings(input.spec);
    FileDataBlock block =
        writeFileData(std::move(input.files), input.spec.hasFlag(kFlagCompressedData), input.compression, input.progress);
    // writeFileData may store the block plain, so the flag follows the result.
    input.spec.setFlag(kFlagCompressedData, block.compressed);
    input.spec.multiVolume = 0;
    if (input.volumeSize == 0)
        return assemble(engine, input.spec, block, SIZE_MAX, 0);

    // The settings are written with multiVolume set, to measure the header as it will be: the
    // fixed part, one stored size per file, and the compressed settings.
    input.spec.multiVolume = 1;
    const std::vector<uint8_t> settings = writeSettings(input.spec);
    const size_t dataOffset = kHeaderFixedSize + size_t(kStoredSizeWidth) * block.storedSizes.size() +
                              compressBlock(settings.data(), settings.size()).size();
    const PeHeaders pe = readPeHeaders(engine);
    // The data section starts at the engine size rounded up to the file alignment.
    const size_t sectionOffset = (engine.size() + pe.fileAlignment - 1) / pe.fileAlignment * pe.fileAlignment;
    const size_t share = installerDataShare(sectionOffset, dataOffset, pe.sectionAlignment, input.volumeSize);
    // Everything fits, so this is a single-file installer after all, and multiVolume is cleared
    // again.
    if (block.bytes.size() <= share) {
        input.spec.multiVolume = 0;
        return assemble(engine, input.spec, block, SIZE_MAX, 0);
    }
    InstallerParts parts = assemble(engine, input.spec, block, share, input.volumeSize);
    // A split installer must end exactly at its share, with no padding.
    if (parts.padding != 0)
        throw std::logic_error("a multi-volume installer's data must fill its section");
    return parts;
}

InstallerOutput buildInstaller(const std::vector<uint8_t>& engine, InstallerInput input)
{
    const InstallerParts parts = buildInstallerParts(engine, std::move(input));
    InstallerOutput out;
    // into makes a sink that appends to the given vector.
    const auto into = [](std::vector<uint8_t>& bytes) {
        return [&bytes](const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); };
    };
    out.installer.reserve(parts.installerSize());
    parts.writeInstaller(into(out.installer));
    for (size_t i = 0; i < parts.volumes.size(); ++i) {
        out.volumes.emplace_back(parts.volumes[i].name, std::vector<uint8_t>());
        parts.writeVolume(i, into(out.volumes.back().second));
    }
    out.plainDataSize = parts.plainDataSize;
    out.storedDataSize = parts.data.size();
    out.dataCompressed = parts.dataCompressed;
    out.settingsSize = parts.settingsSize;
    return out;
}
