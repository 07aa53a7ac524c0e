// The frame target that keeps the frame: a 24-bit bottom-up image (and, when
// asked, a mask image of the pixels' transparency) that the renderer's
// pixels are written into from the top row down, blended over a painted
// background by their transparency. Each finished row is shown through the
// status sink.
#pragma once

#include "display/offscreen_bitmap.h"
#include "render/output/frame_target.h"

#include <cstdint>

class CRenderStatusSink;

class CImageTarget : public CFrameTarget {
public:
    CImageTarget() = default;
    ~CImageTarget() override;

    // Creates the image (and the mask when keepMask) of width x height;
    // 0 when either fails, with nothing kept.
    int Open() override;
    void Close() override;
    void Rewind() override;
    int PutPixel() override;
    int PutPackedPixel(uint32_t value) override;
    int EndFrame(int fill) override;

    // Row y of the image counted from the top; null without an image.
    uint8_t* ImageRow(int y) const;

    uint8_t* imageTop = nullptr; // first row from the top (the last in memory)
    uint8_t* maskTop = nullptr;
    CRenderStatusSink* status = nullptr;
    int32_t keepMask = 0;
    COffscreenBitmap image;
    COffscreenBitmap mask;
    int32_t pixelsInRow = 0;
    int32_t rowsDone = 0;
    uint8_t* write = nullptr;
    uint8_t* maskWrite = nullptr;

private:
    // Moves the write pointers down a row and shows the finished row.
    void EndRow();
};

// A value on the byte scale as a byte: truncated, kept within 0..255, NaN
// 0. The truncation below 255 is the integer conversion's; below 1 (and
// NaN) the byte is 0 whatever the fraction.
inline uint8_t scaled_byte(double scaled)
{
    if (!(scaled >= 1.0))
        return 0;
    return scaled >= 255.0 ? 255 : static_cast<uint8_t>(static_cast<int>(scaled));
}

// A colour 0..1 as a byte: truncate(c x 256) kept within 0..255.
inline uint8_t color_byte(double value)
{
    return scaled_byte(value * 256.0);
}
