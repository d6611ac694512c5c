#pragma once
// The packed engine image: qsx.exe as linked, with its code and data sections stored compressed
// in one section of their own and unpacked in place by the image's entry before anything else
// runs (app/UnpackEntry.cpp). The builder packs (builder/EnginePacker.h); the engine unpacks
// with the decoder below, the only code of this format the engine carries.
//
// The section kPackedSectionName holds:
//   u32 kPackedMagic, u32 count,
//   count times: u32 virtual address, u32 bytes, u32 page protection
//                (the section's bytes, unpacked at its virtual address, in table order),
//   u32 length of the stream, the stream: the sections' bytes one after the other.
//
// The stream is LZ77 (matches of 2 to 273 bytes at distances of up to 16 MiB, and a repeat of
// the last distance) coded with an adaptive binary range coder: every decision and every bit of
// a literal, length and distance has its probability, learned as the stream goes, so nothing
// but the stream is stored. All numbers are little-endian.
//
// The decoder (PackedImageDecoder.cpp) is written for the code that runs before the image is
// unpacked: it calls nothing (no C run-time, no memset or memcpy), keeps its state in one
// object, and every one of its functions is marked with QUIV_PACKED_IMAGE_CODE, which places
// them in the unpacking code's section in the engine and is empty everywhere else.

#include <cstdint>

#ifndef QUIV_PACKED_IMAGE_CODE
#if defined(_WIN32)
#define QUIV_PACKED_IMAGE_CODE __attribute__((section(".unpack")))
#else
#define QUIV_PACKED_IMAGE_CODE
#endif
#endif

constexpr char kPackedSectionName[] = ".qpack";
constexpr uint32_t kPackedMagic = 0x314B5051;  // "QPK1"
constexpr uint32_t kPackedMaxSections = 16;

namespace packed {

constexpr int kProbabilityBits = 11;
constexpr uint32_t kProbabilityOne = 1u << kProbabilityBits;
constexpr int kAdaptShift = 5;
constexpr uint32_t kRangeTop = 1u << 24;

constexpr int kMinMatch = 2;
constexpr int kLowLengths = 8;      // lengths 2..9: 3 bits
constexpr int kMidLengths = 8;      // lengths 10..17: 3 bits
constexpr int kHighLengths = 256;   // lengths 18..273: 8 bits
constexpr int kMaxMatch = kMinMatch + kLowLengths + kMidLengths + kHighLengths - 1;
constexpr int kLengthStates = 4;    // the distance's slot is coded in the context of its length
constexpr int kSlotBits = 6;        // distance slots 0..47 (distances below 16 MiB)
constexpr int kEndSlotModel = 14;   // slots from here code their middle bits directly
constexpr int kAlignBits = 4;
constexpr uint32_t kMaxDistance = 1u << 24;
constexpr int kLiteralContexts = 8; // the top three bits of the byte before

// The probabilities of one length coder (matches and repeats have one each).
struct LengthModel {
    uint16_t choice[2];
    uint16_t low[kLowLengths];
    uint16_t mid[kMidLengths];
    uint16_t high[kHighLengths];
};

// Every probability of the model, each starting at one half.
struct Model {
    uint16_t isMatch[2];      // in the context of: the token before was a match
    uint16_t isRepeat[2];
    uint16_t literal[kLiteralContexts][256];
    LengthModel matchLength;
    LengthModel repeatLength;
    uint16_t slot[kLengthStates][1 << kSlotBits];
    uint16_t slotBits[kEndSlotModel][32];   // the low bits of the distances of slots 4..13
    uint16_t align[1 << kAlignBits];
};

// The slot of distance d (d >= 0): d itself below 4, else twice the index of its top bit plus
// the bit below that.
inline int distanceSlot(uint32_t d)
{
    if (d < 4)
        return static_cast<int>(d);
    int top = 31;
    while (!(d >> top))
        --top;
    return 2 * top + static_cast<int>((d >> (top - 1)) & 1);
}

// The length state of a match length: 0..3.
inline int lengthState(int length)
{
    const int s = length - kMinMatch;
    return s < kLengthStates - 1 ? s : kLengthStates - 1;
}

} // namespace packed

// Decodes a stream made by packImageBytes (builder/ImageEncoder.h), piece by piece: one range
// coder and one model over the whole stream, but no match reaches out of its piece. Reads
// nothing outside the stream and writes nothing outside the piece being decoded.
class PackedImageDecoder {
public:
    QUIV_PACKED_IMAGE_CODE PackedImageDecoder(const uint8_t* in, uint32_t length);

    // Decodes the next piece, count bytes, to out; false when the stream is damaged (the
    // piece is then written only in part).
    QUIV_PACKED_IMAGE_CODE bool decode(uint8_t* out, uint32_t count);

private:
    QUIV_PACKED_IMAGE_CODE uint32_t next();
    QUIV_PACKED_IMAGE_CODE void normalize();
    QUIV_PACKED_IMAGE_CODE uint32_t bit(uint16_t& probability);
    // count bits of even odds, highest first.
    QUIV_PACKED_IMAGE_CODE uint32_t directBits(int count);
    // count bits, highest first, through the tree of probabilities (index 1 is the root).
    QUIV_PACKED_IMAGE_CODE uint32_t tree(uint16_t* probabilities, int count);
    // count bits, lowest first, through the tree of probabilities.
    QUIV_PACKED_IMAGE_CODE uint32_t reverseTree(uint16_t* probabilities, int count);
    QUIV_PACKED_IMAGE_CODE uint32_t readLength(packed::LengthModel& m);
    QUIV_PACKED_IMAGE_CODE uint32_t readDistance(int state);

    const uint8_t* in_;
    const uint8_t* end_;
    uint32_t range_ = 0xFFFFFFFFu;
    uint32_t code_ = 0;
    bool overrun_ = false;
    int afterMatch_ = 0;
    uint8_t last_ = 0;
    uint32_t distance_ = 1;
    packed::Model model_;
};
