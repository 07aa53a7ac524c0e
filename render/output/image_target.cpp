/*
 * Keeps the rendered frame in a bottom-up 24-bit bitmap. Open creates the image, and the mask when
 * asked, then rewinds. Rewind points the write pointer at the top row, which is the last row in
 * memory. Each PutPixel or PutPackedPixel fills the next pixel, and after width pixels EndRow
 * steps one memory row lower and reports the finished row. EndFrame with fill pads the rest of the
 * frame with cleared pixels.
 */
#include "render/output/image_target.h"

#include "render/output/status_sink.h"

CImageTarget::~CImageTarget()
{
    // Releases both bitmaps and clears the write pointers and counters.
    CImageTarget::Close();
}

int CImageTarget::Open()
{
    // A mask is created only when keepMask is set; on failure Close releases whichever bitmap was
    // created, so nothing partial is kept.
    if (!image.Create(width, height, 24) || (keepMask && !mask.Create(width, height, 24))) {
        Close();
        return 0;
    }
    Rewind();
    return 1;
}

void CImageTarget::Close()
{
    image.Release();
    mask.Release();
    imageTop = maskTop = write = maskWrite = nullptr;
    pixelsInRow = rowsDone = 0;
}

uint8_t* CImageTarget::ImageRow(int y) const
{
    if (!image.bits || y < 0 || y >= height)
        return nullptr;
    // Rows from the top map to memory rows from the end: with height 480, y = 0 is memory row 479.
    return image.bits + std::ptrdiff_t(height - 1 - y) * image.RowBytes();
}

void CImageTarget::Rewind()
{
    CFrameTarget::Rewind();
    pixelsInRow = 0;
    rowsDone = 0;
    imageTop = ImageRow(0);
    // Without a mask maskTop stays null, so maskWrite is null and PutPixel skips the mask bytes.
    maskTop = mask.bits ? mask.bits + std::ptrdiff_t(height - 1) * mask.RowBytes() : nullptr;
    write = imageTop;
    maskWrite = maskTop;
}

void CImageTarget::EndRow()
{
    pixelsInRow = 0;
    ++rowsDone;
    if (status)
        status->RefreshRect(Rect{0, rowsDone - 1, width, rowsDone});
    // The next row down sits one row lower in memory; past the last row the
    // pointers are dropped so that further pixels are not written.
    if (rowsDone >= height) {
        write = maskWrite = nullptr;
        return;
    }
    write = image.bits + std::ptrdiff_t(height - 1 - rowsDone) * image.RowBytes();
    if (maskWrite)
        maskWrite = mask.bits + std::ptrdiff_t(height - 1 - rowsDone) * mask.RowBytes();
}

int CImageTarget::PutPixel()
{
    if (!write)
        return 1; // a frame longer than the image: the extra pixels are dropped
    uint8_t* pixel = write + 3 * std::ptrdiff_t(pixelsInRow);
    // Memory order is blue, green, red.
    for (int byte = 0; byte < 3; ++byte) {
        const int channel = 2 - byte;
        const double c = color[channel];
        // Without a background the colour is written as is. With one, the old byte is kept in
        // proportion to the transparency: c = 1, t = 0.25 over an old 200 gives 192 + 50 = 242.
        if (!background) {
            pixel[byte] = color_byte(c);
        } else {
            const double t = transparency[channel];
            pixel[byte] = scaled_byte((1.0 - t) * c * 256.0 + pixel[byte] * t);
        }
        if (maskWrite)
            maskWrite[3 * pixelsInRow + byte] = color_byte(transparency[channel]);
    }
    if (++pixelsInRow >= width)
        EndRow();
    return 1;
}

int CImageTarget::PutPackedPixel(uint32_t value)
{
    if (!write)
        return 1;
    uint8_t* pixel = write + 3 * std::ptrdiff_t(pixelsInRow);
    // The packed word holds blue in bits 8..15, green in 16..23 and red in 24..31; its low byte
    // goes to all three mask bytes.
    pixel[0] = uint8_t(value >> 8);
    pixel[1] = uint8_t(value >> 16);
    pixel[2] = uint8_t(value >> 24);
    if (maskWrite) {
        uint8_t* m = maskWrite + 3 * std::ptrdiff_t(pixelsInRow);
        m[0] = m[1] = m[2] = uint8_t(value);
    }
    if (++pixelsInRow >= width)
        EndRow();
    return 1;
}

int CImageTarget::EndFrame(int fill)
{
    frameDone = 1;
    if (!fill || width <= 0)
        return 1;
    // A partial row is completed first, then whole rows are added until rowsDone reaches height;
    // each skipped pixel goes through PutPixel as a cleared black pixel.
    if (pixelsInRow > 0 && !SkipPixels(width - pixelsInRow))
        return 0;
    while (rowsDone < height)
        if (!SkipPixels(width))
            return 0;
    return 1;
}
