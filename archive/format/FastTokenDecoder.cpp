#include "archive/format/FastTokenDecoder.h"

#include "archive/format/ArchiveFormat.h"
#include "archive/format/BitReader.h"
#include "archive/format/TokenDecoder.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The fast loop's helpers: inlined also where the code is optimised for size (the engine's),
// which would otherwise leave them as calls in the loop.
#if defined(__OPTIMIZE_SIZE__)
#define QUIV_HOT inline __attribute__((always_inline))
#else
#define QUIV_HOT inline
#endif

// A window loaded at bit position p holds the 64 - (p mod 8) bits of the 8 bytes from byte
// p / 8 on: at least this many.
constexpr int kWindowBits = 57;

// The fast loop starts a token only while this many output bytes are left: tokens of up to
// 32 bytes are written as two 16-byte pieces (the bytes past a token's end are overwritten by
// the next ones), longer copies as at least four, which may pass their end by 31 bytes;
// token() writes the same pieces...
constexpr int64_t kOutputSlack = 48;
// ...and while this many block bytes follow the window's first byte: the window (8 bytes) and
// a literal run of up to 16 bytes starting in it (its piece reads 24 bytes, from byte 7 at most).
constexpr int64_t kInputSlack = 32;

// The number of trailing zero bits of x, which is not 0. On a 32-bit target the 64-bit count
// would be a library call: there, the low half, or the high half when the low one is 0.
QUIV_HOT unsigned trailingZeros(uint64_t x)
{
#if UINTPTR_MAX > 0xFFFFFFFFu
    return static_cast<unsigned>(__builtin_ctzll(x));
#else
    const uint32_t low = static_cast<uint32_t>(x);
    const uint32_t high = static_cast<uint32_t>(x >> 32);
    return static_cast<unsigned>(low ? __builtin_ctz(low) : 32 + __builtin_ctz(high));
#endif
}

// The 8 bytes at p as a little-endian number. memcpy: no alignment needed, one load.
QUIV_HOT uint64_t load64(const uint8_t* p)
{
    uint64_t value;
    memcpy(&value, p, sizeof value);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

QUIV_HOT void store64(uint8_t* p, uint64_t value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    memcpy(p, &value, sizeof value);
}

// The 16 bytes of the stream that start at bit shift (0..7) of in, written to out; reads the
// 24 bytes from in on.
inline void shiftedPiece(uint8_t* out, const uint8_t* in, int shift)
{
#if defined(__SSE2__)
    // Per 64-bit lane: the lane's bits moved down, the next 8 bytes' first bits moved up into
    // its top (a shift by 64 gives 0, which is right for shift 0).
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i piece = _mm_or_si128(_mm_srl_epi64(low, _mm_cvtsi32_si128(shift)),
                                       _mm_sll_epi64(high, _mm_cvtsi32_si128(64 - shift)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), piece);
#else
    // (x << 1) << (63 - shift) is x << (64 - shift), and 0 when shift is 0.
    store64(out, load64(in) >> shift | (load64(in + 8) << 1) << (63 - shift));
    store64(out + 8, load64(in + 8) >> shift | (load64(in + 16) << 1) << (63 - shift));
#endif
}

// The 16 bytes at from, written to out: all are read before any is written, so the two may
// overlap (a copy from less than 16 bytes back). Loads and stores of registers: a 16-byte
// memcpy is a string move where the code is optimised for size.
QUIV_HOT void copy16(uint8_t* out, const uint8_t* from)
{
#if defined(__SSE2__)
    const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), piece);
#else
    const uint64_t low = load64(from), high = load64(from + 8);
    store64(out, low);
    store64(out + 8, high);
#endif
}

// Writes a token of count bytes from `from` at out as whole 16-byte pieces, two up to 32
// bytes, else four and more while count is not reached: bytes past its count are overwritten
// by the next tokens; a copy's source lies before out, so what a piece reads at or past out
// lands past count.
QUIV_HOT uint8_t* writeHot(uint8_t* out, const uint8_t* from, uintptr_t count)
{
    copy16(out, from);
    copy16(out + 16, from + 16);
    if (count > 32) {
        copy16(out + 32, from + 32);
        copy16(out + 48, from + 48);
        for (uintptr_t i = 64; i < count; i += 16)
            copy16(out + i, from + i);
    }
    return out + count;
}

// As writeHot, for the paths outside the loop, where code optimised for size keeps it a call.
inline uint8_t* write(uint8_t* out, const uint8_t* from, uintptr_t count)
{
    return writeHot(out, from, count);
}

