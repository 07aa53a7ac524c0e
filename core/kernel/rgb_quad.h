// One colour-table entry, in the byte order of bitmap colour tables (blue,
// green, red, reserved). Bitmaps, palettes and the editor colours share it.
#pragma once

#include <cstdint>

struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    bool operator==(const RgbQuad&) const = default;
};
