// Helpers of the scanline and wire renderer tests: a frame target that keeps
// the packed pixels, the render loop, and golden pictures kept as binary
// PPM files.
#pragma once

#include "core/model/scene.h"
#include "render/output/frame_target.h"
#include "render/renderer/renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Keeps every pixel in arrival order (rows from the top) as a packed word:
// packed pixels as they come, pixel records as their colour bytes.
class CPackedTarget : public CFrameTarget {
public:
    // An image of w x h with the camera at the origin looking along +y, the
    // image plane at distance 1 and a view width of viewWidth there.
    CPackedTarget(int w, int h, double viewWidth);
    int PutPackedPixel(uint32_t value) override
    {
        pixels.push_back(value);
        return 1;
    }
    int PutPixel() override;
    // With depth of field on, the spread is the hit's distance along the view.
    void ComputeSpread() override { spread = depth * depthScale; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    std::vector<uint32_t> pixels;
    std::vector<float> spreads;      // per pixel record
    std::vector<float> transparency; // red channel's, per pixel record
};

// Runs Begin, the steps to the end and End; the last step's result, or -1
// when Begin failed. The objects go back to the scene.
int render_frame(CRenderer& renderer, CFrameTarget& target, CScene& scene);

// Compares the packed image with the golden file of that name: each channel
// may differ by at most tolerance. With SOLVANE_UPDATE_GOLDEN set the golden
// is written instead. On a mismatch the actual picture is written into the
// build folder and the message names it.
::testing::AssertionResult matches_golden(const CPackedTarget& target, const char* name,
                                          int tolerance);
