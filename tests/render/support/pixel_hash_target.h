// A frame target that keeps no picture, only a 64-bit FNV-1a hash of
// everything a renderer hands it: every pixel record as the image keeps it
// (colour and transparency bytes, the blur spread in 1/16 pixel), every
// packed pixel and every skip. Two renders hash alike only when they wrote the
// same frame, so a table of hashes pins a renderer's output while its work is
// reorganised. The values are quantised as an image would keep them because
// the last bits of a float differ between optimised and debug builds.
#pragma once

#include "render/output/frame_target.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <limits>

class CPixelHashTarget : public CFrameTarget {
public:
    // An image of w x h, the camera at eye looking along +y, a view width of
    // `view` at the image plane at distance 1.
    CPixelHashTarget(int w, int h, Vector eye, float view)
    {
        width = w;
        height = h;
        zoneWidth = w;
        zoneHeight = h;
        camera.origin = eye;
        camera.axes.X = Vector{1, 0, 0};
        camera.axes.Y = Vector{0, 1, 0};
        camera.axes.Z = Vector{0, 0, 1};
        cameraSize = Vector{view, 1.0f, 0.0f};
    }
    int PutPixel() override
    {
        uint8_t bytes[6];
        for (int c = 0; c < 3; ++c) {
            bytes[c] = byte_of(color[c]);
            bytes[3 + c] = byte_of(CFrameTarget::transparency[c]);
        }
        Mix(bytes, sizeof bytes);
        // A spread past the integer range (a far hit) hashes as the one value
        // x86 gives such a conversion, without converting out of range.
        const float scaled = spread * 16.0f;
        const int32_t sixteenths = scaled >= -2147483648.0f && scaled < 2147483648.0f
                                       ? int32_t(scaled)
                                       : std::numeric_limits<int32_t>::min();
        Mix(&sixteenths, sizeof sixteenths);
        ++pixels;
        return 1;
    }
    int PutPackedPixel(uint32_t value) override
    {
        Mix(&value, sizeof value);
        ++pixels;
        return 1;
    }
    int SkipPixels(int n) override
    {
        const uint32_t mark[2] = {0x5d1bu, uint32_t(n)};
        Mix(mark, sizeof mark);
        pixels += n;
        return 1;
    }
    // With depth of field on, the spread is the hit's distance along the view.
    void ComputeSpread() override { spread = depth * depthScale; }

    uint64_t hash = 0xcbf29ce484222325ull;
    long pixels = 0;

private:
    static uint8_t byte_of(float c)
    {
        const double v = c * 256.0;
        return !(v > 0.0) ? 0 : (v >= 255.0 ? 255 : uint8_t(v));
    }
    void Mix(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 0x100000001b3ull;
        }
    }
};

// Success when the frame hashed to `expected`; the failure names the hash it
// came to, for the table.
inline ::testing::AssertionResult hashes_to(const CPixelHashTarget& target, uint64_t expected)
{
    if (target.hash == expected)
        return ::testing::AssertionSuccess();
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016" PRIx64, target.hash);
    return ::testing::AssertionFailure() << "the frame hashes to " << actual;
}
