/*
 * Turns a brush image's levels into horizontal and vertical slopes for every pixel.
 * build_slope_map reads each column, then each row, into one line buffer through LevelReader. For
 * each line, wrap_line_ends works out from the wrap flags how the line continues past its ends,
 * and slope_line turns runs of equal levels into slopes written straight into the map.
 * slope_map_slot picks which of a brush image's slots holds the map for a set of flags.
 */
#include "render/brushes/slope_map.h"

#include "display/offscreen_bitmap.h"

#include <algorithm>
#include <new>

namespace {

// Indexed by the low four bits: the method in bits 0–1, then 0x04, then repeat. A sphere always
// lands in slot 3. The other methods get slots 0–2 without 0x04, 4–6 with it, and 7–9 with 0x04
// and repeat, e.g. flags 0x0D give index 13 and slot 8.
constexpr int kSlotOfFlags[16] = {0, 1, 2, 3, 4, 5, 6, 3, 0, 1, 2, 3, 7, 8, 9, 3};

// The level (0..255) of every pixel of one storage row.
struct LevelReader {
    const COffscreenBitmap& image;
    int bytes; // per pixel
    int firstByte;
    uint8_t red[256];

    // Rows are given in storage order. An 8-bit pixel goes through the palette's red table; a
    // wider one gives its first byte when firstByte is set, else its third byte.
    int at(int32_t memoryRow, int32_t x) const
    {
        const uint8_t* pixel =
            image.bits + std::ptrdiff_t(memoryRow) * image.RowBytes() + std::ptrdiff_t(x) * bytes;
        if (bytes == 1)
            return red[pixel[0]];
        return firstByte || bytes < 3 ? pixel[0] : pixel[2];
    }
};

} // namespace

int slope_map_slot(int wrapFlags)
{
    return kSlotOfFlags[wrapFlags & 15];
}

void wrap_line_ends(const uint16_t* levels, int n, int wraps, int mirror, LineEnd* before,
                    LineEnd* after)
{
    if (n <= 0)
        return;
    // Without wrapping, each end continues with its own level and wraps stays 0, so the outside
    // acts as one more pixel of the end level.
    if (!wraps) {
        *before = LineEnd{0, levels[0], 0, levels[0]};
        *after = LineEnd{0, levels[n - 1], 0, levels[n - 1]};
        return;
    }
    // end becomes the first index of the trailing run and start the last index of the leading run:
    // {5,5,7,9,9} gives end 3 and start 1, so from_end is {1,9,2,7} and from_start {1,5,2,7}.
    int end = n - 1;
    while (end > 0 && levels[end - 1] == levels[n - 1])
        --end;
    int start = 0;
    while (start + 1 < n && levels[start + 1] == levels[0])
        ++start;
    const LineEnd from_end{1, levels[n - 1], n - end, end > 0 ? levels[end - 1] : levels[n - 1]};
    const LineEnd from_start{1, levels[0], start + 1,
                             start + 1 < n ? levels[start + 1] : levels[0]};
    // Repeated, the line is preceded by its own end and followed by its
    // start; mirrored, each end is followed by itself reflected.
    *before = mirror ? from_start : from_end;
    *after = mirror ? from_end : from_start;
}

void slope_line(const uint16_t* levels, int n, const LineEnd& before, const LineEnd& after,
                int scale, float* out, std::ptrdiff_t step)
{
    int start = 0;
    while (start < n) {
        int end = start + 1;
        while (end < n && levels[end] == levels[start])
            ++end;
        const int c = levels[start];
        int p, q;
        int carried = 0;
        // Each pass takes one run [start, end) of equal levels, and a line of one level throughout
        // is flat whatever its ends.
        if (start == 0 && end == n) {
            p = q = c; // one level throughout: flat
        } else {
            if (start > 0) {
                p = levels[start - 1];
            } else if (before.wraps && before.level == c) {
                p = before.neighbour;
                carried = before.length;
            } else {
                p = before.level;
            }
            if (end < n) {
                q = levels[end];
            } else if (after.wraps && after.level == c) {
                q = after.neighbour;
                carried = after.length;
            } else {
                q = after.level;
            }
        }
        // A rise to the next run adds and a drop from a higher previous run subtracts, so each
        // step belongs to the lower run. Non-wrapping {0,0,0,0,128,128} with scale 6 gives the
        // first run 128·6/(4·256) = 0.75 and the second 0. Mirrored {5,5,7} gives p = q = 7 with 2
        // carried: the fold is flat.
        int sum = 0;
        if (q > c)
            sum += q - c;
        if (p > c)
            sum += c - p;
        const float slope = float(double(sum) * scale / (double(end - start + carried) * 256.0));
        for (int i = start; i < end; ++i)
            out[i * step] = slope;
        start = end;
    }
}

