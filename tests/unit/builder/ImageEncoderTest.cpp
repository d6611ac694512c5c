#include "builder/ImageEncoder.h"

#include "archive/format/PackedImage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed, int alphabet = 256)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v)
        b = static_cast<uint8_t>(rng() % alphabet);
    return v;
}

// Decodes the stream into pieces of the given sizes; each piece is preceded and followed by
// guard bytes that must stay untouched.
std::vector<std::vector<uint8_t>> unpack(const std::vector<uint8_t>& stream,
                                         const std::vector<std::vector<uint8_t>>& like, bool& ok)
{
    PackedImageDecoder decoder(stream.data(), static_cast<uint32_t>(stream.size()));
    std::vector<std::vector<uint8_t>> out;
    ok = true;
    for (const std::vector<uint8_t>& piece : like) {
        std::vector<uint8_t> buffer(piece.size() + 32, 0xEE);
        ok = decoder.decode(buffer.data() + 16, static_cast<uint32_t>(piece.size())) && ok;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(0xEE, buffer[static_cast<size_t>(i)]);
            EXPECT_EQ(0xEE, buffer[buffer.size() - 1 - static_cast<size_t>(i)]);
        }
        out.emplace_back(buffer.begin() + 16, buffer.end() - 16);
    }
    return out;
}

} // namespace

// Every kind of token: literals in each context, short and long matches at near and far
// distances (the slots with modelled and with direct bits), repeats of the last distance,
// the longest match, several pieces whose repeats cannot reach back into the piece before.
TEST(ImageEncoder, RoundTripsThroughTheEnginesDecoder)
{
    std::vector<uint8_t> code = randomBytes(200000, 7, 16);   // matches at every distance
    std::vector<uint8_t> far = randomBytes(70000, 8);
    far.insert(far.end(), far.begin(), far.begin() + 5000);  // a match 70,000 bytes back
    std::vector<uint8_t> runs(5000, 'a');                      // the longest matches
    std::vector<uint8_t> structured;
    for (int i = 0; i < 3000; ++i)                             // repeats of the last distance
        for (uint8_t b : {uint8_t(0x48), uint8_t(0x8B), uint8_t(i), uint8_t(0xC3), uint8_t(i >> 3)})
            structured.push_back(b);
    const std::vector<std::vector<std::vector<uint8_t>>> cases = {
        {},
        {{}},
        {bytes("x")},
        {bytes("abababababababab"), bytes("ab"), {}, bytes("abab")},
        {randomBytes(1000, 1)},
        {code},
        {far},
        {runs, runs},
        {structured, code, structured},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        const std::vector<uint8_t> stream = packImageBytes(cases[c]);
        bool ok = false;
        EXPECT_EQ(cases[c], unpack(stream, cases[c], ok));
        EXPECT_TRUE(ok);
    }
    // It compresses: the four-bit alphabet to about half, the runs to almost nothing.
    EXPECT_LT(packImageBytes({code}).size(), code.size() * 55 / 100);
    EXPECT_LT(packImageBytes({runs}).size(), 64u);
}

// A damaged or cut stream is refused without a write outside the piece.
TEST(ImageEncoder, DamagedStreamsAreRefusedWithinTheirPiece)
{
    const std::vector<std::vector<uint8_t>> pieces = {randomBytes(20000, 3, 8), randomBytes(3000, 4, 4)};
    const std::vector<uint8_t> stream = packImageBytes(pieces);
    bool ok = true;
    std::vector<uint8_t> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(stream.size() / 2));
    unpack(cut, pieces, ok);
    EXPECT_FALSE(ok);
    int refused = 0;
    for (size_t at = 5; at < stream.size(); at += 97) {
        std::vector<uint8_t> damaged = stream;
        damaged[at] ^= 0x5A;
        unpack(damaged, pieces, ok);
        refused += ok ? 0 : 1;
    }
    EXPECT_GT(refused, 0);
}
