/*
 * Times motion-blur images and fields in sub-frames, sums and averages 24-bit images, and copies
 * field rows. Rows are stored bottom-up and addressed from the top through top_row.
 */
#include "render/driver/frame_passes.h"

#include "display/offscreen_bitmap.h"

#include <algorithm>
#include <cstring>

int sub_frame_of(int imageIndex, int imageCount, double blurLength, bool secondField)
{
    const int n = imageCount + 1;
    int s = 0;
    // With 3 extra images (n = 4) and blurLength 1, the first field's sub-frames are 0, 64, 128,
    // 192. The clamp caps longer blurs: blurLength 2 puts index 3 at 384, which is kept as 255.
    if (!secondField)
        s = imageCount == 0 ? 0 : int(imageIndex * blurLength / n * 256.0 + 0.5);
    else
        s = imageCount == 0 ? 128 : int((imageIndex - n / 2) * blurLength / n * 256.0 + 0.5) + 128;
    return std::clamp(s, 0, 255);
}

int images_in_pass(int imageCount, bool fields, bool firstField)
{
    const int n = imageCount + 1;
    // Integer half: 5 images give 2 on the first field.
    return fields && firstField ? n / 2 : n;
}

namespace {

uint8_t* top_row(const COffscreenBitmap& image, int y)
{
    return image.bits + std::ptrdiff_t(image.Height() - 1 - y) * image.RowBytes();
}

} // namespace

void accumulate_image(const COffscreenBitmap& image, uint32_t* sums)
{
    // Sums are packed width × 3 per row, without the padding that RowBytes includes.
    const int rowBytes = image.Width() * 3;
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* row = top_row(image, y);
        uint32_t* sum = sums + std::ptrdiff_t(y) * rowBytes;
        for (int i = 0; i < rowBytes; ++i)
            sum[i] += row[i];
    }
}

void average_image(COffscreenBitmap& image, uint32_t* sums, int count)
{
    if (count <= 0)
        return;
    const int rowBytes = image.Width() * 3;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = top_row(image, y);
        uint32_t* sum = sums + std::ptrdiff_t(y) * rowBytes;
        for (int i = 0; i < rowBytes; ++i) {
            row[i] = uint8_t(std::min<uint32_t>(sum[i] / uint32_t(count), 255));
            // Clearing here readies the sums for the next accumulation.
            sum[i] = 0;
        }
    }
}

int first_field_row(bool reverseOrder)
{
    return reverseOrder ? 1 : 0;
}

void copy_field_rows(COffscreenBitmap& image, uint8_t* buffer, int firstRow, bool back)
{
    const int rowBytes = image.RowBytes();
    int slot = 0;
    // Slots use the full padded RowBytes. A height of 5 gives 3 slots from row 0 and 2 from row 1.
    for (int y = firstRow; y < image.Height(); y += 2, ++slot) {
        uint8_t* row = top_row(image, y);
        uint8_t* field = buffer + std::ptrdiff_t(slot) * rowBytes;
        if (back)
            std::memcpy(row, field, rowBytes);
        else
            std::memcpy(field, row, rowBytes);
    }
}
