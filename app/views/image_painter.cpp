/*
 * Paints a scaled, scrolled view of a 24-bit source through a cache bitmap. Paint works out the
 * wanted scaled rectangle and makes or keeps a cache of that size and depth. At the same zoom it
 * moves or copies whatever part of the old cache is still valid, rescales only the strips around
 * it, then blits the cache. PaintRect refreshes a changed region of the cache. Reset drops the
 * cache and its bookkeeping, so the next Paint rescales everything.
 */
#include "app/views/image_painter.h"

#include "display/display_layer.h"

#include <algorithm>
#include <new>

void CImagePainter::Reset()
{
    cache.reset();
    cacheWidth = cacheHeight = 0;
    cacheScaledWidth = cacheScaledHeight = 0;
    cacheRect = Rect{};
}

std::unique_ptr<COffscreenBitmap> CImagePainter::MakeCache(int w, int h, bool palette) const
{
    // With nothrow, a failed allocation yields null instead of throwing; Paint treats null as no
    // cache.
    std::unique_ptr<COffscreenBitmap> bmp(new (std::nothrow) COffscreenBitmap);
    // The height is passed negated, the DIB form for rows stored top to bottom.
    if (!bmp || !bmp->Create(w, -h, palette ? 8 : 24))
        return nullptr;
    if (palette)
        bmp->SetColors(0, 256, paletteColors);
    return bmp;
}

// Rescales a rectangle of the scaled image (inside cacheRect) into the cache.
void CImagePainter::Rescale(const Rect& scaledRect)
{
    if (rect_is_empty(scaledRect))
        return;
    // Scaled coordinates become cache coordinates, because the cache holds only cacheRect.
    Rect r = rect_offset(scaledRect, -cacheRect.left, -cacheRect.top);
    // An 8-bit cache is filled by dithering through the cube map; a 24-bit cache by plain scaling.
    if (cache->BitCount() == 8)
        cache->ScaleRectDither8(*source, r.left, r.top, r.right, r.bottom, cacheScaledWidth,
                                cacheScaledHeight, cacheRect.left, cacheRect.top, cubeMap);
    else
        cache->ScaleRect24(*source, r.left, r.top, r.right, r.bottom, cacheScaledWidth,
                           cacheScaledHeight, cacheRect.left, cacheRect.top);
}

