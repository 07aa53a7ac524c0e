// Windows Metafile output: the picture as one device-independent bitmap
// record (a stretch-DIB record) after the placeable header, the metafile
// header and the window origin and extent.
#pragma once

#include "platform/imaging/picture_library.h"

#include <cstdint>
#include <memory>
#include <vector>

// A whole picture in the record's layout: rows top first, `stride` bytes
// apart; 8-bit pictures come with `colors`.
struct PictureRows {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0; // 8 or 24
    int stride = 0;
    std::unique_ptr<uint8_t[]> pixels;
    int color_count = 0;
    RgbQuad colors[256];
};

// The metafile bytes, or an empty vector when the picture does not fit the
// format's 16-bit coordinates.
std::vector<uint8_t> encode_wmf(const PictureRows& rows);
