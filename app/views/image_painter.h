// Paints a 24-bit image into a window at any zoom, scrolled, with as little
// rescaling as possible: a cache bitmap holds the scaled image (or, when
// enlarging, the visible part of it), so repaints only blit and scrolling
// rescales only the strips it newly exposes.
#pragma once

#include "display/offscreen_bitmap.h"

#include <memory>

class CDisplayDevice;

class CImagePainter {
public:
    CImagePainter() = default;

    // Deletes the cache.
    void Reset();
    // Paints the wanted part of the scaled image onto the device.
    void Paint(CDisplayDevice& device);
    // The source changed inside rect (scaled pixels, for this scaled size):
    // that part of the cache is rescaled; a cache of another zoom is deleted.
    void PaintRect(const Rect& rect, int scaledW, int scaledH);

    const COffscreenBitmap* source = nullptr; // 24 bits per pixel, not owned
    int32_t scaledWidth = 0;
    int32_t scaledHeight = 0;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    std::unique_ptr<COffscreenBitmap> cache;
    int32_t cacheWidth = 0;
    int32_t cacheHeight = 0;
    int32_t cacheScaledWidth = 0;
    int32_t cacheScaledHeight = 0;
    Rect cacheRect;

    // For an 8-bit cache on a palette device: the application's 256 palette
    // colours and its map from cube index to palette index. Not owned.
    const RgbQuad* paletteColors = nullptr;
    const uint8_t* cubeMap = nullptr;

private:
    std::unique_ptr<COffscreenBitmap> MakeCache(int w, int h, bool palette) const;
    void Rescale(const Rect& scaledRect);
};
