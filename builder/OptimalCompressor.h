#pragma once
// OptimalCompressor: parses an input into the tokens of a compressed block with the least bits
// it can find. The block format has no entropy coder, so every token's bit count is known
// beforehand (BlockWriter's tokenBits): the parse is a shortest path over the input positions,
// solved by a forward dynamic program with exact costs for literal runs, copies and byte runs.
// Each position keeps its cheapest arrival by a copy or run and by a literal run.
//
// Matches come from two finders: rows of the newest 8 positions for each 4-byte prefix within
// the last MiB (near copies, whose short distances are cheap), and buckets of the newest
// farChain positions for each hash of 8 bytes across the whole input before (far copies, any
// distance up to 2^31). For each position the candidates are the longest copy found and, for
// every shorter length, the nearest copy that reaches it.
//
// The input is cut into segments parsed by worker threads in parallel; a segment's copies may
// reach back into all of the input before it. Within a segment the program runs over windows of
// 64 KiB, and a copy or run of at least niceLength bytes is taken whole at once.
//
// Memory: parse's tokens (12 bytes each; compress holds its block's bytes instead), and per
// worker thread its far table (4 * farChain bytes per bucket, up to 2^22 buckets: 48 MiB) and
// about 12 MiB more. Each worker's far table holds every position before the one it parses: a
// worker inserts the segments the others parsed too, without parsing them. The workers' far
// tables together stay within 256 MiB (fewer threads when they would not). The tokens do not
// depend on the number of threads.

#include "builder/BlockPieces.h"
#include "builder/CompressedToken.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class OptimalCompressor {
public:
    struct Options {
        // Candidates examined per position. The search is bound by memory latency (each
        // candidate is a cache miss somewhere in the input), so it stops early: the near one
        // at the first copy of goodLength bytes, the far search after a few candidates.
        int nearChain = 6;             // near candidates examined per position at most (1..7)
        int farChain = 3;              // far candidates examined per position (1..8)
        uint32_t goodLength = 16;      // a near copy this long ends the near search
        uint32_t niceLength = 64;      // a copy or run this long is taken without weighing others
        unsigned threads = 0;          // worker threads; 0: one per processor
        size_t segmentSize = 4u << 20; // bytes a worker parses at a time
    };

    // Called on the thread that runs parse, with the bytes parsed so far and the input's size:
    // now and then while parsing, and once with done == total at the end.
    using Progress = std::function<void(size_t done, size_t total)>;

    OptimalCompressor() : OptimalCompressor(Options()) {}
    // Throws std::invalid_argument when nearChain is outside 1..7, farChain outside 1..8,
    // niceLength below 8, goodLength below 4 or the segment size is 0.
    explicit OptimalCompressor(Options options);

    // The tokens for size bytes at data; they cover it exactly, in order, and writeBlock
    // accepts them. Empty for size 0. Throws std::length_error when size exceeds 2^31 - 1 and
    // std::bad_alloc when memory runs out; progress is not called after a throw.
    std::vector<CompressedToken> parse(const uint8_t* data, size_t size, const Progress& progress = {}) const;

    // writeBlock of parse's tokens, made with less memory: each segment's tokens are written
    // as a block piece on the thread that parsed them (the pieces take about as much as the
    // block; the tokens of one segment per thread are held at a time), and the pieces joined.
    // Throws as parse does.
    std::vector<uint8_t> compress(const uint8_t* data, size_t size, const Progress& progress = {}) const;
    // The same pieces put into pieces, made for segments(size) of them, to be joined by the
    // caller. Throws as parse does, and what BlockPieces::put throws.
    void compress(const uint8_t* data, size_t size, BlockPieces& pieces, const Progress& progress = {}) const;
    size_t segments(size_t size) const;
    // What parsing size bytes holds besides the input and the tokens or pieces, at most.
    size_t workingMemory(size_t size) const;

private:
    Options options_;
};
