// Backdrop images drawn into a pane buffer: scaled to the nearest lower pixel
// and dithered onto the colour cube, as indices 1..216 so that 0 still means
// "no backdrop here".
#include "display/display_buffer.h"
#include "display/dither.h"

#include <cassert>
#include <cstdlib>

int CDisplayBuffer::DrawImageDithered(int destX, int destY, int destWidth, int destHeight,
                                      int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                      const uint8_t* sourceBits, const BitmapInfo* sourceInfo,
                                      const Rect* clip)
{
    if (!pixels || !sourceBits || !sourceInfo)
        return 0;
    const BitmapInfoHeader& sh = sourceInfo->bmiHeader;
    int depth = sh.biBitCount;
    // A negative height marks a top-down image; its magnitude is the row count.
    int64_t imageHeight = sh.biHeight < 0 ? -int64_t(sh.biHeight) : sh.biHeight;
    // Sums are taken in 64 bits so that a large offset plus a width cannot wrap past the bounds
    // check.
    if ((depth != 8 && depth != 24) || sourceWidth <= 0 || sourceHeight <= 0 || sourceX < 0 ||
        sourceY < 0 || int64_t(sourceX) + sourceWidth > sh.biWidth ||
        int64_t(sourceY) + sourceHeight > imageHeight)
        return 0;

    bool mirrorX = destWidth < 0;
    bool mirrorY = destHeight < 0;
    int areaWidth = std::abs(destWidth);
    int areaHeight = std::abs(destHeight);
    // The area is the destination rectangle with sign removed; for example, destX 10 and destWidth
    // -4 cover columns 6 to 9.
    Rect area{mirrorX ? destX + destWidth : destX, mirrorY ? destY + destHeight : destY, 0, 0};
    area.right = area.left + areaWidth;
    area.bottom = area.top + areaHeight;
    Rect limit{0, 0, width, height};
    if (clip)
        limit = rect_intersect(limit, *clip);
    Rect drawn = rect_intersect(area, limit);
    // Nothing visible still counts as success.
    if (rect_is_empty(drawn))
        return 1;

    int64_t stride = dib_row_bytes(sh.biWidth, depth);
    bool topDown = sh.biHeight < 0;
    const RgbQuad* colors = dib_colors(sourceInfo);
    // Area columns whose destination lies in the drawn part, walked forward.
    int c0 = mirrorX ? area.right - drawn.right : drawn.left - area.left;
    int c1 = mirrorX ? area.right - drawn.left : drawn.right - area.left;
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        int r = y - area.top;
        int sr = mirrorY ? areaHeight - 1 - r : r;
        // Nearest-lower sampling: with source height 10 and area height 4, rows 0 to 3 read source
        // rows 0, 2, 5 and 7.
        int64_t row = sourceY + int64_t(sr) * sourceHeight / areaHeight;
        // A bottom-up image stores its last row first in memory.
        int64_t memoryRow = topDown ? row : imageHeight - 1 - row;
        const uint8_t* src = sourceBits + memoryRow * stride;
        uint8_t* dst = pixels + size_t(y) * Stride();
        // Both dither coordinates are measured from the area's corner, so the pattern stays fixed
        // to the image as it is clipped.
        const uint8_t* dither = kDitherMatrix[r & 7];
        // The start column is found by one division; then acc steps by sourceWidth per column,
        // giving sourceX + c * sourceWidth / areaWidth without a division per pixel.
        int64_t start = int64_t(c0) * sourceWidth;
        int sc = sourceX + int(start / areaWidth);
        int64_t acc = start % areaWidth;
        for (int c = c0; c < c1; ++c) {
            int x = mirrorX ? area.right - 1 - c : area.left + c;
            assert(Inside(x, y));
            int red, green, blue;
            if (depth == 8) {
                const RgbQuad& q = colors[src[sc]];
                red = q.red;
                green = q.green;
                blue = q.blue;
            } else {
                const uint8_t* p = src + 3 * sc;
                // 24-bit pixels are stored as blue, green, red.
                blue = p[0];
                green = p[1];
                red = p[2];
            }
            dst[x] = uint8_t(1 + dither_cube_index(red, green, blue, dither[(x - area.left) & 7]));
            acc += sourceWidth;
            while (acc >= areaWidth) {
                acc -= areaWidth;
                ++sc;
            }
        }
    }
    return 1;
}
