#pragma once
// BlockPieces: the pieces of one compressed block (builder/BlockWriter.h), put by the threads
// that write them, kept in memory up to a budget of bytes and in a temporary file beyond it,
// then joined into the block.

#include "builder/BlockWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

class BlockPieces {
public:
    // count pieces will be put; at most budget bytes of them stay in memory. The temporary
    // file is made when needed and removed when the object goes.
    BlockPieces(size_t count, size_t budget);
    ~BlockPieces();
    BlockPieces(const BlockPieces&) = delete;
    BlockPieces& operator=(const BlockPieces&) = delete;

    // Piece number index, from any thread. Throws std::runtime_error when the temporary file
    // cannot be written.
    void put(size_t index, BlockPiece piece);
    // The bytes of the block of the pieces, which must cover the input in order (see join).
    size_t blockSize() const;
    // joinBlockPieces of the pieces, which cover size input bytes in order; they are taken,
    // each one's memory released once it is in the block. Throws what joinBlockPieces throws,
    // and std::runtime_error when the temporary file cannot be read back.
    std::vector<uint8_t> join(size_t size);
    // The bytes of pieces written to the temporary file.
    uint64_t spilled() const { return spilled_; }

private:
    BlockPiece take(size_t index);

    std::vector<BlockPiece> pieces_;   // a spilled one keeps all but its bytes
    std::vector<int64_t> offsets_;     // where a spilled piece's bytes are in the file, or -1
    size_t budget_;
    size_t held_ = 0;
    uint64_t spilled_ = 0;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};
