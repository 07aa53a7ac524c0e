// Valid pictures of any size whose pixels are all zero, made in memory in a
// few hundred kilobytes at most: the pixel data is deflated (PNG, TIFF) or
// run-length coded (BMP), so a picture of the largest size costs little to
// make and to keep.
#pragma once

#include <cstdint>
#include <string>

// A zlib stream of `count` zero bytes.
std::string zlib_zeros(uint64_t count);

// A PNG of the colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6
// RGB and alpha) and bits per sample, interlaced (Adam7) or not. A palette
// picture gets a palette of two colours.
std::string zero_png(uint32_t width, uint32_t height, int color_type, int depth, bool interlaced);

// A TIFF of 8 bits per sample in one deflated strip: photometric 1 (grey) or
// 2 (RGB).
std::string zero_tiff(uint32_t width, uint32_t height, int photometric);

// A run-length coded BMP of 8 or 4 bits per pixel with a palette of two
// colours, whose data ends the picture at once (every pixel takes index 0).
std::string zero_bmp(uint32_t width, uint32_t height, int bits);
