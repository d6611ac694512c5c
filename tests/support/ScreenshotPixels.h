#pragma once
// The pixels of a screenshot that uidriver saved (an 8-bit RGB PNG with stored blocks).

#include <cstdint>
#include <string>
#include <vector>

struct ScreenshotPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top-down, three bytes a pixel

    // Reads the file (a Linux path); an empty picture when it is not such a PNG.
    static ScreenshotPixels Read(const std::string& path);
    // The pixel as 0xRRGGBB; 0xFFFFFFFF outside the picture.
    uint32_t Pixel(int x, int y) const;
};
