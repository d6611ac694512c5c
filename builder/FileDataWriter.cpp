#include "builder/FileDataWriter.h"

#include "archive/format/ArchiveFormat.h"
#include "archive/format/SettingsLayout.h"
#include "builder/BlockPieces.h"
#include "builder/BlockWriter.h"
#include "builder/Compressor.h"
#include "builder/OptimalCompressor.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t b[4];
    storeU32(b, value);
    out.insert(out.end(), b, b + 4);
}

void putText(std::vector<uint8_t>& out, const std::string& text, const StoredFile& file, const char* field)
{
    if (text.find('\0') != std::string::npos)
        throw std::invalid_argument("file \"" + file.name + "\": its " + field + " holds a zero byte");
    if (text.size() > size_t(kMaxRecordTextLength))
        throw std::invalid_argument("file \"" + file.name + "\": its " + field + " is longer than " +
                                    std::to_string(kMaxRecordTextLength) + " characters");
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void putTime(std::vector<uint8_t>& out, const ArchiveTime& t)
{
    for (int32_t v : {t.year, t.month, t.day, t.hour, t.minute, t.second})
        putU32(out, static_cast<uint32_t>(v));
}

// Appends source's size bytes to out.
void putSourceBytes(std::vector<uint8_t>& out, const StoredFile& file)
{
    std::ifstream in(std::filesystem::u8path(file.source), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read file \"" + file.source + "\"");
    const size_t at = out.size();
    out.resize(at + size_t(file.sourceSize));
    in.read(reinterpret_cast<char*>(out.data() + at), std::streamsize(file.sourceSize));
    if (size_t(in.gcount()) != file.sourceSize || in.peek() != std::char_traits<char>::eof())
        throw std::runtime_error("file \"" + file.source + "\" changed while the installer was built");
}

void putRecord(std::vector<uint8_t>& out, const StoredFile& file)
{
    if (file.name.empty())
        throw std::invalid_argument("a stored file has an empty name");
    if (!isFileDestinationKind(file.kind))
        throw std::invalid_argument("file \"" + file.name + "\": destination kind " + std::to_string(file.kind) +
                                    " is not one the installer knows");
    if (file.dataSize() > static_cast<uint64_t>(kMaxStoredFileSize))
        throw std::invalid_argument("file \"" + file.name + "\" is larger than 1 GiB");
    putText(out, file.name, file, "name");
    putU32(out, file.kind);
    putU32(out, file.flags);
    putU32(out, file.attributes);
    const size_t dataAt = out.size();
    if (file.source.empty())
        out.insert(out.end(), file.data.begin(), file.data.end());
    else
        putSourceBytes(out, file);
    putU32(out, archiveChecksum(out.data() + dataAt, static_cast<int>(out.size() - dataAt)));
    putTime(out, file.time);
    putText(out, file.text, file, "text");
    if (file.hasShortcut())
        putText(out, file.shortcutIcon, file, "shortcut icon");
    putText(out, file.shortcutArguments, file, "shortcut arguments");
    putText(out, file.destination, file, "destination");
    if (out.size() > static_cast<size_t>(INT32_MAX))
        throw std::length_error("the file data passes 2 GiB");
}

// The bytes putRecord appends for the files (at most 2^31 - 1 is asked for: a larger block is
// refused anyway).
size_t recordsSize(const std::vector<StoredFile>& files)
{
    uint64_t total = 0;
    for (const StoredFile& f : files) {
        total += f.name.size() + 1 + 3 * 4 + f.dataSize() + 4 + 6 * 4 + f.text.size() + 1 +
                 (f.hasShortcut() ? f.shortcutIcon.size() + 1 : 0) + f.shortcutArguments.size() + 1 +
                 f.destination.size() + 1;
        if (total > uint64_t(INT32_MAX))
            return size_t(INT32_MAX);
    }
    return size_t(total);
}

// The pieces of a compressed block of n bytes that stay in memory while the input is held:
// with the input and the compressor's working memory the builder keeps within 1.5 times the
// input plus 256 MB (32 MB of which are left for the rest); the others wait in a temporary
// file.
size_t piecesBudget(size_t n, const OptimalCompressor& compressor)
{
    const size_t room = n / 2 + (size_t(256 - 32) << 20);
    const size_t working = compressor.workingMemory(n);
    return room > working ? room - working : 0;
}

} // namespace

