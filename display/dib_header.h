// The header of a device-independent bitmap: the 40-byte information header
// followed by its colour table, with the meaning of the classic format (a
// negative height means rows stored top-down; rows padded to 4 bytes).
#pragma once

#include "core/kernel/bitmap_info_header.h"
#include "core/kernel/rgb_quad.h"

#include <climits>
#include <cstdint>

static_assert(sizeof(RgbQuad) == 4);

// The header and the colour table that follows it in one block.
struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    RgbQuad bmiColors[1]; // as many as the bit count gives
};

constexpr uint32_t BI_RGB = 0;

// Entries of the colour table a header of this bit count carries.
inline int dib_color_count(int bitCount)
{
    return bitCount > 0 && bitCount < 16 ? 1 << bitCount : 0;
}

// Bytes per row: whole bytes per pixel, rows padded to 4 bytes; 0 for a row
// too long to address (it would wrap to a short row otherwise).
inline int32_t dib_row_bytes(int32_t width, int bitCount)
{
    int64_t bytes = ((int64_t(bitCount) + 7) / 8 * width + 3) & ~int64_t(3);
    return bytes > 0 && bytes <= INT32_MAX ? static_cast<int32_t>(bytes) : 0;
}

// The colour table right after the 40-byte header (the block is allocated
// with room for all entries).
inline RgbQuad* dib_colors(BitmapInfo* info)
{
    return reinterpret_cast<RgbQuad*>(reinterpret_cast<uint8_t*>(info) + sizeof(BitmapInfoHeader));
}

inline const RgbQuad* dib_colors(const BitmapInfo* info)
{
    return reinterpret_cast<const RgbQuad*>(reinterpret_cast<const uint8_t*>(info) +
                                            sizeof(BitmapInfoHeader));
}