// The width of a number with base and step is min(base + ones * step, 32) only when the
// width reaches 32 exactly (the reader stops growing it there).
constexpr bool capsAt32(int base, int step)
{
    return base <= kNumberMaxBits && (kNumberMaxBits - base) % step == 0;
}
static_assert(capsAt32(kLiteralCountBase, kLiteralCountStep) &&
                  capsAt32(kCopyLengthBase, kCopyLengthStep) &&
                  capsAt32(kCopyDistanceBase, kCopyDistanceStep) &&
                  capsAt32(kRunCountBase, kRunCountStep),
              "every number's width stops at 32");

// The number (base, step) whose prefix starts at bit `at` (1..kWindowBits) of window, plus
// bias: true, with at moved past it, when it ends within the window's valid bits; false,
// nothing changed, otherwise.
template <int base, int step, int bias>
inline bool windowNumber(uint64_t window, int& at, int64_t& result)
{
    const uint64_t bits = window >> at;   // its top bit is 0, so the prefix ends in it
    const int ones = int(trailingZeros(~bits));
    int width = base + ones * step;
    if (width > kNumberMaxBits)
        width = kNumberMaxBits;
    const int end = at + ones + 1 + width;
    if (end > kWindowBits)
        return false;
    const uint32_t value = static_cast<uint32_t>((bits >> (ones + 1)) & ((uint64_t(1) << width) - 1));
    result = int64_t(static_cast<int32_t>(value)) + bias;
    at = end;
    return true;
}

// The decoder's state in locals of run(), so that the compiler keeps it in registers across
// the writes to the output (which may alias anything a pointer reaches).
struct Stream {
    const uint8_t* block;
    int64_t length;
    uint8_t* output;
    int64_t outputLength;
};

struct Cursor {
    int64_t position;   // bit position in the block
    int64_t produced;
};

enum Step { kDone, kFailed, kSlow };   // kSlow: the window does not hold the token

// count bytes from bit firstBit of the block (all inside it) to the output at produced:
// whole pieces while the block and the output have room for them (the last may write up to
// 15 bytes past count, which later tokens overwrite), then byte by byte.
void copyLiterals(const Stream& s, int64_t firstBit, int64_t produced, int64_t count)
{
    const uint8_t* in = s.block + (firstBit >> 3);
    const int shift = static_cast<int>(firstBit & 7);
    uint8_t* out = s.output + produced;
    int64_t pieces = (count + 15) >> 4;
    const int64_t inPieces = (s.block + s.length - in - 8) >> 4;
    const int64_t outPieces = (s.outputLength - produced) >> 4;
    if (pieces > inPieces)
        pieces = inPieces;
    if (pieces > outPieces)
        pieces = outPieces;
    if (pieces < 0)
        pieces = 0;
    for (int64_t i = 0; i < pieces; ++i)
        shiftedPiece(out + i * 16, in + i * 16, shift);
    for (int64_t i = pieces * 16; i < count; ++i) {
        unsigned value = in[i] >> shift;
        if (shift)   // then the byte's last bits are in the next source byte
            value |= unsigned(in[i + 1]) << (8 - shift);
        out[i] = static_cast<uint8_t>(value);
    }
}

inline Step literalRun(const Stream& s, Cursor& c, uint64_t window)
{
    int at = 1;
    int64_t count;
    if (!windowNumber<kLiteralCountBase, kLiteralCountStep, kLiteralCountBias>(window, at, count))
        return kSlow;
    const int64_t room = s.outputLength - c.produced;
    const int64_t firstBit = c.position + at;
    if (count <= 0 || count > room || count * 8 > s.length * 8 - firstBit)
        return kFailed;
    if (count <= 16)   // the fast loop's slack holds its piece
        shiftedPiece(s.output + c.produced, s.block + (firstBit >> 3), static_cast<int>(firstBit & 7));
    else
        copyLiterals(s, firstBit, c.produced, count);
    c.position = firstBit + count * 8;
    c.produced += count;
    return kDone;
}

