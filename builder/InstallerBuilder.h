#pragma once
// InstallerBuilder: an installer (and its volume files) from a product's settings and files
// and a copy of the engine. The output depends only on its input: the same product, files and
// engine give the same bytes (the settings key is the settings block's checksum).

#include "builder/FileDataWriter.h"
#include "builder/ProductSpec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct InstallerInput {
    ProductSpec spec;                // kFlagCompressedData asks for compression of the files;
                                     // the installer's flag says whether it paid
    std::vector<StoredFile> files;   // in installation order
    uint64_t volumeSize = 0;         // 0: everything in the installer; else the largest
                                     // size of each volume file and, where the engine and
                                     // settings leave room, of the installer itself
    CompressionLevel compression = CompressionLevel::kBest;   // of the files, when compressed
    std::function<void(size_t done, size_t total)> progress = {};  // of the compression; optional
};

// An installer and its volume files as pieces around the stored data block, which is held
// once: for writing them out without a copy of the data in memory.
struct InstallerParts {
    using Write = std::function<void(const uint8_t* bytes, size_t size)>;

    // Volume file: its 4-byte sequence number, then data[begin, end).
    struct Volume {
        std::string name;
        uint32_t sequence = 0;
        size_t begin = 0, end = 0;
    };

    std::vector<uint8_t> data;       // the stored data block, over all files
    std::vector<uint8_t> head;       // the installer up to its share of the data
    size_t share = 0;                // data[0, share) is in the installer...
    size_t padding = 0;              // ...followed by this many zero bytes
    std::vector<Volume> volumes;
    size_t plainDataSize = 0;        // the file-data block before compression
    bool dataCompressed = false;     // whether data is stored compressed
    size_t settingsSize = 0;         // the plain settings block

    uint64_t installerSize() const { return head.size() + share + padding; }
    // Hands the installer's bytes, or volume i's, to write in order, in a few pieces.
    void writeInstaller(const Write& write) const;
    void writeVolume(size_t i, const Write& write) const;
};

struct InstallerOutput {
    std::vector<uint8_t> installer;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> volumes;  // file name, bytes
    size_t plainDataSize = 0;        // the file-data block before compression
    size_t storedDataSize = 0;       // as stored
    bool dataCompressed = false;     // whether it is stored compressed
    size_t settingsSize = 0;         // the plain settings block
};

// Builds the installer. With a volume size, the data the installer carries fills its archive
// section exactly (the engine reads a multi-volume installer's data up to the end of its
// file, so no padding may follow it), and when all data fits there no volume is written and
// the installer is an ordinary one-file installer. Throws std::invalid_argument for settings
// the engine would refuse (settingsProblems) or a bad file, std::runtime_error for an engine
// that is not a PE image or has no room for another section, and what writeFileData throws.
InstallerParts buildInstallerParts(const std::vector<uint8_t>& engine, InstallerInput input);

// buildInstallerParts with the installer and volumes each in one piece of memory.
InstallerOutput buildInstaller(const std::vector<uint8_t>& engine, InstallerInput input);

// The number of data bytes a multi-volume installer keeps, given where the archive starts in
// the file (sectionOffset), the data's offset in the archive (dataOffset), the section
// alignment and the volume size: dataOffset + share is a multiple of alignment, and the
// installer stays within volumeSize when that is possible (else the smallest such share).
size_t installerDataShare(size_t sectionOffset, size_t dataOffset, size_t alignment, uint64_t volumeSize);
