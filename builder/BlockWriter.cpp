/*
 * Each token is checked against the input and encoded as flag bits plus variable-width numbers
 * written by BitWriter, with the constants and head layout from ArchiveFormat.h. Pieces keep the
 * literal runs at their ends as counts and raw bytes. joinedRuns merges neighbouring end runs
 * across pieces and totals the bits. joinBlockPieces then writes the head, each merged run's head
 * before its first bytes, and each piece's inner bits. writeBlock is the one-piece case, and the
 * *Bits functions mirror writeToken bit for bit so parsers can price tokens.
 */
#include "builder/BlockWriter.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/BitWriter.h"

#include <cstdint>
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
    // The caller keeps pos <= size, so size - pos cannot wrap.
    if (t.length == 0 || t.length > size - pos)
        badToken(index, "length 0 or past the end of the input");
    switch (t.kind) {
    case CompressedToken::kLiterals:
        return;
    case CompressedToken::kCopy:
        // length <= distance stops a copy from reading bytes it produces itself; distance <= pos
        // keeps its source inside the input.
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
    // The lambda moves the single piece out, since joinBlockPieces asks for each piece once.
    return joinBlockPieces(pieces, size, [&](size_t i) { return std::move(pieces[i]); });
}

BlockPiece writeBlockPiece(const uint8_t* data, size_t size, size_t begin, const std::vector<CompressedToken>& tokens)
{
    BlockPiece piece;
    piece.begin = begin;
    size_t first = 0, last = tokens.size();
    // End literal runs are not encoded here; their counts and bytes are kept so the join can merge
    // them with a neighbour's. A lone literal token becomes leading only, because the trailing
    // test needs last > first.
    if (!tokens.empty() && tokens.front().kind == CompressedToken::kLiterals)
        piece.leading = tokens[first++].length;
    if (last > first && tokens.back().kind == CompressedToken::kLiterals)
        piece.trailing = tokens[--last].length;
    uint64_t bits = 0;
    // The inner tokens' exact bit cost lets the buffer be reserved once.
    for (size_t i = first; i < last; ++i)
        bits += tokenBits(tokens[i]);
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t((bits + 7) / 8));
    BitWriter writer(std::move(bytes));
    size_t pos = begin;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const CompressedToken& t = tokens[i];
        // A token that ran past the end leaves pos above size; stopping here keeps checkToken's
        // size - pos from wrapping.
        if (pos > size)
            badToken(i, "length 0 or past the end of the input");
        checkToken(data, size, pos, t, i);
        // Every token is checked, but only those between the end runs are encoded. Example:
        // literal 5, copy 8, literal 2 from begin 100 give leading 5, trailing 2, end 115, and
        // bits for the copy alone.
        if (i >= first && i < last)
            writeToken(writer, data + pos, t);
        pos += t.length;
    }
    piece.end = pos;
    piece.leadingBytes.assign(data + begin, data + begin + piece.leading);
    piece.trailingBytes.assign(data + pos - piece.trailing, data + pos);
    piece.bitCount = writer.bitCount();
    piece.bits = writer.take();
    return piece;
}

namespace {

// The literal runs of the joined pieces, in order, and the block's bits: the pieces' own bits,
// the runs' and the head.
std::vector<uint64_t> joinedRuns(const std::vector<BlockPiece>& pieces, size_t size, uint64_t& bits)
{
    std::vector<uint64_t> runs;
    uint64_t pending = 0;
    size_t pos = 0;
    bits = uint64_t(kBlockHeadSize) * 8;
    // Example: pieces [literal 3, copy, literal 2], [literal 4], [literal 1, run] give runs 3 and
    // 2 + 4 + 1 = 7.
    for (const BlockPiece& p : pieces) {
        if (p.begin != pos || p.end < p.begin)
            throw std::invalid_argument("writeBlock: pieces do not cover the input in order");
        pos = p.end;
        pending += p.leading;
        // A literals-only piece ends no run: its count is added to the pending run, which carries
        // on into the next piece.
        if (p.literalsOnly())
            continue;
        if (pending > 0)
            runs.push_back(pending);
        bits += p.bitCount;
        pending = p.trailing;
    }
    if (pos != size)
        throw std::invalid_argument("writeBlock: tokens do not cover the input");
    if (pending > 0)
        runs.push_back(pending);
    for (uint64_t count : runs)
        bits += literalRunBits(uint32_t(count));
    return runs;
}

} // namespace

size_t joinedBlockSize(const std::vector<BlockPiece>& pieces, size_t size)
{
    uint64_t bits = 0;
    joinedRuns(pieces, size, bits);
    return size_t((bits + 7) / 8);
}

std::vector<uint8_t> joinBlockPieces(const std::vector<BlockPiece>& pieces, size_t size,
                                     const std::function<BlockPiece(size_t)>& withBytes)
{
    if (size > 0x7FFFFFFFu)
        throw std::length_error("writeBlock: input of 2 GiB or more");
    uint64_t bits = 0;
    const std::vector<uint64_t> runs = joinedRuns(pieces, size, bits);
    std::vector<uint8_t> head(kBlockHeadSize);
    // Reserving the exact total in advance avoids repeated reallocation.
    head.reserve(size_t((bits + 7) / 8));   // grown once: it may be as large as its input
    storeU32(head.data() + kBlockMagicOffset, kBlockMagic);
    storeU32(head.data() + kBlockOutputLengthOffset, static_cast<uint32_t>(size));
    BitWriter writer(std::move(head));
    // A literal run's head (its count, known beforehand) goes before its first bytes.
    size_t run = 0;
    // open stays true while the last literal run has not been ended by a piece's bits, so further
    // bytes continue it without a new head. runs.at(run) is that run's merged count from
    // joinedRuns, so the heads written match joinedBlockSize.
    bool open = false;
    const auto literals = [&](const std::vector<uint8_t>& bytes) {
        if (bytes.empty())
            return;
        if (!open) {
            writeLiteralRunHead(writer, uint32_t(runs.at(run++)));
            open = true;
        }
        writer.writeBytes(bytes.data(), bytes.size());
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Each piece with its bytes lives only for one iteration, so its memory is freed once it
        // is written.
        const BlockPiece p = withBytes(i);
        literals(p.leadingBytes);
        if (p.literalsOnly())
            continue;
        open = false;
        // The piece's bits start at bit 0 of its own buffer; writeBitsOf appends them at whatever
        // bit position the block has reached.
        writer.writeBitsOf(p.bits.data(), p.bitCount);
        literals(p.trailingBytes);
    }
    return writer.take();
}

void writeLiteralRunHead(BitWriter& bits, uint32_t count)
{
    // Flag 0 marks literals; copies start with 1, 0 and runs with 1, 1.
    bits.writeBit(0);
    bits.writeNumber(count - kLiteralCountBias, kLiteralCountBase, kLiteralCountStep);
}

void writeToken(BitWriter& bits, const uint8_t* bytes, const CompressedToken& t)
{
    switch (t.kind) {
    case CompressedToken::kLiterals:
        writeLiteralRunHead(bits, t.length);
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
    // This mirrors writeLiteralRunHead's flag bit and count, plus 8 bits per byte.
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
