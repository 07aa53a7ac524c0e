/*
 * Builds the 256-entry program palette at compile time from fixed colour tables and the 6 x 6 x 6
 * cube, and keeps an all-black clearing palette beside it. The layer object holds copies of both
 * and is built once on first use. Blits from an off-screen bitmap are forwarded to a device's
 * StretchPixels, and a nearest-colour search maps any colour onto a palette.
 */
#include "display/display_layer.h"

#include "display/offscreen_bitmap.h"

#include <array>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kFirstSystem[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                  {192, 220, 192}, {166, 202, 240}};
constexpr uint8_t kLowGreys[13] = {4, 8, 12, 17, 22, 28, 34, 41, 85, 77, 66, 57, 129};
constexpr Rgb kDarkPrimaries[6] = {{129, 0, 0}, {0, 129, 0},   {129, 129, 0},
                                   {0, 0, 129}, {129, 0, 129}, {0, 129, 129}};
constexpr Rgb kLightPrimaries[6] = {{255, 102, 102}, {102, 255, 102}, {255, 255, 102},
                                    {102, 102, 255}, {255, 102, 255}, {102, 255, 255}};
constexpr uint8_t kHighGreys[13] = {193, 95, 119, 134, 150, 203, 178, 215, 221, 227, 234, 241, 248};
constexpr Rgb kLastSystem[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                 {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                 {0, 255, 255},   {255, 255, 255}};
// Cube colours the table has no room for.
constexpr Rgb kLeftOut[4] = {{0, 51, 255}, {0, 255, 51}, {51, 0, 255}, {51, 255, 0}};

constexpr bool same(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Cube colours that have a place outside the ordered run 29-226.
constexpr bool placed_elsewhere(const Rgb& c)
{
    for (const Rgb& s : kFirstSystem)
        if (same(s, c))
            return true;
    for (const Rgb& s : kLastSystem)
        if (same(s, c))
            return true;
    for (const Rgb& s : kLightPrimaries)
        if (same(s, c))
            return true;
    for (const Rgb& s : kLeftOut)
        if (same(s, c))
            return true;
    return false;
}

// Entries 0-9 are the first system colours, 10-22 the low greys, 23-28 the dark primaries, 29-226
// the 198 cube colours kept, 227-232 the light primaries, 233-245 the high greys and 246-255 the
// last system colours.
constexpr LogPalette build_program_palette()
{
    LogPalette pal{};
    int n = 0;
    auto put = [&](Rgb c) {
        pal.palPalEntry[n].peRed = c.r;
        pal.palPalEntry[n].peGreen = c.g;
        pal.palPalEntry[n].peBlue = c.b;
        pal.palPalEntry[n].peFlags = 0;
        ++n;
    };
    for (const Rgb& c : kFirstSystem)
        put(c);
    for (uint8_t g : kLowGreys)
        put({g, g, g});
    for (const Rgb& c : kDarkPrimaries)
        put(c);
    // Blue is stepped slowest and red fastest. Of the 216 cube colours, 18 are skipped: black,
    // seven from kLastSystem, six light primaries and four left out.
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r) {
                Rgb c{uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)};
                if (!placed_elsewhere(c))
                    put(c);
            }
    for (const Rgb& c : kLightPrimaries)
        put(c);
    for (uint8_t g : kHighGreys)
        put({g, g, g});
    for (const Rgb& c : kLastSystem)
        put(c);
    return pal;
}

constexpr LogPalette kProgramPalette = build_program_palette();
// These asserts pin the layout, so a table edit that shifts entries stops the build.
static_assert(kProgramPalette.palPalEntry[PALETTE_CUBE_FIRST].peRed == 51);
static_assert(kProgramPalette.palPalEntry[227].peRed == 255 &&
              kProgramPalette.palPalEntry[227].peGreen == 102);
static_assert(kProgramPalette.palPalEntry[233].peRed == 193);
static_assert(kProgramPalette.palPalEntry[PALETTE_WHITE].peBlue == 255);

// Every entry stays black and gets the PC_NOCOLLAPSE flag.
constexpr LogPalette build_clear_palette()
{
    LogPalette pal{};
    for (PaletteEntry& e : pal.palPalEntry)
        e.peFlags = PC_NOCOLLAPSE;
    return pal;
}

constexpr LogPalette kClearPalette = build_clear_palette();

} // namespace

const LogPalette& program_palette_table()
{
    return kProgramPalette;
}

LogPalette create_program_palette()
{
    return kProgramPalette;
}

const LogPalette& get_app_palette()
{
    return kClearPalette;
}

void palette_to_colors(const LogPalette& palette, RgbQuad out[256])
{
    // The colour table uses blue, green, red order, with the fourth byte set to 0.
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = palette.palPalEntry[i];
        out[i] = RgbQuad{e.peBlue, e.peGreen, e.peRed, 0};
    }
}

// The version is legacy only when its low byte is 3 and bit 31 is set; display_platform_version
// returns 6, so it never is.
bool display_platform_is_legacy(uint32_t platformVersion)
{
    return (platformVersion & 0xff) == 3 && (platformVersion & 0x80000000u) != 0;
}

uint32_t display_platform_version()
{
    // A current 32-bit-style version word: major 6, no legacy bit.
    return 6;
}

CDisplayLayer::CDisplayLayer()
    : useWinG(display_platform_is_legacy(display_platform_version()) ? 1 : 0),
      programPalette(create_program_palette()), clearPalette(kClearPalette)
{
}

const CDisplayLayer& display_layer()
{
    // A function-local static is built on the first call, and C++ makes that first initialisation
    // happen only once across threads.
    static const CDisplayLayer layer;
    return layer;
}

int display_bitblt(CDisplayDevice& dest, int x, int y, int width, int height,
                   const COffscreenBitmap& source, int sourceX, int sourceY)
{
    // A 1:1 copy is a stretch whose source size equals its destination size.
    return display_stretchblt(dest, x, y, width, height, source, sourceX, sourceY, width, height);
}

int display_stretchblt(CDisplayDevice& dest, int x, int y, int width, int height,
                       const COffscreenBitmap& source, int sourceX, int sourceY, int sourceWidth,
                       int sourceHeight)
{
    // A bitmap without pixels or a header copies nothing and returns 0.
    if (!source.bits || !source.dib.header)
        return 0;
    return dest.StretchPixels(x, y, width, height, source.dib.header, source.bits, sourceX, sourceY,
                              sourceWidth, sourceHeight);
}

int nearest_palette_index(const LogPalette& palette, int red, int green, int blue)
{
    int best = 0;
    // A value of -1 means no candidate yet; the strict < below keeps the first of several equally
    // near entries.
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = palette.palPalEntry[i];
        long dr = e.peRed - red, dg = e.peGreen - green, db = e.peBlue - blue;
        long distance = dr * dr + dg * dg + db * db;
        // An exact match is the first of the nearest: no later entry beats it.
        if (distance == 0)
            return i;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
