/*
 * Copies an 8-bit or 24-bit offscreen picture row by row into a 24-bit one, and creates the target
 * again when its size, depth, orientation or bits do not fit.
 */
#include "editors/common/pane_picture.h"

#include <algorithm>

int pane_picture_24(const COffscreenBitmap& shown, COffscreenBitmap* picture)
{
    const int32_t width = shown.Width();
    const int32_t height = shown.Height();
    const int depth = shown.BitCount();
    if (!shown.bits || width <= 0 || height <= 0 || (depth != 8 && depth != 24))
        return 0;
    if (picture->Width() != width || picture->Height() != height || picture->BitCount() != 24 ||
        picture->dib.IsTopDown() || !picture->bits) {
        if (!picture->Create(width, height, 24))
            return 0;
    }
    // Zeroing the table leaves any entry that GetColors does not fill as black.
    RgbQuad colors[256] = {};
    if (depth == 8)
        shown.GetColors(0, 256, colors);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = shown.Row(y);
        uint8_t* to = picture->Row(y);
        if (depth == 24) {
            // At the same depth the width * 3 colour bytes of each row copy straight; any row
            // padding is not copied.
            std::copy(from, from + width * 3, to);
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            const RgbQuad& c = colors[from[x]];
            // The bytes go out blue, green, red, in that order.
            to[x * 3] = c.blue;
            to[x * 3 + 1] = c.green;
            to[x * 3 + 2] = c.red;
        }
    }
    return 1;
}
