#pragma once
// FileDataWriter: the installer's file-data block (the records of archive/format/FileRecord.h
// with each file's bytes inside), compressed as a whole when the product asks for it, and
// the split of the stored block over the installer and its volume files.

#include "archive/format/ArchiveTime.h"
#include "archive/format/FileRecord.h"
#include "builder/CompressionLevel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One file as the builder stores it.
struct StoredFile {
    std::string name;                      // file name in its destination directory
    uint32_t kind = kKindInstallDir;       // FileDestinationKind
    uint32_t flags = 0;                    // FileRecordFlag bits
    uint32_t attributes = kKeepAttributes;
    std::vector<uint8_t> data;             // the bytes, unless source names them
    std::string source;                    // not empty: the file (its path in UTF-8) whose
    uint64_t sourceSize = 0;               // sourceSize bytes are stored, read when the block
                                           // is written
    ArchiveTime time;                      // no date, no time: the engine's write time stays
    std::string text;                      // version, font title or shortcut title
    std::string shortcutIcon;              // written only with a shortcut flag
    std::string shortcutArguments;
    std::string destination;               // empty, a file name, or a path with a backslash

    bool hasShortcut() const { return (flags & (kFileDesktopShortcut | kFileStartMenuShortcut)) != 0; }
    uint64_t dataSize() const { return source.empty() ? data.size() : sourceSize; }
};

// The stored data block and what the archive header says about it.
struct FileDataBlock {
    std::vector<int32_t> storedSizes;  // each file's data size, in record order
    std::vector<uint8_t> bytes;        // the block as stored
    bool compressed = false;           // whether bytes is a compressed block
    uint32_t checksum = 0;             // archiveChecksum of bytes
    size_t plainSize = 0;              // the records' size before compression
};

// The records of files, in order, then, when compressed is true, the whole compressed at level
// if that pays: the compressed block is kept only when it is smaller than the records by at
// least 1/32 of their size (so never for an empty block, which the engine does not decompress
// anyway); else the block is stored plain. Each file's bytes come from its data or, when it
// names a source, are read from that file straight into the block. Throws
// std::invalid_argument, naming the file, for an empty name, a kind the engine refuses, a text
// holding a zero byte, or data above kMaxStoredFileSize bytes; std::runtime_error for a source
// that cannot be read or no longer has its size; and std::length_error when the block passes
// 2 GiB. The files are taken: each one's data is released once it is in the block.
// progress, when given, is called now and then while compressing with the bytes compressed so
// far and the records' size.
FileDataBlock writeFileData(std::vector<StoredFile> files, bool compressed,
                            CompressionLevel level = CompressionLevel::kBest,
                            const std::function<void(size_t done, size_t total)>& progress = {});

// Whether a compressed block of compressedSize bytes pays for records of plainSize bytes.
bool compressionPays(size_t compressedSize, size_t plainSize);

// A volume's share of a stored block: its number (in its name), its sequence number (its
// first word), and the block's bytes [begin, end) behind that word.
struct VolumeRange {
    uint32_t number = 0;
    uint32_t sequence = 0;
    size_t begin = 0, end = 0;
};

// The volumes of a block of blockSize bytes whose first firstShare bytes (all when it is
// smaller) stay in the installer: the rest in volumes of at most volumeSize bytes each, the
// 4-byte sequence number included, numbered from firstSequence in their first word and from
// kFirstVolumeNumber in their names. Throws std::invalid_argument when volumeSize is 4 bytes
// or less and a volume is needed.
std::vector<VolumeRange> volumeRanges(size_t blockSize, size_t firstShare, size_t volumeSize, uint32_t firstSequence);

// The stored block cut into the installer's share and its volume files, as volumeRanges.
struct VolumeSet {
    std::vector<uint8_t> inInstaller;             // the first bytes, kept in the installer
    std::vector<std::vector<uint8_t>> volumes;    // each: u32 sequence number, then bytes
    std::vector<uint32_t> numbers;                // the number in each volume's name (2, 3, ...)
};
VolumeSet splitVolumes(const std::vector<uint8_t>& block, size_t firstShare, size_t volumeSize,
                       uint32_t firstSequence);

// The file name of volume number beside the installer: base + number + ".QSX".
std::string volumeFileName(const std::string& base, uint32_t number);
