#pragma once
// The block writer: encodes a parse of the input as a compressed block, exactly the format the
// engine's decompressBlock reads (layout in archive/format/ArchiveFormat.h), and the bit cost
// of each token for the parsers.

#include "builder/CompressedToken.h"

class BitWriter;

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The block for size bytes at data parsed into tokens: head (magic, size), then each token's
// bits, the last byte padded with 0 bits. Every token is checked against the data: a literal
// run of at least 1 byte; a copy of length 4..distance from at least 4 bytes back whose bytes
// equal those it stands for (so never overlapping its own output); a run of at least 3 bytes
// equal to its value; together exactly size bytes. Throws std::invalid_argument when a token
// breaks these rules and std::length_error when size exceeds 2^31 - 1.
std::vector<uint8_t> writeBlock(const uint8_t* data, size_t size,
                                const std::vector<CompressedToken>& tokens);

// A block is also written in pieces, each the tokens of some consecutive input bytes, and the
// pieces joined: a literal run that ends one piece and one that starts the next become one run,
// as if the tokens were one list that joins such neighbours. A piece holds its tokens' bits,
// but for a literal run at either end, whose count and bytes it keeps apart for the join.
struct BlockPiece {
    size_t begin = 0, end = 0;           // the input bytes its tokens produce
    uint32_t leading = 0;                // a literal run's count when the first token is one
    uint32_t trailing = 0;               // a literal run's count when the last token is one
                                         // (and not the first)
    uint64_t bitCount = 0;               // the other tokens' bits
    std::vector<uint8_t> leadingBytes;   // the end runs' bytes
    std::vector<uint8_t> trailingBytes;
    std::vector<uint8_t> bits;           // the other tokens' bits, the last byte padded with 0s

    bool literalsOnly() const { return bitCount == 0 && trailing == 0 && leading == end - begin; }
};

// The piece for the tokens of the input bytes from begin on (data is the whole input of size
// bytes), checked as writeBlock checks them. Throws what writeBlock throws.
BlockPiece writeBlockPiece(const uint8_t* data, size_t size, size_t begin, const std::vector<CompressedToken>& tokens);

// The bytes of the block of the pieces (their counts only are read), which cover size input
// bytes in order. Throws std::invalid_argument when they do not.
size_t joinedBlockSize(const std::vector<BlockPiece>& pieces, size_t size);
// The block of the pieces, which cover size input bytes in order: pieces gives their counts,
// withBytes(i) piece i with its bytes (called once for each, in order). Throws
// std::invalid_argument when they do not cover the input, std::length_error when size exceeds
// 2^31 - 1, and what withBytes throws.
std::vector<uint8_t> joinBlockPieces(const std::vector<BlockPiece>& pieces, size_t size,
                                     const std::function<BlockPiece(size_t)>& withBytes);

// Appends token t in its shortest form, unchecked; a literal run's bytes are read from bytes.
// writeLiteralRunHead appends a literal run's bits that come before its bytes.
void writeLiteralRunHead(BitWriter& bits, uint32_t count);
void writeToken(BitWriter& bits, const uint8_t* bytes, const CompressedToken& t);
// The bits writeToken spends on t (literal runs include their bytes); 0 for an unknown kind.
uint64_t tokenBits(const CompressedToken& t);

// Bits of each token in its shortest form (literal runs include their bytes).
uint64_t literalRunBits(uint32_t count);
int copyBits(uint32_t length, uint32_t distance);
int byteRunBits(uint32_t count);