void CImagePainter::Paint(CDisplayDevice& device)
{
    // Without source pixels, or at an empty zoom, nothing is drawn and the cache is left as it is.
    if (!source || !source->bits || scaledWidth <= 0 || scaledHeight <= 0)
        return;
    bool palette = device.IsPaletteBased();
    // Dithering for a palette device needs both the palette and the cube map.
    if (palette && (!paletteColors || !cubeMap))
        return;
    // At 1:1 on a true-colour device, the source is blitted directly and the cache is freed, since
    // no scaling is needed.
    if (!palette && scaledWidth == source->Width() && scaledHeight == source->Height()) {
        Reset();
        source->Blit(device, -scrollX, -scrollY, source->Width(), source->Height(), 0, 0);
        return;
    }

    Rect wanted;
    int originX, originY;
    // When both sides shrink, or stay at 1:1 on a palette device, the whole scaled image fits in a
    // cache no larger than the source. It is cached whole, scrolling only shifts the blit origin,
    // and a scroll below 0 is clamped.
    if (source->Width() >= scaledWidth && source->Height() >= scaledHeight) {
        wanted = Rect{0, 0, scaledWidth, scaledHeight};
        originX = std::max(scrollX, 0);
        originY = std::max(scrollY, 0);
    } else {
        // When either side enlarges, only the part under the client area is cached. Example:
        // scroll (100,50), a 300x200 client and a 1000x800 zoom cache (100,50)-(400,250).
        wanted =
            rect_intersect(Rect{scrollX, scrollY, scrollX + clientWidth, scrollY + clientHeight},
                           Rect{0, 0, scaledWidth, scaledHeight});
        originX = scrollX;
        originY = scrollY;
        // A view scrolled wholly past the image has nothing to paint, so the cache is dropped.
        if (rect_is_empty(wanted)) {
            Reset();
            return;
        }
    }
    int w = wanted.right - wanted.left;
    int h = wanted.bottom - wanted.top;
    int depth = palette ? 8 : 24;

    std::unique_ptr<COffscreenBitmap> old;
    bool made = false;
    // A new cache is made when the size or depth changes. The old one is set aside only if its
    // depth matches, so its pixels can be copied.
    if (!cache || cacheWidth != w || cacheHeight != h || cache->BitCount() != depth) {
        std::unique_ptr<COffscreenBitmap> fresh = MakeCache(w, h, palette);
        // If the allocation fails while an old cache is held, the old cache is freed and the
        // allocation tried once more. Its pixels are then lost and the whole wanted rectangle is
        // rescaled.
        if (!fresh && cache) {
            Reset();
            fresh = MakeCache(w, h, palette);
        }
        // If there is still no memory, this paint is skipped.
        if (!fresh)
            return;
        if (cache && cache->BitCount() == depth)
            old = std::move(cache);
        cache = std::move(fresh);
        cacheWidth = w;
        cacheHeight = h;
        made = true;
    }

    bool sameZoom = cacheScaledWidth == scaledWidth && cacheScaledHeight == scaledHeight;
    // Old pixels are reused only at the same zoom, and only if they still exist: either the cache
    // was kept, or the replaced one was set aside.
    Rect valid = sameZoom && (!made || old) ? rect_intersect(cacheRect, wanted) : Rect{};
    // Same cache, same zoom and same rectangle need only a plain blit.
    if (!made && sameZoom && rect_equal(cacheRect, wanted)) {
        cache->Blit(device, wanted.left - originX, wanted.top - originY, w, h, 0, 0);
        return;
    }

    // The previous rectangle tells where the reused pixels sat in the old cache.
    Rect previous = cacheRect;
    cacheRect = wanted;
    cacheScaledWidth = scaledWidth;
    cacheScaledHeight = scaledHeight;
    if (rect_is_empty(valid)) {
        Rescale(wanted);
    } else {
        // Example: previous (0,0)-(300,200) and wanted (20,0)-(320,200) give valid
        // (20,0)-(300,200). Those pixels are taken from offset (20,0) of the old cache into
        // (0,0)-(280,200), and only the strip (300,0)-(320,200) is rescaled.
        Rect to = rect_offset(valid, -wanted.left, -wanted.top);
        if (made)
            cache->CopyRectFrom(*old, valid.left - previous.left, valid.top - previous.top, to);
        else
            cache->MoveRect(valid.left - previous.left, valid.top - previous.top, to);
        old.reset();
        // The strips around the valid part: above, below, left, right.
        Rescale(Rect{wanted.left, wanted.top, wanted.right, valid.top});
        Rescale(Rect{wanted.left, valid.bottom, wanted.right, wanted.bottom});
        // The top and bottom strips span the full width, and the side strips only the valid rows,
        // so no pixel is rescaled twice. Rescale skips strips that are empty.
        Rescale(Rect{wanted.left, valid.top, valid.left, valid.bottom});
        Rescale(Rect{valid.right, valid.top, wanted.right, valid.bottom});
    }
    cache->Blit(device, wanted.left - originX, wanted.top - originY, w, h, 0, 0);
}

void CImagePainter::PaintRect(const Rect& rect, int scaledW, int scaledH)
{
    // Without a cache there is nothing to refresh; the next Paint scales anew.
    if (!cache)
        return;
    // A change reported for another zoom leaves the cache stale, so it is dropped and Paint
    // rebuilds it.
    if (scaledW != cacheScaledWidth || scaledH != cacheScaledHeight) {
        Reset();
        return;
    }
    if (!source || !source->bits)
        return;
    // Only the part of the change inside cacheRect, clipped to the cache bitmap, is rescaled. The
    // rest is scaled when it is scrolled into view.
    Rect r = rect_intersect(rect, cacheRect);
    Rect inCache = rect_intersect(rect_offset(r, -cacheRect.left, -cacheRect.top),
                                  Rect{0, 0, cache->Width(), cache->Height()});
    Rescale(rect_offset(inCache, cacheRect.left, cacheRect.top));
}