std::unique_ptr<BrushBumpMap> build_slope_map(const COffscreenBitmap& image, int wrapFlags,
                                              int levelInFirstByte)
{
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    const int bits = image.BitCount();
    if (w <= 0 || h <= 0 || !image.bits || (bits != 8 && bits != 24 && bits != 32))
        return nullptr;
    std::unique_ptr<BrushBumpMap> map(new (std::nothrow) BrushBumpMap);
    if (!map)
        return nullptr;
    const size_t count = size_t(w) * size_t(h);
    map->width = w;
    map->height = h;
    map->slopeX.reset(new (std::nothrow) float[count]);
    map->slopeY.reset(new (std::nothrow) float[count]);
    const int method = wrapFlags & BRUSH_WRAP_METHOD;
    const int repeat = (wrapFlags & BRUSH_WRAP_REPEAT) != 0;
    const int mirror = (wrapFlags & BRUSH_WRAP_MIRROR) != 0;
    const bool sphere = method == BRUSH_WRAP_SPHERE;
    // One buffer serves both passes; a sphere's column needs twice the height.
    const int32_t line_length = std::max(w, sphere ? 2 * h : h);
    std::unique_ptr<uint16_t[]> line(new (std::nothrow) uint16_t[size_t(line_length)]);
    std::unique_ptr<float[]> pole_line(sphere ? new (std::nothrow) float[size_t(2 * h)] : nullptr);
    // Any failed allocation or header creation returns null, and the unique_ptrs free whatever was
    // made.
    if (!map->slopeX || !map->slopeY || !line || (sphere && !pole_line) ||
        !map->header.Create(w, h, 32))
        return nullptr;

    LevelReader reader{image, bits / 8, levelInFirstByte, {}};
    if (bits == 8) {
        RgbQuad colors[256] = {};
        image.GetColors(0, 256, colors);
        for (int i = 0; i < 256; ++i)
            reader.red[i] = colors[i].red;
    }
    LineEnd before, after;

    // Vertical pass, down each column in storage order.
    const bool vertical_wraps = method == BRUSH_WRAP_CYLINDER_X || repeat;
    // Columns wrap for a cylinder around X or with repeat; mirroring applies only to a repeat the
    // method does not wrap itself.
    const bool vertical_mirror = mirror && repeat && method != BRUSH_WRAP_CYLINDER_X;
    // A top-down image stores its rows in reverse order, so its vertical slopes are negated to
    // keep the same sign for the same picture.
    const float sign = image.dib.IsTopDown() ? -1.0f : 1.0f;
    for (int32_t x = 0; x < w; ++x) {
        float* column = map->slopeY.get() + x;
        for (int32_t m = 0; m < h; ++m)
            line[m] = uint16_t(reader.at(m, x));
        if (sphere) {
            // Over the poles the column continues into the one half a turn
            // away, read backwards: the line closes on itself.
            const int32_t opposite = (x + w / 2) % w;
            // With w = 8, column 1 continues into column 5, read from its last storage row back.
            for (int32_t m = 0; m < h; ++m)
                line[h + m] = uint16_t(reader.at(h - 1 - m, opposite));
            // The 2h levels wrap unmirrored into a ring that joins at both poles. The scale stays
            // h, and only the first h slopes, this column's own, are kept.
            wrap_line_ends(line.get(), 2 * h, 1, 0, &before, &after);
            slope_line(line.get(), 2 * h, before, after, h, pole_line.get(), 1);
            for (int32_t m = 0; m < h; ++m)
                column[std::ptrdiff_t(m) * w] = pole_line[m];
        } else {
            wrap_line_ends(line.get(), h, vertical_wraps, vertical_mirror, &before, &after);
            slope_line(line.get(), h, before, after, h, column, w);
        }
        if (sign < 0.0f)
            for (int32_t m = 0; m < h; ++m)
                column[std::ptrdiff_t(m) * w] = -column[std::ptrdiff_t(m) * w];
    }

    // Horizontal pass, along each row.
    const bool horizontal_wraps = method == BRUSH_WRAP_CYLINDER_Z || sphere || repeat;
    // Rows wrap for a cylinder around Z, a sphere or repeat; again mirroring applies only where
    // the method does not wrap.
    const bool horizontal_mirror = mirror && repeat && method != BRUSH_WRAP_CYLINDER_Z && !sphere;
    for (int32_t m = 0; m < h; ++m) {
        for (int32_t x = 0; x < w; ++x)
            line[x] = uint16_t(reader.at(m, x));
        wrap_line_ends(line.get(), w, horizontal_wraps, horizontal_mirror, &before, &after);
        // The scale is the line's length: w here, h in the vertical pass.
        slope_line(line.get(), w, before, after, w, map->slopeX.get() + std::ptrdiff_t(m) * w, 1);
    }
    return map;
}