inline Step copy(const Stream& s, Cursor& c, uint64_t window)
{
    int at = 2;
    int64_t length, distance;
    if (!windowNumber<kCopyLengthBase, kCopyLengthStep, kCopyLengthBias>(window, at, length) ||
        !windowNumber<kCopyDistanceBase, kCopyDistanceStep, kCopyDistanceBias>(window, at, distance))
        return kSlow;
    const int64_t room = s.outputLength - c.produced;
    // 1 <= distance <= produced and 1 <= length <= distance, length <= room.
    if (uint64_t(distance - 1) >= uint64_t(c.produced) || uint64_t(length - 1) >= uint64_t(distance) ||
        length > room)
        return kFailed;
    uint8_t* out = s.output + c.produced;
    const uint8_t* from = out - distance;
    // The copied bytes lie before out (length <= distance), so pieces of any width read them
    // as they are; what a piece reads at or past out only lands past length, where later
    // tokens write.
    if (length <= 32 || length + 31 <= room)   // the fast loop's slack holds the pieces
        write(out, from, uintptr_t(length));
    else
        memcpy(out, from, size_t(length));
    c.position += at;
    c.produced += length;
    return kDone;
}

inline Step byteRun(const Stream& s, Cursor& c, uint64_t window)
{
    const uint8_t value = static_cast<uint8_t>(window >> 2);
    int at = 10;
    int64_t count;
    if (!windowNumber<kRunCountBase, kRunCountStep, kRunCountBias>(window, at, count))
        return kSlow;
    const int64_t room = s.outputLength - c.produced;
    if (count <= 0 || count > room)
        return kFailed;
    if (count <= 32)   // the fast loop's slack holds it
        memset(s.output + c.produced, value, 32);
    else
        memset(s.output + c.produced, value, size_t(count));
    c.position += at;
    c.produced += count;
    return kDone;
}

// (1 << width) - 1 for the widths of the short tokens' numbers, which fast() masks without
// a shift by a variable.
constexpr uint32_t kMasks[31] = {
    0x0,       0x1,       0x3,       0x7,        0xF,        0x1F,       0x3F,      0x7F,
    0xFF,      0x1FF,     0x3FF,     0x7FF,      0xFFF,      0x1FFF,     0x3FFF,    0x7FFF,
    0xFFFF,    0x1FFFF,   0x3FFFF,   0x7FFFF,    0xFFFFF,    0x1FFFFF,   0x3FFFFF,  0x7FFFFF,
    0xFFFFFF,  0x1FFFFFF, 0x3FFFFFF, 0x7FFFFFF,  0xFFFFFFF,  0x1FFFFFFF, 0x3FFFFFFF};

// The stream's bits from a bit position on, for the fast loop, inverted: a number's prefix of
// 1 bits is then counted by the trailing zeros, with no inversion on the way from one token to
// the next, and its value is its mask less the bits there. `have` of them (56 to 63) are in
// `zeros`, the next ones from byte `next` on, so the position is (next - block) * 8 - have;
// bit 63 is always set, so that a count of zeros stops there. After a token of at most `have`
// bits, skip() shifts them out and ORs the next bytes in from a load whose address was known
// a token earlier, so that the next token's bits do not wait for a load at its position.
struct BitWindow {
    static constexpr uint64_t kStop = uint64_t(1) << 63;

    const uint8_t* next;
    uint64_t zeros;
    unsigned have;

    // The bits from position on; reads the 8 bytes from byte position / 8. The bits past
    // them are zeros (which a later OR fills in), but for bit 63.
    void seek(const uint8_t* block, int64_t position)
    {
        zeros = ~load64(block + (position >> 3)) >> (position & 7) | kStop;
        next = block + ((position + 63) >> 3);
        have = unsigned((next - block) * 8 - position);
    }
    // Past used (0..have) bits; reads the 8 bytes at next, and then holds 56 to 63 bits. Bits
    // from `have` to 62 are either zeros or the stream's own (inverted), which the OR keeps.
    QUIV_HOT void skip(unsigned used)
    {
        have -= used;
        zeros = ((zeros ^ kStop) >> used | kStop) | ~load64(next) << have;
        next += (have ^ 63) >> 3;
        have |= 56;
    }
    int64_t position(const uint8_t* block) const { return (next - block) * 8 - have; }
};

// The fast loop parses this many tokens ahead of the one it writes, so that the bytes a
// copy reads from far back are being fetched into the cache while the tokens between are
// parsed (the pieces' reads would otherwise wait for memory, and the loop with them).
constexpr unsigned kAhead = 32;

// Writes the tokens parsed that are not written yet (the last kAhead of the first parsed);
// returns where the next one goes. A function of its own, so that the pieces' code is not
// inlined a second time beside the loop's.
__attribute__((noinline)) uint8_t* writeRest(uint8_t* out, const uint8_t* const* sources,
                                             const uintptr_t* counts, unsigned parsed)
{
    for (unsigned i = parsed > kAhead ? parsed - kAhead : 0; i < parsed; ++i)
        out = write(out, sources[i % kAhead], counts[i % kAhead]);
    return out;
}

} // namespace

