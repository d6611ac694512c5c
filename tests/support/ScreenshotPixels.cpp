/*
 * Reads the PNG that uidriver writes without using zlib. It gathers the IDAT chunks, concatenates
 * the data of stored deflate blocks, and copies each row without its leading filter byte, treating
 * every row as unfiltered. A damaged chunk or block, or too few bytes, leaves the picture empty.
 */
#include "tests/support/ScreenshotPixels.h"

#include "tests/support/TestFiles.h"

namespace {

uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

} // namespace

ScreenshotPixels ScreenshotPixels::Read(const std::string& path)
{
    const std::vector<uint8_t> file = readBytes(path);
    ScreenshotPixels picture;
    std::vector<uint8_t> zlib;
    int width = 0, height = 0;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = bigEndian(file, at);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        if (at + 12 + length > file.size())
            return picture;
        if (type == "IHDR") {
            width = static_cast<int>(bigEndian(file, at + 8));
            height = static_cast<int>(bigEndian(file, at + 12));
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    // Stored deflate blocks after the two-byte zlib header: a final-flag byte, LEN, NLEN, data.
    std::vector<uint8_t> raw;
    // Starting at 2 skips the zlib header; the closing Adler-32 is never read.
    for (size_t at = 2; at + 5 <= zlib.size();) {
        // LEN is little-endian, unlike the PNG fields, and bit 0 of the first byte marks the last
        // block; NLEN is skipped. Bytes 01 2C 01 D3 FE give a last block of 300 bytes.
        const size_t n = zlib[at + 1] | (zlib[at + 2] << 8);
        const bool last = zlib[at] & 1;
        if (at + 5 + n > zlib.size())
            return picture;
        raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + n);
        at += 5 + n;
        if (last)
            break;
    }
    const size_t row = static_cast<size_t>(width) * 3 + 1;  // a filter byte (none) first
    // A row takes width*3+1 bytes, e.g. 301 for width 100; bytes beyond height rows are ignored.
    if (width <= 0 || height <= 0 || raw.size() < row * height)
        return picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        picture.rgb.insert(picture.rgb.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
    return picture;
}

uint32_t ScreenshotPixels::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFF;
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t(rgb[at]) << 16) | (uint32_t(rgb[at + 1]) << 8) | rgb[at + 2];
}