bool compressionPays(size_t compressedSize, size_t plainSize)
{
    return compressedSize + plainSize / 32 < plainSize;
}

FileDataBlock writeFileData(std::vector<StoredFile> files, bool compressed, CompressionLevel level,
                            const std::function<void(size_t done, size_t total)>& progress)
{
    FileDataBlock result;
    std::vector<uint8_t> plain;
    plain.reserve(recordsSize(files));
    for (StoredFile& file : files) {
        putRecord(plain, file);
        result.storedSizes.push_back(static_cast<int32_t>(file.dataSize()));
        std::vector<uint8_t>().swap(file.data);
    }
    result.plainSize = plain.size();
    if (compressed && !plain.empty()) {
        if (level == CompressionLevel::kFast) {
            std::vector<uint8_t> block = writeBlock(
                plain.data(), plain.size(), Compressor(Compressor::fastLevel()).parse(plain.data(), plain.size(), progress));
            result.compressed = compressionPays(block.size(), plain.size());
            if (result.compressed)
                result.bytes = std::move(block);
        } else {
            // The block is joined once the plain records are released: it does not need them.
            const OptimalCompressor compressor;
            BlockPieces pieces(compressor.segments(plain.size()), piecesBudget(plain.size(), compressor));
            compressor.compress(plain.data(), plain.size(), pieces, progress);
            result.compressed = compressionPays(pieces.blockSize(), plain.size());
            if (result.compressed) {
                const size_t size = plain.size();
                std::vector<uint8_t>().swap(plain);
                result.bytes = pieces.join(size);
            }
        }
    }
    if (!result.compressed)
        result.bytes = std::move(plain);
    if (result.bytes.size() > static_cast<size_t>(INT32_MAX))
        throw std::length_error("the file data passes 2 GiB");
    result.checksum = archiveChecksum(result.bytes.data(), static_cast<int>(result.bytes.size()));
    return result;
}

std::vector<VolumeRange> volumeRanges(size_t blockSize, size_t firstShare, size_t volumeSize, uint32_t firstSequence)
{
    std::vector<VolumeRange> ranges;
    size_t pos = std::min(firstShare, blockSize);
    if (pos < blockSize && volumeSize <= 4)
        throw std::invalid_argument("a volume must be larger than 4 bytes");
    uint32_t sequence = firstSequence;
    uint32_t number = kFirstVolumeNumber;
    while (pos < blockSize) {
        const size_t n = std::min(volumeSize - 4, blockSize - pos);
        ranges.push_back({number++, sequence++, pos, pos + n});
        pos += n;
    }
    return ranges;
}

VolumeSet splitVolumes(const std::vector<uint8_t>& block, size_t firstShare, size_t volumeSize,
                       uint32_t firstSequence)
{
    VolumeSet set;
    set.inInstaller.assign(block.begin(), block.begin() + std::min(firstShare, block.size()));
    for (const VolumeRange& r : volumeRanges(block.size(), firstShare, volumeSize, firstSequence)) {
        std::vector<uint8_t> volume;
        volume.reserve(r.end - r.begin + 4);
        putU32(volume, r.sequence);
        volume.insert(volume.end(), block.begin() + r.begin, block.begin() + r.end);
        set.volumes.push_back(std::move(volume));
        set.numbers.push_back(r.number);
    }
    return set;
}

std::string volumeFileName(const std::string& base, uint32_t number)
{
    return base + std::to_string(number) + ".QSX";
}
