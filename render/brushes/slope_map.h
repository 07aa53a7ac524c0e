// Slope maps of altitude (bump) brushes: the horizontal and vertical slope of
// the brush's levels at every pixel, derived per wrap method so that a
// wrapping brush has no seam. Levels change in steps between runs of equal
// pixels; each step is given to the lower run as a slope over its length.
#pragma once

#include "display/packed_dib.h"

#include <cstdint>
#include <memory>

class COffscreenBitmap;

// Wrap flag bits of a brush.
constexpr int BRUSH_WRAP_METHOD = 0x03; // 0 flat, 1 cylinder around X, 2 around Z, 3 sphere
constexpr int BRUSH_WRAP_REPEAT = 0x08;
constexpr int BRUSH_WRAP_MIRROR = 0x10;
constexpr int BRUSH_WRAP_FLAT = 0;
constexpr int BRUSH_WRAP_CYLINDER_X = 1;
constexpr int BRUSH_WRAP_CYLINDER_Z = 2;
constexpr int BRUSH_WRAP_SPHERE = 3;

// Number of slope-map slots a brush image keeps.
constexpr int BRUSH_SLOPE_SLOTS = 10;

// The slot that serves these wrap flags (their low four bits).
int slope_map_slot(int wrapFlags);

struct BrushBumpMap {
    int32_t width = 0;
    int32_t height = 0;
    // Per pixel, in the image's storage order of rows.
    std::unique_ptr<float[]> slopeX; // horizontal slope
    std::unique_ptr<float[]> slopeY; // vertical slope
    CPackedDib header;               // width x height, 32 bits a value
};

// How a line continues beyond one of its ends.
struct LineEnd {
    int wraps = 0;     // 0: continues with its own end level
    int level = 0;     // level beyond the end
    int length = 0;    // length of that run
    int neighbour = 0; // level beyond that run
};

// Slopes of one line of levels into `out` (stride `step` floats apart),
// scaled by `scale` (the length of the line in pixels). `before` and
// `after` say how the line continues.
void slope_line(const uint16_t* levels, int n, const LineEnd& before, const LineEnd& after,
                int scale, float* out, std::ptrdiff_t step);

// The continuation of a line: for a wrapping line the level before it comes
// from its end run, the level after it from its start run; `mirror` swaps
// the two.
void wrap_line_ends(const uint16_t* levels, int n, int wraps, int mirror, LineEnd* before,
                    LineEnd* after);

// Builds the slope map of an image (8 bits through its palette's red, 24
// bits by their red byte, or by each pixel's first byte when
// `levelInFirstByte`) for the wrap flags; null when memory fails.
std::unique_ptr<BrushBumpMap> build_slope_map(const COffscreenBitmap& image, int wrapFlags,
                                              int levelInFirstByte);
