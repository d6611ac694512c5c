/*
 * Each piece is stored under a mutex, and its bytes are counted against the budget. A piece that
 * would pass the budget has its leading, bit and trailing bytes appended to a temporary file made
 * on first need, and keeps only its counts. join reads the pieces back one at a time through take,
 * in order, so a spilled piece's bytes return to memory only for its own turn in the block.
 */
#include "builder/BlockPieces.h"

#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void fileFailed(const char* what)
{
    throw std::runtime_error(std::string("cannot ") + what + " the temporary file of the compressed data");
}

} // namespace

BlockPieces::BlockPieces(size_t count, size_t budget) : pieces_(count), offsets_(count, -1), budget_(budget) {}

BlockPieces::~BlockPieces()
{
    if (file_)
        std::fclose(file_);
}

void BlockPieces::put(size_t index, BlockPiece piece)
{
    const size_t bytes = piece.leadingBytes.size() + piece.bits.size() + piece.trailingBytes.size();
    std::lock_guard<std::mutex> lock(mutex_);
    // held_ never decreases, so the budget bounds all bytes ever kept in memory, not just those
    // held at one moment.
    if (held_ + bytes <= budget_) {
        held_ += bytes;
        pieces_[index] = std::move(piece);
        return;
    }
    // Beyond the budget the bytes go to the file (leading, bits, trailing); their sizes follow
    // from the piece's counts.
    if (!file_ && !(file_ = std::tmpfile()))
        fileFailed("create");
    // Reads in take move the file position, so each append first seeks back to the end.
    if (std::fseek(file_, 0, SEEK_END) != 0)
        fileFailed("write");
    offsets_[index] = std::ftell(file_);
    for (std::vector<uint8_t>* v : {&piece.leadingBytes, &piece.bits, &piece.trailingBytes}) {
        if (!v->empty() && std::fwrite(v->data(), 1, v->size(), file_) != v->size())
            fileFailed("write");
        // Swapping with an empty vector frees the storage. The counts left in the piece let take
        // size the buffers again.
        std::vector<uint8_t>().swap(*v);
    }
    spilled_ += bytes;
    pieces_[index] = std::move(piece);
}

BlockPiece BlockPieces::take(size_t index)
{
    BlockPiece piece = std::move(pieces_[index]);
    if (offsets_[index] >= 0) {
        piece.leadingBytes.resize(piece.leading);
        // These sizes match what put wrote: the bits buffer is ceil(bitCount / 8) bytes, the
        // length BitWriter::take returns.
        piece.bits.resize(size_t((piece.bitCount + 7) / 8));
        piece.trailingBytes.resize(piece.trailing);
        if (std::fseek(file_, offsets_[index], SEEK_SET) != 0)
            fileFailed("read");
        for (std::vector<uint8_t>* v : {&piece.leadingBytes, &piece.bits, &piece.trailingBytes})
            if (!v->empty() && std::fread(v->data(), 1, v->size(), file_) != v->size())
                fileFailed("read");
    }
    return piece;
}

size_t BlockPieces::blockSize() const
{
    // The last piece's end is used as the input size, so the pieces must start at 0 and be in
    // order.
    return joinedBlockSize(pieces_, pieces_.empty() ? 0 : pieces_.back().end);
}

std::vector<uint8_t> BlockPieces::join(size_t size)
{
    std::vector<uint8_t> block = joinBlockPieces(pieces_, size, [this](size_t i) { return take(i); });
    std::vector<BlockPiece>().swap(pieces_);
    return block;
}
