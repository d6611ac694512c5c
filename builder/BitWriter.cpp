/*
 * Fields are packed into a 64-bit accumulator and moved to the buffer 32 bits at a time,
 * little-endian, so an earlier field lands in lower bits of an earlier byte. writeBytes and
 * writeBitsOf fall back to writeBits when the position is not on a byte boundary. writeNumber and
 * numberBits share numberWidth, so the cost a parser predicts equals the bits actually written.
 * take flushes the remainder and resets the writer for reuse.
 */
#include "builder/BitWriter.h"

#include <stdexcept>
#include <utility>

namespace {

void checkNumberArguments(int base, int step)
{
    // A base of 0 would give a 1-bit number the engine refuses (it needs two bits), and a
    // base above 32 reads no more than 32 bits anyway.
    if (base < 1 || base > 32 || step < 1 || step > 16)
        throw std::invalid_argument("BitWriter: number base or step out of range");
}

// The width of value's shortest form: base + k * step for the least k that holds it.
int numberWidth(uint32_t value, int base, int step)
{
    // Example: value 5, base 2, step 3: 5 >> 2 is 1, so width becomes 5; 5 >> 5 is 0, so 5 is
    // returned.
    int width = base;
    while (width < 32 && (value >> width) != 0)
        width += step;
    return width;
}

} // namespace

BitWriter::BitWriter(std::vector<uint8_t> head) : bytes_(std::move(head)) {}

void BitWriter::writeBits(uint32_t value, int n)
{
    if (n <= 0)
        return;
    // The mask keeps bits above n out of later fields. Shifting a 32-bit one by 32 is undefined,
    // hence the separate n >= 32 case.
    const uint64_t bits = n >= 32 ? value : value & ((uint32_t(1) << n) - 1);
    pending_ |= bits << pendingBits_;
    pendingBits_ += n < 32 ? n : 32;
    // pendingBits_ was below 32 and at most 32 bits are added, so the 64-bit accumulator cannot
    // overflow.
    if (pendingBits_ >= 32) {
        const uint8_t word[4] = {uint8_t(pending_), uint8_t(pending_ >> 8), uint8_t(pending_ >> 16),
                                 uint8_t(pending_ >> 24)};
        bytes_.insert(bytes_.end(), word, word + 4);
        pending_ >>= 32;
        pendingBits_ -= 32;
    }
}

void BitWriter::flushBytes()
{
    for (; pendingBits_ >= 8; pendingBits_ -= 8) {
        bytes_.push_back(uint8_t(pending_));
        pending_ >>= 8;
    }
}

void BitWriter::writeBytes(const uint8_t* bytes, size_t count)
{
    flushBytes();
    if (pendingBits_ == 0) {
        bytes_.insert(bytes_.end(), bytes, bytes + count);
        return;
    }
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        writeBits(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                      uint32_t(bytes[i + 3]) << 24,
                  32);
    for (; i < count; ++i)
        writeBits(bytes[i], 8);
}

void BitWriter::writeBitsOf(const uint8_t* bytes, uint64_t count)
{
    writeBytes(bytes, size_t(count / 8));
    if (count % 8 != 0)
        writeBits(bytes[count / 8], int(count % 8));
}

void BitWriter::writeNumber(uint32_t value, int base, int step)
{
    checkNumberArguments(base, step);
    const int width = numberWidth(value, base, step);
    // For value 5, base 2, step 3: ones is (5 - 2) / 3 = 1, so the bits 1, 0 are written, then 5
    // value bits, 7 in all; numberBits returns the same 7.
    const int ones = (width - base) / step;   // at most 31
    writeBits((uint32_t(1) << ones) - 1, ones + 1);
    writeBits(value, width < 32 ? width : 32);
}

int BitWriter::numberBits(uint32_t value, int base, int step)
{
    checkNumberArguments(base, step);
    const int width = numberWidth(value, base, step);
    return (width - base) / step + 1 + (width < 32 ? width : 32);
}

std::vector<uint8_t> BitWriter::take()
{
    flushBytes();
    // The partial byte's upper bits are already zero, because pending_ is shifted right as bits
    // leave it.
    if (pendingBits_ > 0)
        bytes_.push_back(uint8_t(pending_));
    std::vector<uint8_t> out = std::move(bytes_);
    bytes_.clear();
    pending_ = 0;
    pendingBits_ = 0;
    return out;
}
