/*
 * Manages an off-screen image: the header lives in dib and the pixels in a calloc block that
 * bitmap and bits both point at. Create and CreateFromHeader drop any old store, build a header,
 * then allocate through CreateStore. ownsStore decides whether the destructor frees the store or
 * only forgets it. Row translates a top-based row number for bottom-up images, and both rectangle
 * copies go through it. Blits hand the whole bitmap to the display layer.
 */
#include "display/offscreen_bitmap.h"

#include "display/display_layer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Stores larger than this are refused rather than attempted.
constexpr int64_t kMaxStoreBytes = int64_t(1) << 31;

bool valid_depth(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

// True when the rectangle lies inside a width x height image.
bool inside(const Rect& r, int32_t width, int32_t height)
{
    // Right and bottom are exclusive, so a rectangle may end exactly at width or height.
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

} // namespace

COffscreenBitmap::~COffscreenBitmap()
{
    // A store the object does not own is only forgotten, never freed.
    if (ownsStore) {
        Release();
    } else {
        bits = nullptr;
        bitmap = nullptr;
    }
}

void COffscreenBitmap::DropStore()
{
    // The header is kept; ownsStore goes back to 1 for the next store.
    if (ownsStore && bitmap)
        std::free(bitmap);
    bitmap = nullptr;
    bits = nullptr;
    ownsStore = 1;
}

int COffscreenBitmap::Create(int32_t width, int32_t height, int bitCount)
{
    DropStore();
    if (!dib.Create(width, height, bitCount))
        return 0;
    return CreateStore(1);
}

int COffscreenBitmap::CreateFromHeader(const BitmapInfo* info)
{
    DropStore();
    if (!dib.CreateFrom(info, 1))
        return 0;
    return CreateStore(1);
}

int COffscreenBitmap::CreateStore(int freeHeaderOnFailure)
{
    const BitmapInfo* h = dib.header;
    // The store is refused for an empty or non-positive size, an unsupported depth, or an image
    // over 2^31 bytes.
    bool ok = h && h->bmiHeader.biWidth > 0 && dib.Height() > 0 &&
              valid_depth(h->bmiHeader.biBitCount) && dib.RowBytes() > 0 &&
              dib.ImageSize() <= kMaxStoreBytes;
    if (ok) {
        // calloc zero-fills the pixels, so a new image starts with every pixel at zero.
        bitmap = std::calloc(1, size_t(dib.ImageSize()));
        bits = static_cast<uint8_t*>(bitmap);
    }
    // Both a failed check and a failed allocation leave bits null.
    if (!bits) {
        if (freeHeaderOnFailure)
            dib.Free();
        return 0;
    }
    ownsStore = 1;
    return 1;
}

int COffscreenBitmap::Release()
{
    if (bitmap)
        std::free(bitmap);
    bitmap = nullptr;
    bits = nullptr;
    dib.Free();
    return 1;
}

int COffscreenBitmap::SetColors(int first, int count, const RgbQuad* colors)
{
    if (!dib.header || !colors)
        return 0;
    int entries = dib_color_count(dib.BitCount());
    // first must index the colour table; count is clipped to the entries that remain. With 256
    // entries, first 250 and count 10 copy 6.
    if (first < 0 || first >= entries || count <= 0)
        return 0;
    count = std::min(count, entries - first);
    std::memcpy(dib_colors(dib.header) + first, colors, 4 * size_t(count));
    return count;
}

int COffscreenBitmap::GetColors(int first, int count, RgbQuad* out) const
{
    if (!dib.header || !out)
        return 0;
    int entries = dib_color_count(dib.BitCount());
    if (first < 0 || first >= entries || count <= 0)
        return 0;
    count = std::min(count, entries - first);
    std::memcpy(out, dib_colors(dib.header) + first, 4 * size_t(count));
    return count;
}

int COffscreenBitmap::Blit(CDisplayDevice& dest, int x, int y, int width, int height, int sourceX,
                           int sourceY) const
{
    return display_bitblt(dest, x, y, width, height, *this, sourceX, sourceY);
}

int COffscreenBitmap::StretchBlit(CDisplayDevice& dest, int x, int y, int width, int height,
                                  int sourceX, int sourceY, int sourceWidth, int sourceHeight) const
{
    return display_stretchblt(dest, x, y, width, height, *this, sourceX, sourceY, sourceWidth,
                              sourceHeight);
}

uint8_t* COffscreenBitmap::Row(int y) const
{
    int64_t stride = RowBytes();
    // In a bottom-up image, row 0 is stored last: with Height 100, y 0 maps to stored row 99.
    int64_t row = dib.IsTopDown() ? y : int64_t(Height()) - 1 - y;
    return bits + row * stride;
}

int COffscreenBitmap::MoveRect(int sourceLeft, int sourceTop, const Rect& destination)
{
    if (rect_is_empty(destination))
        return 1;
    int w = destination.right - destination.left;
    int h = destination.bottom - destination.top;
    Rect source{sourceLeft, sourceTop, sourceLeft + w, sourceTop + h};
    if (!bits || !inside(source, Width(), Height()) || !inside(destination, Width(), Height()))
        return 0;
    // Bytes per pixel are rounded up: 24-bit gives 3 and 1-bit gives 1.
    size_t bytes = size_t(w) * size_t((BitCount() + 7) / 8);
    size_t offsetSource = size_t(sourceLeft) * ((BitCount() + 7) / 8);
    size_t offsetDest = size_t(destination.left) * ((BitCount() + 7) / 8);
    // Rows are copied in the order that never overwrites a row still to be
    // read; within a row memmove copes with an overlap on the same rows.
    bool upwards = destination.top > sourceTop;
    for (int i = 0; i < h; ++i) {
        int r = upwards ? h - 1 - i : i;
        std::memmove(Row(destination.top + r) + offsetDest, Row(sourceTop + r) + offsetSource,
                     bytes);
    }
    return 1;
}

int COffscreenBitmap::CopyRectFrom(const COffscreenBitmap& source, int sourceX, int sourceY,
                                   const Rect& destination)
{
    if (rect_is_empty(destination))
        return 1;
    int w = destination.right - destination.left;
    int h = destination.bottom - destination.top;
    Rect from{sourceX, sourceY, sourceX + w, sourceY + h};
    int pixelBytes = (BitCount() + 7) / 8;
    // Both images must use the same whole bytes per pixel, and both rectangles must fit their
    // images.
    if (!bits || !source.bits || (source.BitCount() + 7) / 8 != pixelBytes ||
        !inside(from, source.Width(), source.Height()) || !inside(destination, Width(), Height()))
        return 0;
    for (int r = 0; r < h; ++r)
        std::memcpy(Row(destination.top + r) + size_t(destination.left) * pixelBytes,
                    source.Row(sourceY + r) + size_t(sourceX) * pixelBytes, size_t(w) * pixelBytes);
    return 1;
}
