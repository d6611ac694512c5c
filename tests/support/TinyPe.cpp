/*
 * Lays out a PE image byte by byte. build writes the DOS pointer, PE signature, file header and
 * optional header, then for each section a 40-byte table entry and its data padded to
 * fileAlignment, advancing virtual addresses by sectionAlignment. withFakeSignature appends a
 * filler certificate table, points the security directory at it and changes the checksum.
 */
#include "tests/support/TinyPe.h"

#include <algorithm>

namespace {

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Rounds up to a multiple: alignUp(300, 0x200) is 0x200 and alignUp(0x400, 0x1000) is 0x1000.
uint32_t alignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

} // namespace

std::vector<uint8_t> TinyPe::build() const
{
    // 240 and 224 are the PE32+ and PE32 optional header sizes with 16 data directories.
    const uint32_t optionalSize = pe32Plus ? 240 : 224;
    std::vector<uint8_t> image(sizeOfHeaders, 0);
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, peOffset);
    put32(image, peOffset, 0x00004550u);
    put16(image, peOffset + 4, pe32Plus ? 0x8664 : 0x14C);
    put16(image, peOffset + 6, static_cast<uint32_t>(sections.size()));
    put16(image, peOffset + 20, optionalSize);
    // 0x0102 combines the executable-image and 32-bit-machine flags.
    put16(image, peOffset + 22, 0x0102);
    const uint32_t opt = peOffset + 24;
    put16(image, opt, pe32Plus ? 0x20B : 0x10B);
    put32(image, opt + 32, sectionAlignment);
    put32(image, opt + 36, fileAlignment);
    put32(image, opt + 60, sizeOfHeaders);
    put16(image, opt + 68, 2);   // GUI subsystem

    uint32_t table = opt + optionalSize;
    uint32_t virtualAddress = alignUp(sizeOfHeaders, sectionAlignment);
    uint32_t initialised = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        uint32_t at = table + 40 * static_cast<uint32_t>(i);
        uint32_t rawSize = alignUp(static_cast<uint32_t>(s.data.size()), fileAlignment);
        // Data goes where the image currently ends: with the defaults, .text sits at 0x400 with
        // raw size 0x200 and .rdata at 0x600.
        uint32_t rawOffset = static_cast<uint32_t>(image.size());
        std::copy(s.name.begin(), s.name.begin() + std::min<size_t>(s.name.size(), 8), image.begin() + at);
        put32(image, at + 8, static_cast<uint32_t>(s.data.size()));
        put32(image, at + 12, virtualAddress);
        put32(image, at + 16, rawSize);
        put32(image, at + 20, rawSize ? rawOffset : 0);
        // 0x40000040 marks the section as initialised data and readable.
        put32(image, at + 36, 0x40000040u);
        image.insert(image.end(), s.data.begin(), s.data.end());
        image.resize(rawOffset + rawSize, 0);
        // An empty section still takes one sectionAlignment step; the defaults give SizeOfImage
        // 0x5000.
        virtualAddress += alignUp(std::max<uint32_t>(static_cast<uint32_t>(s.data.size()), 1), sectionAlignment);
        initialised += rawSize;
    }
    put32(image, opt + 8, initialised);
    put32(image, opt + 56, virtualAddress);
    image.insert(image.end(), trailer.begin(), trailer.end());
    return image;
}

std::vector<uint8_t> withFakeSignature(std::vector<uint8_t> image, uint32_t tableSize)
{
    const uint32_t pe = image[0x3C] | image[0x3D] << 8;
    const bool plus = (image[pe + 24] | image[pe + 25] << 8) == 0x20B;
    // The security directory is data directory 4, at 128 bytes into a PE32 optional header or 144
    // into a PE32+ one.
    const uint32_t security = pe + 24 + (plus ? 144 : 128);
    // pe+88 is the optional header's CheckSum, 64 bytes in for both formats.
    put32(image, pe + 88, 0x0002ABCDu);
    put32(image, security, static_cast<uint32_t>(image.size()));
    put32(image, security + 4, tableSize);
    image.insert(image.end(), tableSize, 0xC5);
    return image;
}
