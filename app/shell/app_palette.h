// The application's program palette and the tables made from it: its
// colours in bitmap colour-table order, and for each colour of the 6 x 6 x 6
// cube the nearest palette entry, so that an editor colour (every channel a
// multiple of 51) finds its index at (red / 51) x 36 + (green / 51) x 6 +
// blue / 51.
#pragma once

#include "display/display_layer.h"

#include <cstdint>

struct AppPalette {
    LogPalette palette;
    RgbQuad colors[256] = {};
    uint8_t cubeIndex[216] = {};
};

// Builds the program palette and its tables.
void make_app_palette(AppPalette& out);

// For each colour of the cube, red slowest, the nearest entry.
void build_cube_index(const LogPalette& palette, uint8_t cubeIndex[216]);
