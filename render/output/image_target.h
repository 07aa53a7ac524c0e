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

// A colour 0..1 as a byte: truncate(c x 256) kept within 0..255.
uint8_t color_byte(double value);
