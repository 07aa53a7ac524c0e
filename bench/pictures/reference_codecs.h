// The reference the picture benchmark measures against: the same 24-bit
// frame saved and loaded by libpng, libjpeg-turbo and libtiff called
// directly, with the settings our saves use, and each file written beside
// its target and renamed over it as our saves do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows of blue, green, red, top row first, `stride` bytes apart.
struct BenchFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> pixels;
};

enum DirectCodec { DIRECT_PNG = 0, DIRECT_JPEG = 1, DIRECT_TIFF = 2 };

// Writes `frame` as a file of the codec; true on success.
bool direct_save(int codec, const std::string& file_name, const BenchFrame& frame);

// Decodes the file into blue-green-red rows of `out` (sized by the call);
// true on success.
bool direct_load(int codec, const std::string& file_name, BenchFrame* out);
