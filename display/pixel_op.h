// Raster modes reduced to one formula: a written pixel becomes
// (p AND a) XOR x, with one pair for pixels whose pattern or source bit is 1
// and one for those whose bit is 0. Each mode, and each full-mask case, thus
// needs no test per pixel beyond the pattern bit.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "pixel k of a word lies in bits 8k..8k+7");

struct PixelOp {
    uint8_t andOn = 0xFF;
    uint8_t xorOn = 0;
    uint8_t andOff = 0xFF;
    uint8_t xorOff = 0;
    bool drawOn = false;  // pixels whose bit is 1 change
    bool drawOff = false; // pixels whose bit is 0 change (opaque copy)
};

// The operation of raster mode 0-7 (bit 3 already removed) with colour c,
// background b and write mask m.
inline PixelOp pixel_op(int mode, uint8_t c, uint8_t b, uint8_t m)
{
    PixelOp op;
    if (m == 0)
        return op;
    uint8_t cm = c & m;
    switch (mode) {
    case 0:
        op.xorOn = m;
        break;
    case 1:
        op.andOn = uint8_t(~cm);
        op.xorOn = cm;
        break;
    case 2:
        op.andOn = uint8_t(~cm);
        break;
    case 4:
    case 5:
        op.andOn = uint8_t(~m);
        op.xorOn = cm;
        if (mode == 5) {
            op.andOff = uint8_t(~m);
            op.xorOff = uint8_t(b & m);
            op.drawOff = true;
        }
        break;
    default: // 3 and the undefined modes write nothing
        return op;
    }
    op.drawOn = !(op.andOn == 0xFF && op.xorOn == 0);
    return op;
}

inline uint32_t replicate(uint8_t v)
{
    return uint32_t(v) * 0x01010101u;
}

// One word under an edge mask e: bytes outside e are kept.
inline void apply_word(uint8_t* p, uint32_t a, uint32_t x, uint32_t e)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    w = (w & (a | ~e)) ^ (x & e);
    std::memcpy(p, &w, 4);
}
