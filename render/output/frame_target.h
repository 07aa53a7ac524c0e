// The sink every renderer writes its pixels into. The renderer fills the
// current pixel record (colour, transparency, depth, spread) and calls
// PutPixel, row by row from the top of the frame; the target stores, blends
// or blurs it. The image target keeps the frame; the depth-of-field target
// stands in front of an image target and passes a blurred frame on.
#pragma once

#include "core/kernel/axis_frame.h"

#include <cstdint>

class CFrameTarget {
public:
    CFrameTarget() = default;
    virtual ~CFrameTarget() = default;
    CFrameTarget(const CFrameTarget&) = delete;
    CFrameTarget& operator=(const CFrameTarget&) = delete;

    // 1 when the target is ready to take frames.
    virtual int Open() { return 1; }
    virtual void Close() {}
    // Makes the target ready for the next frame.
    virtual void Rewind() { frameDone = 0; }
    // n empty pixels (black, opaque, nothing hit); 0 at the first failure.
    virtual int SkipPixels(int n);
    // Takes the current pixel record; 0 when a downstream target failed.
    virtual int PutPixel() { return 1; }
    // Takes a pixel packed in a word (the wire and scanline renderers).
    virtual int PutPackedPixel(uint32_t value)
    {
        (void)value;
        return 1;
    }
    // Sets `spread`, the blur radius of the current pixel.
    virtual void ComputeSpread() { spread = 0.0f; }
    // Ends the frame; `fill` pads a short frame with black.
    virtual int EndFrame(int fill)
    {
        (void)fill;
        frameDone = 1;
        return 1;
    }

    // Clears the pixel record to black, opaque, nothing hit.
    void ClearPixel();

    int32_t width = 0;
    int32_t height = 0;
    AxisFrame camera{};  // the camera's axis frame for this frame
    Vector cameraSize{}; // x view width, y image-plane distance, z view height
    int32_t frameDone = 0;
    int32_t zoneX = 0;
    int32_t zoneY = 0;
    int32_t zoneWidth = 0;
    int32_t zoneHeight = 0;
    float aspectX = 1.0f;
    float aspectY = 1.0f;
    int32_t background = 0; // a background was painted into the image
    int32_t isDepthOfField = 0;

    // The current pixel record. Colours run 0..1; a transparency of 1 lets
    // the background show fully; the distance is depth x depthScale, 0 when
    // nothing was hit.
    float color[3] = {};
    float transparency[3] = {};
    float depth = 0.0f;
    float depthScale = 0.0f;
    float spread = 0.0f;
};
