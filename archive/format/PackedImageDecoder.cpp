/*
 * Range-decodes the packed image's LZ77 stream, one piece per decode call. The constructor sets
 * every probability to one half and loads the first code bytes. From then on, bit, directBits and
 * the tree readers refill code_ through normalize and next. The model, the coder state, the last
 * byte, the last distance and afterMatch_ all carry over from one piece to the next, so pieces
 * must be decoded in stream order.
 */
#include "archive/format/PackedImage.h"

using namespace packed;

PackedImageDecoder::PackedImageDecoder(const uint8_t* in, uint32_t length) : in_(in), end_(in + length)
{
    uint16_t* p = &model_.isMatch[0];
    uint16_t* const e = reinterpret_cast<uint16_t*>(&model_ + 1);
    while (p != e)
        *p++ = kProbabilityOne / 2;
    for (int i = 0; i < 5; ++i)
        code_ = (code_ << 8) | next();
}

bool PackedImageDecoder::decode(uint8_t* out, uint32_t count)
{
    uint32_t at = 0;
    while (at < count && !overrun_) {
        if (!bit(model_.isMatch[afterMatch_])) {
            // Bits come highest first. context starts at 1 and lands in 256..511 after eight of
            // them, and its low byte is the literal. E.g. bits 0,1,0,0,0,0,0,1 end at 0x141, which
            // is byte 0x41.
            uint16_t* probabilities = model_.literal[last_ >> 5];
            uint32_t context = 1;
            while (context < 256)
                context = (context << 1) | bit(probabilities[context]);
            last_ = static_cast<uint8_t>(context);
            out[at++] = last_;
            afterMatch_ = 0;
            continue;
        }
        uint32_t length;
        // A repeat reuses distance_, so a repeat that comes before any match copies from distance
        // 1.
        if (bit(model_.isRepeat[afterMatch_])) {
            length = readLength(model_.repeatLength);
        } else {
            length = readLength(model_.matchLength);
            // The length's state (lengthState), written out: nothing outside this code is called.
            const uint32_t state = length - kMinMatch < kLengthStates - 1 ? length - kMinMatch : kLengthStates - 1;
            distance_ = readDistance(static_cast<int>(state)) + 1;
        }
        afterMatch_ = 1;
        // distance_ > at keeps every match inside this piece. length > count - at cannot wrap,
        // because at < count here.
        if (distance_ > at || length > count - at)
            return false;
        // The copy runs forward a byte at a time, so distance 1 with length 5 repeats one byte
        // five times.
        for (const uint32_t stop = at + length; at < stop; ++at)
            out[at] = out[at - distance_];
        last_ = out[at - 1];
    }
    return !overrun_;
}

uint32_t PackedImageDecoder::next()
{
    if (in_ == end_) {
        overrun_ = true;
        return 0;
    }
    return *in_++;
}

void PackedImageDecoder::normalize()
{
    if (range_ < kRangeTop) {
        range_ <<= 8;
        code_ = (code_ << 8) | next();
    }
}

uint32_t PackedImageDecoder::bit(uint16_t& probability)
{
    // probability is the chance of a 0 in 2048ths, and it moves a 32nd of the way toward the bit
    // just decoded. E.g. range_ 2^24 with probability 1024 gives bound 2^23.
    const uint32_t bound = (range_ >> kProbabilityBits) * probability;
    uint32_t b;
    if (code_ < bound) {
        range_ = bound;
        probability = static_cast<uint16_t>(probability + ((kProbabilityOne - probability) >> kAdaptShift));
        b = 0;
    } else {
        range_ -= bound;
        code_ -= bound;
        probability = static_cast<uint16_t>(probability - (probability >> kAdaptShift));
        b = 1;
    }
    normalize();
    return b;
}

uint32_t PackedImageDecoder::directBits(int count)
{
    uint32_t value = 0;
    while (count-- > 0) {
        range_ >>= 1;
        uint32_t b = 0;
        if (code_ >= range_) {
            code_ -= range_;
            b = 1;
        }
        value = (value << 1) | b;
        normalize();
    }
    return value;
}

uint32_t PackedImageDecoder::tree(uint16_t* probabilities, int count)
{
    uint32_t m = 1;
    for (int i = 0; i < count; ++i)
        m = (m << 1) | bit(probabilities[m]);
    // m ends as a 1 followed by the bits read. E.g. count 3 with bits 1,0,1 gives m 13, so the
    // value is 5.
    return m - (1u << count);
}

uint32_t PackedImageDecoder::reverseTree(uint16_t* probabilities, int count)
{
    uint32_t m = 1;
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t b = bit(probabilities[m]);
        m = (m << 1) | b;
        value |= b << i;
    }
    return value;
}

uint32_t PackedImageDecoder::readLength(LengthModel& m)
{
    uint32_t length;
    if (!bit(m.choice[0]))
        length = tree(m.low, 3);
    else if (!bit(m.choice[1]))
        length = kLowLengths + tree(m.mid, 3);
    else
        length = kLowLengths + kMidLengths + tree(m.high, 8);
    return length + kMinMatch;
}

uint32_t PackedImageDecoder::readDistance(int state)
{
    const int slot = static_cast<int>(tree(model_.slot[state], kSlotBits));
    if (slot < 4)
        return static_cast<uint32_t>(slot);
    // From slot 4 on, slot/2 - 1 low bits follow the top bits, which are 1 and the slot's low bit.
    // E.g. slot 9 has 3 low bits and base 24, so it covers distances 24..31.
    const int bits = (slot >> 1) - 1;
    const uint32_t base = (2u | static_cast<uint32_t>(slot & 1)) << bits;
    if (slot < kEndSlotModel)
        return base + reverseTree(model_.slotBits[slot], bits);
    // E.g. slot 14 has 6 low bits and base 128: two are coded directly, and the last four go
    // through align.
    const uint32_t middle = directBits(bits - kAlignBits) << kAlignBits;
    return base + middle + reverseTree(model_.align, kAlignBits);
}
