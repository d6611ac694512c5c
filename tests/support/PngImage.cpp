/*
 * Reads and writes 8-bit RGB PNG files with zlib. ReadPng walks the chunks, checks IHDR, joins
 * every IDAT, inflates them into rows of one filter byte plus width*3 bytes, and undoes each row's
 * filter into rgb. WritePng stores every row with the up filter, deflates at level 9 and frames
 * IHDR, IDAT and IEND chunks with their CRCs. ColourNear compares packed colours channel by
 * channel.
 */
#include "tests/support/PngImage.h"

#include "tests/support/TestFiles.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {

uint32_t bigEndian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length goes first and start is taken after it, because the CRC covers type and data but not
// the length.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    putBigEndian(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBigEndian(png, static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// Picks whichever of left a, above b and upper-left c is nearest to a+b-c, with ties going to a,
// then b; for a=10, b=20, c=15: p=15, distances 5, 5, 0, so c.
int paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filter of each row in place; false for an unknown filter.
bool unfilter(std::vector<uint8_t>& raw, int width, int height, std::vector<uint8_t>& rgb)
{
    const size_t stride = size_t(width) * 3;
    rgb.assign(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        // A raw row is its filter byte followed by stride bytes, so row y starts at y*(stride+1);
        // up points into rgb because filters predict from already decoded bytes.
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* row = &rgb[y * stride];
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel left, b the byte above, c above-left; neighbours
            // beyond the first row or column count as 0.
            const int a = i >= 3 ? row[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = paeth(a, b, c); break;
            default: return false;
            }
            // The cast wraps the sum modulo 256, undoing the encoder's wrapped subtraction.
            row[i] = static_cast<uint8_t>(in[i] + predicted);
        }
    }
    return true;
}

} // namespace

uint32_t PngImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

bool ReadPng(const std::string& path, PngImage& image)
{
    const std::vector<uint8_t> png = readBytes(path);
    if (png.size() < 8 || std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) != 0)
        return false;
    int width = 0, height = 0;
    std::vector<uint8_t> compressed;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(&png[at]);
        // Comparing length with the bytes left, instead of adding it to at, keeps the check from
        // overflowing.
        if (length > png.size() - at - 12)
            return false;
        const char* type = reinterpret_cast<const char*>(&png[at + 4]);
        const uint8_t* data = &png[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // The five bytes after width and height must be bit depth 8, colour type 2 (RGB),
            // compression 0, filter method 0 and no interlace.
            if (length != 13 || std::memcmp(data + 8, "\x08\x02\x00\x00\x00", 5) != 0)
                return false;
            width = static_cast<int>(bigEndian(data));
            height = static_cast<int>(bigEndian(data + 4));
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            compressed.insert(compressed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // A file without IHDR leaves width 0 and fails here; the 16384 limit bounds the buffer
    // allocated next.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return false;
    std::vector<uint8_t> raw((size_t(width) * 3 + 1) * height);
    uLongf rawLength = static_cast<uLongf>(raw.size());
    // The inflated data must fill raw exactly: height rows of 1+width*3 bytes, neither fewer nor
    // more.
    if (uncompress(raw.data(), &rawLength, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        rawLength != raw.size())
        return false;
    // Decoding into a local copy leaves image untouched on every failure.
    PngImage result;
    result.width = width;
    result.height = height;
    if (!unfilter(raw, width, height, result.rgb))
        return false;
    image = std::move(result);
    return true;
}

bool WritePng(const std::string& path, const PngImage& image)
{
    // Each row with the "up" filter: the screen's gradients and plain areas shrink best so.
    const size_t stride = size_t(image.width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Filter 2 stores each byte minus the byte above, modulo 256; the first row subtracts 0.
        raw.push_back(2);
        for (size_t i = 0; i < stride; ++i)
            raw.push_back(static_cast<uint8_t>(image.rgb[y * stride + i] - (y > 0 ? image.rgb[(y - 1) * stride + i] : 0)));
    }
    // compressBound is the worst-case deflate size, so compress2 cannot run out of room.
    std::vector<uint8_t> data(compressBound(static_cast<uLong>(raw.size())));
    uLongf dataLength = static_cast<uLongf>(data.size());
    if (compress2(data.data(), &dataLength, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    data.resize(dataLength);
    std::vector<uint8_t> header, png(reinterpret_cast<const uint8_t*>("\x89PNG\r\n\x1a\n"),
                                     reinterpret_cast<const uint8_t*>("\x89PNG\r\n\x1a\n") + 8);
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", data);
    chunk(png, "IEND", {});
    writeBytes(path, png);
    // Success means the file read back has the length that was meant to be written.
    return readBytes(path).size() == png.size();
}

bool ColourNear(uint32_t a, uint32_t b, int tolerance)
{
    // Shifts 0, 8 and 16 check blue, green and red; the top byte is ignored. 0x102030 against
    // 0x121E30 with tolerance 2 gives differences 0, 2, -2, so near.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}
