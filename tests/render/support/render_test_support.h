// Helpers of the render tests: small BMP files written by hand, so that the
// tests do not depend on a picture writer.
#pragma once

#include "core/kernel/rgb_quad.h"

#include <cstdint>
#include <string>
#include <vector>

// A 24-bit BMP of width x height; `pixel(x, y)` gives the blue-green-red of
// the pixel at column x and row y from the top.
struct TestPixel {
    uint8_t blue, green, red;
};
bool write_bmp24(const std::string& path, int width, int height,
                 TestPixel (*pixel)(int x, int y, void* user), void* user = nullptr);

// An 8-bit BMP with a palette; `indices` holds the rows from the top.
bool write_bmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                const RgbQuad palette[256]);
