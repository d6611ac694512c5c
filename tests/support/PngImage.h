#pragma once
// PngImage: the pixels of a screenshot (uidriver saves them as 8-bit RGB PNG files), read back
// for the tests and written compressed for the docs.

#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top down, 3 bytes a pixel

    // The pixel at x, y as 0xRRGGBB; 0 outside the picture.
    uint32_t At(int x, int y) const;
};

// Reads an 8-bit RGB PNG without interlace whose rows are unfiltered or use any of the five
// filters. False (image unchanged) for anything else or a damaged file.
bool ReadPng(const std::string& path, PngImage& image);
// Writes the image as a compressed 8-bit RGB PNG. False when the file cannot be written.
bool WritePng(const std::string& path, const PngImage& image);

// Whether two 0xRRGGBB colours differ by at most tolerance in every channel.
bool ColourNear(uint32_t a, uint32_t b, int tolerance);
