// An image buffer: a packed bitmap header with its pixel store. The store is
// plain memory owned by the bitmap (or, with ownsStore cleared, a view of a
// store owned elsewhere); devices take its pixels through the display layer.
#pragma once

#include "display/packed_dib.h"
#include "display/rect_ops.h"

#include <cstdint>

class CDisplayDevice;

class COffscreenBitmap {
public:
    COffscreenBitmap() = default;
    virtual ~COffscreenBitmap();
    COffscreenBitmap(const COffscreenBitmap&) = delete;
    COffscreenBitmap& operator=(const COffscreenBitmap&) = delete;

    // Header and store for an image of this size and depth (negative height:
    // top-down rows), in place of any image held before; 1, or 0 and empty
    // when memory or the size fails.
    int Create(int32_t width, int32_t height, int bitCount);
    // Header copied from another (with its colours) and a new store.
    int CreateFromHeader(const BitmapInfo* info);
    // A zeroed store for the current header; 1 when bits exist. On failure
    // the header is freed too when asked.
    int CreateStore(int freeHeaderOnFailure);
    // Frees the store and the header; returns 1.
    int Release();

    // Colour-table access; SetColors returns the count set (0 when first is
    // past the table), a count running past the end is cut.
    int SetColors(int first, int count, const RgbQuad* colors);
    int GetColors(int first, int count, RgbQuad* out) const;

    // Copies to a device: 1:1 or scaled. Source coordinates count from the
    // top row whatever the row order.
    int Blit(CDisplayDevice& dest, int x, int y, int width, int height, int sourceX,
             int sourceY) const;
    int StretchBlit(CDisplayDevice& dest, int x, int y, int width, int height, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight) const;

    // Moves the destination-sized block at (sourceLeft, sourceTop) inside this
    // bitmap to the destination rectangle; overlapping blocks come out as if
    // copied through a spare image. 0 when a rectangle leaves the bitmap.
    int MoveRect(int sourceLeft, int sourceTop, const Rect& destination);
    // Copies the destination-sized block at (sourceX, sourceY) of another
    // bitmap of the same depth into the destination rectangle.
    int CopyRectFrom(const COffscreenBitmap& source, int sourceX, int sourceY,
                     const Rect& destination);

    // Scaled copies of a whole 24-bit source scaled to scaledWidth x
    // scaledHeight, of which this bitmap's rectangle (left..right, top..bottom)
    // shows the part at (offsetX, offsetY) in the scaled image.
    int ScaleRect24(const COffscreenBitmap& source, int left, int top, int right, int bottom,
                    int scaledWidth, int scaledHeight, int offsetX, int offsetY);
    // The same into an 8-bit bitmap, dithered onto the colour cube and mapped
    // through cubeMap (216 palette indices).
    int ScaleRectDither8(const COffscreenBitmap& source, int left, int top, int right, int bottom,
                         int scaledWidth, int scaledHeight, int offsetX, int offsetY,
                         const uint8_t* cubeMap);

    int32_t Width() const { return dib.Width(); }
    int32_t Height() const { return dib.Height(); }
    int32_t RowBytes() const { return dib.RowBytes(); }
    int BitCount() const { return dib.BitCount(); }
    // Row y counted from the top, whatever the row order of the store.
    uint8_t* Row(int y) const;

    int32_t ownsStore = 1;
    uint8_t* bits = nullptr;
    CPackedDib dib;
    void* bitmap = nullptr; // the store block this bitmap allocated, or null

private:
    // Frees the store this bitmap allocated, or lets go of a borrowed one.
    void DropStore();
};