FastTokenDecoder::FastTokenDecoder(const uint8_t* block, int length, uint8_t* output,
                                   int32_t outputLength)
    : block_(block), length_(length), position_(int64_t(kBlockHeadSize) * 8), output_(output),
      outputLength_(outputLength), produced_(0)
{
}

bool FastTokenDecoder::run()
{
    return runTo(outputLength_);
}

bool FastTokenDecoder::runTo(int64_t target)
{
    if (target > outputLength_)
        target = outputLength_;
    if (produced_ == outputLength_)
        return true;
    if (length_ >= kInputSlack && outputLength_ >= kOutputSlack) {
        if (!fast(target))
            return false;
        if (produced_ >= target && produced_ < outputLength_)
            return true;
    }
    // The last tokens, bit by bit: whatever is left once the slack is not.
    return exactRest();
}

bool FastTokenDecoder::fast(int64_t target)
{
    const uint8_t* const block = block_;
    uint8_t* const output = output_;
    // The fast loop's slack: the window's next byte is at byte length - 17 at most (a literal
    // run's bytes start 8 bytes before it at most, and its piece reads 24 bytes from there; a
    // window after a literal run of 16 bytes reads 8 bytes from 9 bytes after it at most).
    // After token(), a window starts at byte length - kInputSlack at most.
    const uint8_t* const lastLoad = block + (length_ - 17);
    const int64_t lastPosition = (length_ - kInputSlack) * 8 + 7;
    // An earlier call may have ended past the slack (after token()): the window cannot be
    // loaded there, and the rest is exactRest()'s.
    if (position_ > lastPosition)
        return true;
    // Tokens start while ahead < aheadStop: before the output's slack and before the target.
    // A copy of more than 32 bytes ends by copyEnd, so that its pieces stay in the output.
    const int64_t lastStart = outputLength_ - kOutputSlack;
    const uintptr_t aheadStop = uintptr_t(target <= lastStart ? target : lastStart + 1);
    const uintptr_t copyEnd = uintptr_t(outputLength_ - 31);
    // The tokens parsed and not yet written, token i from sources[i % kAhead] (counts[i %
    // kAhead] bytes), and the pieces of the literal and run bytes among them: token i's at
    // pieces[i % (2 * kAhead)], in use until it is written.
    const uint8_t* sources[kAhead];
    uintptr_t counts[kAhead];
    uint8_t pieces[2 * kAhead][32];
    uint8_t* out = output + produced_;      // where the oldest token parsed goes
    uintptr_t ahead = uintptr_t(produced_);   // where the next token to parse goes
    BitWindow w;
    w.seek(block, position_);
    for (;;) {
        unsigned parsed = 0;
        while (w.next <= lastLoad && ahead < aheadStop) {
            // As many tokens as cannot reach either limit, without looking at them: a token
            // moves the window's next byte by 17 bytes at most and the output by 259.
            const uintptr_t tokens =
                std::min(uintptr_t(lastLoad - w.next) / 17, (aheadStop - 1 - ahead) / 259);
            for (uintptr_t safe = tokens + 1; safe; --safe) {
                // The common tokens: numbers short enough that no width reaches 32 and the
                // token ends within the window. Anything else is left to token(), once the
                // tokens parsed are written.
                const uint8_t* from;
                uintptr_t count;
                const uint64_t zeros = w.zeros;
                if (zeros & 1) {
                    // A literal run of at most 16 bytes: a count prefix of at most one 1 bit.
                    const unsigned ones = trailingZeros(zeros >> 1);
                    if (ones > 1)
                        goto unusual;
                    const unsigned mask = ones ? 0xF : 0x3;
                    count = mask - (unsigned(zeros >> (ones + 2)) & mask) + 1;
                    // Its bytes start at bit head of the window. A run of at most 6 bytes ends
                    // within it: its bytes are taken from there. A longer one is shifted out
                    // of the block, and the window loaded at its end.
                    const unsigned head = 4 + 3 * ones;
                    const unsigned used = head + 8 * count;
                    uint8_t* piece = pieces[parsed % (2 * kAhead)];
                    from = piece;
                    if (used <= w.have) {
                        store64(piece, ~(zeros >> head));
                        w.skip(used);
                    } else {
                        const int before = int(w.have) - int(head);   // bits before next
                        shiftedPiece(piece, w.next - ((before + 7) >> 3), (8 - (before & 7)) & 7);
                        w.seek(block, w.position(block) + used);
                    }
                } else if (zeros & 2) {
                    // A copy of at most 259 bytes (a length prefix of at most six 1 bits) from
                    // less than 2^28 bytes back (a distance prefix of at most eight): it ends by
                    // bit 54. Where its bytes come from is fetched now.
                    const unsigned lengthOnes = trailingZeros(zeros >> 2);
                    if (lengthOnes > 6)
                        goto unusual;
                    const uint32_t lengthMask = kMasks[2 + lengthOnes];
                    count = lengthMask - (uint32_t(zeros >> (lengthOnes + 3)) & lengthMask) + 4;
                    const unsigned distanceAt = 2 * lengthOnes + 5;
                    const unsigned distanceOnes = trailingZeros(zeros >> distanceAt);
                    if (distanceOnes > 8)
                        goto unusual;
                    const uint32_t distanceMask = kMasks[12 + 2 * distanceOnes];
                    const unsigned valueAt = distanceAt + distanceOnes + 1;
                    const uint32_t distanceValue = uint32_t(zeros >> valueAt) & distanceMask;
                    const uintptr_t distance = distanceMask - distanceValue + 4;
                    if (count > distance || distance > ahead || ahead + count > copyEnd)
                        goto unusual;
                    from = output + (ahead - distance);
                    __builtin_prefetch(from);
                    w.skip(distanceAt + 13 + 3 * distanceOnes);
                } else {
                    // A byte run of at most 32 bytes (a count prefix of at most four 1 bits).
                    const unsigned ones = trailingZeros(zeros >> 10);
                    if (ones > 4)
                        goto unusual;
                    const uint32_t mask = kMasks[1 + ones];
                    count = mask - (uint32_t(zeros >> (ones + 11)) & mask) + 3;
                    if (count > 32)
                        goto unusual;
                    uint8_t* piece = pieces[parsed % (2 * kAhead)];
                    const uint8_t value = static_cast<uint8_t>(~zeros >> 2);
                    const uint64_t bytes = value * 0x0101010101010101u;
                    for (int i = 0; i < 32; i += 8)
                        store64(piece + i, bytes);
                    from = piece;
                    w.skip(12 + 2 * ones);
                }
                const unsigned slot = parsed % kAhead;
                if (parsed >= kAhead)
                    out = writeHot(out, sources[slot], counts[slot]);
                sources[slot] = from;
                counts[slot] = count;
                ahead += count;
                ++parsed;
            }
        }
    unusual:
        // The tokens parsed are written. Then, unless the window or the output has reached
        // the slack or the target is reached, the token the loop does not take is decoded
        // on its own, and the loop goes on after it. token() needs more of the block than the
        // loop (its literal run of up to 16 bytes may start 7 bytes into its window): closer to
        // the block's end, the rest is exactRest()'s.
        out = writeRest(out, sources, counts, parsed);
        position_ = w.position(block);
        produced_ = out - output;
        if (w.next > lastLoad || ahead >= aheadStop || position_ > lastPosition)
            return true;
        if (!token())
            return false;
        if (position_ > lastPosition)
            return true;
        w.seek(block, position_);
        out = output + produced_;
        ahead = uintptr_t(produced_);
    }
}

bool FastTokenDecoder::token()
{
    const Stream s = {block_, length_, output_, outputLength_};
    Cursor c = {position_, produced_};
    const uint64_t window = load64(s.block + (c.position >> 3)) >> (c.position & 7);
    const Step step = (window & 1) == 0 ? literalRun(s, c, window)
                      : (window & 2) == 0 ? copy(s, c, window)
                                          : byteRun(s, c, window);
    if (step == kSlow)
        return exactToken();
    position_ = c.position;
    produced_ = c.produced;
    return step == kDone;
}

bool FastTokenDecoder::exactToken()
{
    BitReader bits(block_, static_cast<int>(length_));
    bits.seekBit(position_);
    TokenDecoder decoder(bits, output_, static_cast<int32_t>(outputLength_), produced_);
    if (!decoder.token())
        return false;
    position_ = bits.position();
    produced_ = decoder.produced();
    return true;
}

bool FastTokenDecoder::exactRest()
{
    BitReader bits(block_, static_cast<int>(length_));
    bits.seekBit(position_);
    TokenDecoder decoder(bits, output_, static_cast<int32_t>(outputLength_), produced_);
    const bool decoded = decoder.run();
    produced_ = decoder.produced();
    return decoded;
}
