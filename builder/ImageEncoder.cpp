/*
 * Compresses a packed engine image into one LZMA-style range-coded stream. packImageBytes feeds
 * each piece to a single StreamWriter. Its PieceParser finds matches only within the current
 * piece, while the coder, the probabilities, the last byte and the last distance carry on from
 * piece to piece. At each position the writer picks a literal, a new match or a repeat of the last
 * distance by estimated bits saved, with one step of lazy matching, and codes the choice through
 * the Model. finish flushes the coder once, after every piece.
 */
#include "builder/ImageEncoder.h"

#include "archive/format/PackedImage.h"

#include <algorithm>

using namespace packed;

namespace {

// LZMA-style range coder: the carry of low's 33rd bit is resolved through the cached byte and
// the run of 0xFF bytes behind it.
class RangeEncoder {
public:
    // Splits range at bound, the share of a 0. A 0 keeps the lower part and raises the
    // probability; a 1 moves low past it and lowers the probability, each by 1/2^kAdaptShift of
    // the distance to its end.
    void bit(uint16_t& probability, uint32_t b)
    {
        const uint32_t bound = (range_ >> kProbabilityBits) * probability;
        if (b == 0) {
            range_ = bound;
            probability = static_cast<uint16_t>(probability + ((kProbabilityOne - probability) >> kAdaptShift));
        } else {
            low_ += bound;
            range_ -= bound;
            probability = static_cast<uint16_t>(probability - (probability >> kAdaptShift));
        }
        normalize();
    }

    // count bits, highest first, each at even odds, by halving range.
    void directBits(uint32_t value, int count)
    {
        while (count-- > 0) {
            range_ >>= 1;
            if ((value >> count) & 1)
                low_ += range_;
            normalize();
        }
    }

    // Node index m is the bits so far behind a leading 1, so a 3-bit value uses
    // probabilities[1..7].
    void tree(uint16_t* probabilities, int count, uint32_t value)
    {
        uint32_t m = 1;
        for (int i = count - 1; i >= 0; --i) {
            const uint32_t b = (value >> i) & 1;
            bit(probabilities[m], b);
            m = (m << 1) | b;
        }
    }

    // The same tree walked lowest bit first.
    void reverseTree(uint16_t* probabilities, int count, uint32_t value)
    {
        uint32_t m = 1;
        for (int i = 0; i < count; ++i) {
            const uint32_t b = (value >> i) & 1;
            bit(probabilities[m], b);
            m = (m << 1) | b;
        }
    }

    std::vector<uint8_t> finish()
    {
        // Five shifts push out the cached byte and the bytes of low still held.
        for (int i = 0; i < 5; ++i)
            shiftLow();
        return std::move(out_);
    }

private:
    void normalize()
    {
        // Each time range falls below kRangeTop, low's top byte moves out and range gains 8 bits.
        while (range_ < kRangeTop) {
            range_ <<= 8;
            shiftLow();
        }
    }

