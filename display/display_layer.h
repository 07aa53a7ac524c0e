// The display layer: the program palette, the all-black clearing palette and
// the one road by which pixel surfaces reach a device. Pixel stores are plain
// memory owned by the off-screen bitmaps; a device (the window painter of the
// Qt side, or a memory target) takes rectangles of them, scaled or 1:1.
#pragma once

#include "display/dib_header.h"

#include <cstdint>

struct PaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

// A logical palette of 256 entries.
struct LogPalette {
    uint16_t palVersion = 0x300;
    uint16_t palNumEntries = 256;
    PaletteEntry palPalEntry[256];
};

constexpr uint8_t PC_NOCOLLAPSE = 4;

// Indices of the fixed points of the program palette.
constexpr int PALETTE_BLACK = 0;
constexpr int PALETTE_WHITE = 255;
constexpr int PALETTE_CUBE_FIRST = 29; // first colour-cube entry
constexpr int PALETTE_CUBE_LAST = 232; // last colour-cube entry

// The program palette: the twenty system colours at both ends, two runs of
// greys, and 212 of the 216 colours of the 6 x 6 x 6 cube (channels 0, 51,
// ..., 255). The cube entries 29-226 run with blue slowest and red fastest,
// leaving out the colours held elsewhere in the table and the four the table
// has no room for: (0,51,255), (0,255,51), (51,0,255), (51,255,0); entries
// 227-232 hold the six remaining light primaries and secondaries.
const LogPalette& program_palette_table();

// A new copy of the program palette, for the application to map colours into.
LogPalette create_program_palette();

// The clearing palette: 256 black entries flagged PC_NOCOLLAPSE, realised
// before the real palette on palette devices.
const LogPalette& get_app_palette();

// Index of the palette entry nearest to the colour (squared distance; the
// first of equals).
int nearest_palette_index(const LogPalette& palette, int red, int green, int blue);

// The palette's colours as a colour table for 8-bit bitmaps.
void palette_to_colors(const LogPalette& palette, RgbQuad out[256]);

// The platform test of the layer: true only on the old 16-bit-hosted
// platform (major version 3 with bit 31 set), whose bitmap library this
// program does not carry. Everywhere else memory stores are used.
bool display_platform_is_legacy(uint32_t platformVersion);

// The version word of the platform the program runs on.
uint32_t display_platform_version();

// The one layer object: chooses its back end once, when built.
class CDisplayLayer {
public:
    CDisplayLayer();

    // 1 when the legacy back end was chosen; never on this platform.
    int useWinG = 0;
    LogPalette programPalette;
    LogPalette clearPalette;
};

// The process's display layer, built on first use and never changed.
const CDisplayLayer& display_layer();

class COffscreenBitmap;

// A surface that takes pixels: the window painter on screen, or a bitmap.
// Source rectangles are counted from the top row whatever the source's row
// order; the device flips bottom-up sources itself.
class CDisplayDevice {
public:
    virtual ~CDisplayDevice() = default;

    // True for an 8-bit device whose pixels are palette indices.
    virtual bool IsPaletteBased() const = 0;

    // Copies the source rectangle (sx, sy, sw, sh) of an image onto the
    // destination rectangle (x, y, w, h), scaled to the nearest lower pixel.
    // Returns nonzero on success.
    virtual int StretchPixels(int x, int y, int w, int h, const BitmapInfo* info,
                              const uint8_t* bits, int sx, int sy, int sw, int sh) = 0;
};

// A 1:1 copy from a bitmap to a device.
int display_bitblt(CDisplayDevice& dest, int x, int y, int width, int height,
                   const COffscreenBitmap& source, int sourceX, int sourceY);

// A scaled copy from a bitmap to a device.
int display_stretchblt(CDisplayDevice& dest, int x, int y, int width, int height,
                       const COffscreenBitmap& source, int sourceX, int sourceY, int sourceWidth,
                       int sourceHeight);
