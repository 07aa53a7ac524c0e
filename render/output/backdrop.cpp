/*
 * Loads a backdrop picture and writes it over the image target's 24-bit rows. It copies the
 * picture as it is when the sizes match and otherwise scales it with scale_rows.
 */
#include "display/offscreen_bitmap.h"
#include "render/output/background.h"
#include "render/output/image_target.h"
#include "render/pictures/render_picture.h"

#include <cstring>

namespace {

// Nearest-neighbour scaling with integer error accumulators, in the memory
// order of both images (both bottom-up).
void scale_rows(const COffscreenBitmap& source, CImageTarget* target)
{
    const int32_t sw = source.Width();
    const int32_t sh = source.Height();
    const int32_t tw = target->width;
    const int32_t th = target->height;
    const uint8_t* in = source.bits;
    int64_t row_error = 0;
    // The output rows are filled in memory order; the input pointer advances by whole source rows
    // as row_error passes multiples of th.
    for (int32_t y = 0; y < th; ++y) {
        uint8_t* out = target->image.bits + std::ptrdiff_t(y) * target->image.RowBytes();
        // At equal widths each row is copied whole, so only the rows are scaled.
        if (sw == tw) {
            std::memcpy(out, in, size_t(tw) * 3);
        } else {
            const uint8_t* pixel = in;
            int64_t column_error = 0;
            for (int32_t x = 0; x < tw; ++x) {
                std::memcpy(out + 3 * std::ptrdiff_t(x), pixel, 3);
                // Each output pixel moves sw/tw source pixels, with the remainder carried. With
                // sw=4 and tw=8, the source advances one pixel every two outputs; with sh=2 and
                // th=4, each source row is used twice.
                column_error += sw;
                pixel += 3 * (column_error / tw);
                column_error %= tw;
            }
        }
        row_error += sh;
        in += (row_error / th) * source.RowBytes();
        row_error %= th;
    }
}

} // namespace

int paint_backdrop(void* messageWindow, CImageTarget* target, const char* fileName, int frame)
{
    if (!target || !target->image.bits)
        return 0;
    COffscreenBitmap picture;
    if (!load_render_picture(&picture, fileName, frame, messageWindow, 1))
        return 0;
    // Empty or top-down pictures are refused, because scaling walks both images bottom-up.
    if (picture.Width() <= 0 || picture.Height() <= 0 || picture.dib.IsTopDown())
        return 0;
    // At equal size the whole block, target row size times height, is copied in one go.
    if (picture.Width() == target->width && picture.Height() == target->height)
        std::memcpy(target->image.bits, picture.bits,
                    size_t(target->image.RowBytes()) * size_t(target->height));
    else
        scale_rows(picture, target);
    return 1;
}
