// Scaled copies of a 24-bit image into a window cache: nearest lower source
// pixel, walked with error accumulators so no pixel needs a division.
#include "display/dither.h"
#include "display/offscreen_bitmap.h"

#include <algorithm>

namespace {

// The part of the destination rectangle that lies inside both the
// destination bitmap and the scaled image.
Rect clip_scaled_rect(const COffscreenBitmap& dest, int left, int top, int right, int bottom,
                      int scaledWidth, int scaledHeight, int offsetX, int offsetY)
{
    // Destination x shows column x + offsetX of the scaled image, so the image covers [-offsetX,
    // scaledWidth - offsetX); with offsetX 10 and scaledWidth 100 that is x from -10 to 90, cut
    // further to the bitmap's bounds.
    Rect r{left, top, right, bottom};
    r = rect_intersect(r, Rect{0, 0, dest.Width(), dest.Height()});
    return rect_intersect(r,
                          Rect{-offsetX, -offsetY, scaledWidth - offsetX, scaledHeight - offsetY});
}

// Walks the source columns of one destination row: calls put(x, source pixel)
// for each destination x of [left, right).
template <class Put>
void walk_row(int left, int right, int offsetX, int sourceWidth, int scaledWidth,
              const uint8_t* sourceRow, Put put)
{
    // The first source column is floor((left + offsetX) * sourceWidth / scaledWidth), with the
    // remainder kept in acc; 64 bits keep the product from overflowing. With sourceWidth 3,
    // scaledWidth 4 and a start of 0, the loop yields columns 0, 0, 1, 2.
    int64_t start = int64_t(left + offsetX) * sourceWidth;
    int sx = int(start / scaledWidth);
    int64_t acc = start % scaledWidth;
    for (int x = left; x < right; ++x) {
        put(x, sourceRow + 3 * sx);
        acc += sourceWidth;
        // A loop, not a test: when shrinking (sourceWidth > scaledWidth) one destination step can
        // pass several source columns.
        while (acc >= scaledWidth) {
            acc -= scaledWidth;
            ++sx;
        }
    }
}

// Shared frame of both copies: checks, clipping and the row walk.
template <class RowFn>
int scaled_copy(COffscreenBitmap& dest, const COffscreenBitmap& source, int destBits, int left,
                int top, int right, int bottom, int scaledWidth, int scaledHeight, int offsetX,
                int offsetY, RowFn rowFn)
{
    // 0 for missing bits, a wrong depth or a non-positive scaled size (which would also divide by
    // zero); an empty clip still succeeds with 1.
    if (!dest.bits || !source.bits || dest.BitCount() != destBits || source.BitCount() != 24 ||
        scaledWidth <= 0 || scaledHeight <= 0)
        return 0;
    Rect r = clip_scaled_rect(dest, left, top, right, bottom, scaledWidth, scaledHeight, offsetX,
                              offsetY);
    if (rect_is_empty(r))
        return 1;
    int sourceWidth = source.Width();
    int sourceHeight = source.Height();
    // Rows use the same remainder walk as columns: sy starts at floor((top + offsetY) *
    // sourceHeight / scaledHeight).
    int64_t start = int64_t(r.top + offsetY) * sourceHeight;
    int sy = int(start / scaledHeight);
    int64_t acc = start % scaledHeight;
    for (int y = r.top; y < r.bottom; ++y) {
        // The row callback gets y as well, for the dithered copy's pattern row.
        rowFn(dest.Row(y), source.Row(sy), y, r.left, r.right, sourceWidth);
        acc += sourceHeight;
        while (acc >= scaledHeight) {
            acc -= scaledHeight;
            ++sy;
        }
    }
    return 1;
}

} // namespace

// A plain copy of the three bytes of the nearest lower source pixel.
int COffscreenBitmap::ScaleRect24(const COffscreenBitmap& source, int left, int top, int right,
                                  int bottom, int scaledWidth, int scaledHeight, int offsetX,
                                  int offsetY)
{
    return scaled_copy(
        *this, source, 24, left, top, right, bottom, scaledWidth, scaledHeight, offsetX, offsetY,
        [&](uint8_t* destRow, const uint8_t* sourceRow, int, int l, int r, int sourceWidth) {
            walk_row(l, r, offsetX, sourceWidth, scaledWidth, sourceRow,
                     [&](int x, const uint8_t* p) {
                         uint8_t* q = destRow + 3 * x;
                         q[0] = p[0];
                         q[1] = p[1];
                         q[2] = p[2];
                     });
        });
}

int COffscreenBitmap::ScaleRectDither8(const COffscreenBitmap& source, int left, int top, int right,
                                       int bottom, int scaledWidth, int scaledHeight, int offsetX,
                                       int offsetY, const uint8_t* cubeMap)
{
    // A null cube map fails before any other check.
    if (!cubeMap)
        return 0;
    return scaled_copy(
        *this, source, 8, left, top, right, bottom, scaledWidth, scaledHeight, offsetX, offsetY,
        [&](uint8_t* destRow, const uint8_t* sourceRow, int y, int l, int r, int sourceWidth) {
            // The 8x8 dither cell is indexed by image coordinates (y + offsetY, x + offsetX), so
            // the pattern stays with the picture when the offset changes.
            const uint8_t* dither = kDitherMatrix[(y + offsetY) & 7];
            walk_row(l, r, offsetX, sourceWidth, scaledWidth, sourceRow,
                     [&](int x, const uint8_t* p) {
                         int d = dither[(x + offsetX) & 7];
                         // The pixel's three bytes go to the cube index in reverse order, together
                         // with the dither value.
                         destRow[x] = cubeMap[dither_cube_index(p[2], p[1], p[0], d)];
                     });
        });
}
