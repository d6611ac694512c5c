#include "builder/BlockWriter.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/BitWriter.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

[[noreturn]] void badToken(size_t index, const char* why)
{
    throw std::invalid_argument("writeBlock: token " + std::to_string(index) + ": " + why);
}

void checkToken(const uint8_t* data, size_t size, size_t pos, const CompressedToken& t, size_t index)
{
    if (t.length == 0 || t.length > size - pos)
        badToken(index, "length 0 or past the end of the input");
    switch (t.kind) {
    case CompressedToken::kLiterals:
        return;
    case CompressedToken::kCopy:
        if (t.length < uint32_t(kMinCopyLength) || t.distance < uint32_t(kMinCopyDistance) ||
            t.length > t.distance || t.distance > pos)
            badToken(index, "copy length or distance not allowed");
        if (memcmp(data + pos, data + pos - t.distance, t.length) != 0)
            badToken(index, "copy does not match the input");
        return;
    case CompressedToken::kRun:
        if (t.length < uint32_t(kMinRunCount))
            badToken(index, "run shorter than 3");
        for (uint32_t i = 0; i < t.length; ++i)
            if (data[pos + i] != t.value)
                badToken(index, "run does not match the input");
        return;
    }
    badToken(index, "unknown kind");
}

} // namespace

std::vector<uint8_t> writeBlock(const uint8_t* data, size_t size,
                                const std::vector<CompressedToken>& tokens)
{
    if (size > 0x7FFFFFFFu)
        throw std::length_error("writeBlock: input of 2 GiB or more");
    std::vector<BlockPiece> pieces;
    pieces.push_back(writeBlockPiece(data, size, 0, tokens));
    return joinBlockPieces(data, size, std::move(pieces));
}

BlockPiece writeBlockPiece(const uint8_t* data, size_t size, size_t begin, const std::vector<CompressedToken>& tokens)
{
    BlockPiece piece;
    piece.begin = begin;
    size_t first = 0, last = tokens.size();
    if (!tokens.empty() && tokens.front().kind == CompressedToken::kLiterals)
        piece.leading = tokens[first++].length;
    if (last > first && tokens.back().kind == CompressedToken::kLiterals)
        piece.trailing = tokens[--last].length;
    uint64_t bits = 0;
    for (size_t i = first; i < last; ++i)
        bits += tokenBits(tokens[i]);
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t((bits + 7) / 8));
    BitWriter writer(std::move(bytes));
    size_t pos = begin;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const CompressedToken& t = tokens[i];
        if (pos > size)
            badToken(i, "length 0 or past the end of the input");
        checkToken(data, size, pos, t, i);
        if (i >= first && i < last)
            writeToken(writer, data + pos, t);
        pos += t.length;
    }
    piece.end = pos;
    piece.bitCount = writer.bitCount();
    piece.bits = writer.take();
    return piece;
}

std::vector<uint8_t> joinBlockPieces(const uint8_t* data, size_t size, std::vector<BlockPiece> pieces)
{
    if (size > 0x7FFFFFFFu)
        throw std::length_error("writeBlock: input of 2 GiB or more");
    // The join's literal runs: the pending one grows through pieces of literals only.
    uint64_t bits = 0, pending = 0;
    size_t pos = 0;
    for (const BlockPiece& p : pieces) {
        if (p.begin != pos || p.end < p.begin)
            throw std::invalid_argument("writeBlock: pieces do not cover the input in order");
        pos = p.end;
        const bool only = p.bitCount == 0 && p.trailing == 0 && p.leading == p.end - p.begin;
        if (only) {
            pending += p.leading;
            continue;
        }
        if (pending + p.leading > 0)
            bits += literalRunBits(uint32_t(pending + p.leading));
        bits += p.bitCount;
        pending = p.trailing;
    }
    if (pos != size)
        throw std::invalid_argument("writeBlock: tokens do not cover the input");
    if (pending > 0)
        bits += literalRunBits(uint32_t(pending));

    std::vector<uint8_t> head(kBlockHeadSize);
    head.reserve(kBlockHeadSize + size_t((bits + 7) / 8));   // grown once: it may be as large as its input
    storeU32(head.data() + kBlockMagicOffset, kBlockMagic);
    storeU32(head.data() + kBlockOutputLengthOffset, static_cast<uint32_t>(size));
    BitWriter writer(std::move(head));
    const auto literals = [&](size_t end, uint64_t count) {
        if (count > 0)
            writeToken(writer, data + end - count, CompressedToken::literals(uint32_t(count)));
    };
    pending = 0;
    for (BlockPiece& p : pieces) {
        const bool only = p.bitCount == 0 && p.trailing == 0 && p.leading == p.end - p.begin;
        if (only) {
            pending += p.leading;
            continue;
        }
        literals(p.begin + p.leading, pending + p.leading);
        writer.writeBitsOf(p.bits.data(), p.bitCount);
        std::vector<uint8_t>().swap(p.bits);
        pending = p.trailing;
    }
    literals(size, pending);
    return writer.take();
}

void writeToken(BitWriter& bits, const uint8_t* bytes, const CompressedToken& t)
{
    switch (t.kind) {
    case CompressedToken::kLiterals:
        bits.writeBit(0);
        bits.writeNumber(t.length - kLiteralCountBias, kLiteralCountBase, kLiteralCountStep);
        bits.writeBytes(bytes, t.length);
        break;
    case CompressedToken::kCopy:
        bits.writeBit(1);
        bits.writeBit(0);
        bits.writeNumber(t.length - kCopyLengthBias, kCopyLengthBase, kCopyLengthStep);
        bits.writeNumber(t.distance - kCopyDistanceBias, kCopyDistanceBase, kCopyDistanceStep);
        break;
    case CompressedToken::kRun:
        bits.writeBit(1);
        bits.writeBit(1);
        bits.writeBits(t.value, 8);
        bits.writeNumber(t.length - kRunCountBias, kRunCountBase, kRunCountStep);
        break;
    }
}

uint64_t tokenBits(const CompressedToken& t)
{
    switch (t.kind) {
    case CompressedToken::kLiterals: return literalRunBits(t.length);
    case CompressedToken::kCopy: return uint64_t(copyBits(t.length, t.distance));
    case CompressedToken::kRun: return uint64_t(byteRunBits(t.length));
    }
    return 0;
}

uint64_t literalRunBits(uint32_t count)
{
    return 1 + BitWriter::numberBits(count - kLiteralCountBias, kLiteralCountBase, kLiteralCountStep) +
           uint64_t(count) * 8;
}

int copyBits(uint32_t length, uint32_t distance)
{
    return 2 + BitWriter::numberBits(length - kCopyLengthBias, kCopyLengthBase, kCopyLengthStep) +
           BitWriter::numberBits(distance - kCopyDistanceBias, kCopyDistanceBase, kCopyDistanceStep);
}

int byteRunBits(uint32_t count)
{
    return 2 + 8 + BitWriter::numberBits(count - kRunCountBias, kRunCountBase, kRunCountStep);
}