    void shiftLow()
    {
        // A byte is written only once it is final: a top byte below 0xFF cannot change later, and
        // bit 32 is a carry that adds 1 to the cache and turns each pending 0xFF into 0x00. With
        // cache 0x12, one pending 0xFF and a carry, 0x13 then 0x00 are written.
        if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            uint8_t carried = cache_;
            do {
                out_.push_back(static_cast<uint8_t>(carried + (low_ >> 32)));
                carried = 0xFF;
            } while (--cacheSize_ != 0);
            cache_ = static_cast<uint8_t>(low_ >> 24);
        }
        ++cacheSize_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    uint64_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint8_t cache_ = 0;
    // The cache counts as pending from the start, so the first flush writes a leading 0.
    uint64_t cacheSize_ = 1;
    std::vector<uint8_t> out_;
};

// bitLength(0) is 0 and bitLength(5) is 3.
int bitLength(uint32_t v)
{
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// Rough costs in bits, for choosing between literals and matches: code bytes compress to about
// six bits each as literals.
constexpr int kLiteralCost = 6;
// A distance of 1000 (10 bits) costs 22, so a 4-byte match there saves 24 - 22 = 2 bits.
int matchCost(uint32_t distance) { return 12 + bitLength(distance); }
constexpr int kRepeatCost = 7;

struct Choice {
    uint32_t length = 0;
    uint32_t distance = 0;  // 0: a repeat of the last distance
    int gain = 0;           // bits saved against literals
};

class PieceParser {
public:
    // head_ has 65536 buckets for hash's 16-bit result. prev_ links each position to the last
    // earlier one with the same hash, and -1 ends a chain. data_ is a reference, so bytes must
    // outlive the parser.
    PieceParser(const std::vector<uint8_t>& bytes) : data_(bytes), prev_(bytes.size(), -1), head_(1 << 16, -1) {}

    // Inserts position i into the hash chains (three bytes from i must exist).
    void insert(size_t i)
    {
        // A piece's last two positions cannot be hashed and stay out of the chains.
        if (i + 3 > data_.size())
            return;
        const uint32_t h = hash(i);
        prev_[i] = head_[h];
        head_[h] = static_cast<int32_t>(i);
    }

    // The best choice at i, given the last distance.
    Choice best(size_t i, uint32_t repeat) const
    {
        Choice c;
        // limit keeps every match inside the piece.
        const size_t limit = std::min<size_t>(data_.size() - i, kMaxMatch);
        if (limit < kMinMatch)
            return c;
        // repeat <= i keeps the repeat's source inside the piece.
        if (repeat <= i) {
            const uint32_t len = matchLength(i, i - repeat, limit);
            if (len >= kMinMatch) {
                c.length = len;
                c.distance = 0;
                c.gain = static_cast<int>(len) * kLiteralCost - kRepeatCost;
            }
        }
        if (limit < 3)
            return c;
        // At most 1024 candidates. Chains run from the newest position back, so distances only
        // grow and the first one past kMaxDistance ends the search.
        int depth = 1024;
        for (int32_t j = head_[hash(i)]; j >= 0 && depth-- > 0; j = prev_[j]) {
            if (static_cast<size_t>(j) >= i)
                continue;
            const uint32_t distance = static_cast<uint32_t>(i - static_cast<size_t>(j));
            if (distance > kMaxDistance)
                break;
            const uint32_t len = matchLength(i, static_cast<size_t>(j), limit);
            // A shorter match here comes from a hash collision or a byte mismatch.
            if (len < 3)
                continue;
            const int gain = static_cast<int>(len) * kLiteralCost - matchCost(distance);
            // Only a larger gain replaces the choice, so the repeat, or the nearer match found
            // first, keeps a tie.
            if (gain > c.gain) {
                c.length = len;
                c.distance = distance;
                c.gain = gain;
            }
        }
        return c;
    }

private:
    uint32_t hash(size_t i) const
    {
        const uint32_t v = data_[i] | (data_[i + 1] << 8) | (data_[i + 2] << 16);
        return (v * 2654435761u) >> 16;
    }

    uint32_t matchLength(size_t i, size_t j, size_t limit) const
    {
        uint32_t n = 0;
        while (n < limit && data_[i + n] == data_[j + n])
            ++n;
        return n;
    }

    const std::vector<uint8_t>& data_;
    std::vector<int32_t> prev_;
    std::vector<int32_t> head_;
};

class StreamWriter {
public:
    StreamWriter()
    {
        // Sets every probability to one half by treating model_ as one run of uint16_t from
        // isMatch to its end, which needs Model to hold only uint16_t arrays with isMatch first.
        uint16_t* p = &model_.isMatch[0];
        uint16_t* const e = reinterpret_cast<uint16_t*>(&model_ + 1);
        std::fill(p, e, static_cast<uint16_t>(kProbabilityOne / 2));
    }

    void piece(const std::vector<uint8_t>& bytes)
    {
        PieceParser parser(bytes);
        size_t i = 0;
        while (i < bytes.size()) {
            Choice here = parser.best(i, repeat_);
            if (here.gain > 0 && i + 1 < bytes.size()) {
                // One step of lazy matching: a literal now pays off when the match after it
                // saves more than the literal costs.
                parser.insert(i);
                const Choice next = parser.best(i + 1, repeat_);
                // If here saves 10 bits and next saves 20 > 16, a literal goes out at i and the
                // match is found again at i + 1.
                if (next.gain > here.gain + kLiteralCost)
                    here = Choice();
                emit(bytes, i, here);
                // Position i went in above; this adds the rest of the emitted span.
                for (size_t k = i + 1; k < i + std::max<uint32_t>(here.length, 1); ++k)
                    parser.insert(k);
            } else {
                // At the last byte, or with no gain, the choice is written as it is, and each
                // covered position is added to the chains.
                emit(bytes, i, here.gain > 0 ? here : Choice());
                for (size_t k = i; k < i + std::max<uint32_t>(here.gain > 0 ? here.length : 0, 1); ++k)
                    parser.insert(k);
            }
            i += here.gain > 0 ? here.length : 1;
        }
    }

    std::vector<uint8_t> finish() { return coder_.finish(); }

private:
    void emit(const std::vector<uint8_t>& bytes, size_t i, const Choice& c)
    {
        if (c.length == 0) {
            coder_.bit(model_.isMatch[afterMatch_], 0);
            // One of 8 literal trees, chosen by the previous byte's top three bits; last_ carries
            // across pieces.
            coder_.tree(model_.literal[last_ >> 5], 8, bytes[i]);
            last_ = bytes[i];
            afterMatch_ = 0;
            return;
        }
        coder_.bit(model_.isMatch[afterMatch_], 1);
        if (c.distance == 0) {
            coder_.bit(model_.isRepeat[afterMatch_], 1);
            length(model_.repeatLength, c.length);
        } else {
            coder_.bit(model_.isRepeat[afterMatch_], 0);
            length(model_.matchLength, c.length);
            // A distance is sent minus 1, so distance 1 is coded as 0; only a new match changes
            // repeat_, which starts at 1.
            distance(lengthState(static_cast<int>(c.length)), c.distance - 1);
            repeat_ = c.distance;
        }
        afterMatch_ = 1;
        last_ = bytes[i + c.length - 1];
    }

    void length(LengthModel& m, uint32_t length)
    {
        const uint32_t v = length - kMinMatch;
        // Three bands after subtracting kMinMatch: the low and mid bands use 3-bit trees, and the
        // high band uses an 8-bit tree.
        if (v < kLowLengths) {
            coder_.bit(m.choice[0], 0);
            coder_.tree(m.low, 3, v);
        } else if (v < kLowLengths + kMidLengths) {
            coder_.bit(m.choice[0], 1);
            coder_.bit(m.choice[1], 0);
            coder_.tree(m.mid, 3, v - kLowLengths);
        } else {
            coder_.bit(m.choice[0], 1);
            coder_.bit(m.choice[1], 1);
            coder_.tree(m.high, 8, v - kLowLengths - kMidLengths);
        }
    }

    void distance(int state, uint32_t d)
    {
        const int slot = distanceSlot(d);
        coder_.tree(model_.slot[state], kSlotBits, static_cast<uint32_t>(slot));
        if (slot < 4)
            return;
        // For slot s >= 4, the base is (2 | s & 1) << ((s >> 1) - 1), followed by that many extra
        // bits. Slot 7 has 2 bits and base 3 << 2 = 12, so it covers 12..15.
        const int bits = (slot >> 1) - 1;
        const uint32_t base = (2u | static_cast<uint32_t>(slot & 1)) << bits;
        const uint32_t rest = d - base;
        if (slot < kEndSlotModel) {
            coder_.reverseTree(model_.slotBits[slot], bits, rest);
            return;
        }
        // Large slots send their high bits at even odds and the low kAlignBits bits through the
        // shared align tree.
        coder_.directBits(rest >> kAlignBits, bits - kAlignBits);
        coder_.reverseTree(model_.align, kAlignBits, rest & ((1u << kAlignBits) - 1));
    }

    RangeEncoder coder_;
    Model model_;
    int afterMatch_ = 0;
    uint8_t last_ = 0;
    uint32_t repeat_ = 1;
};

} // namespace

std::vector<uint8_t> packImageBytes(const std::vector<std::vector<uint8_t>>& pieces)
{
    StreamWriter writer;
    for (const std::vector<uint8_t>& piece : pieces)
        writer.piece(piece);
    return writer.finish();
}
