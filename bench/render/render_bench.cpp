// Timing of the depth-of-field pass over a 640 x 480 frame and of the slope
// map of a 1024 x 1024 altitude brush.
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "render/brushes/slope_map.h"
#include "render/output/depth_of_field.h"
#include "render/output/image_target.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// One frame through depth of field with the given aperture (pixels of
// blur); depths vary across the frame so that the kernel changes.
void BM_DepthOfField640x480(benchmark::State& state)
{
    CImageTarget image;
    image.width = 640;
    image.height = 480;
    image.zoneWidth = 640;
    image.zoneHeight = 480;
    image.cameraSize = Vector{640.0f, 100.0f, 480.0f};
    if (!image.Open()) {
        state.SkipWithError("no image");
        return;
    }
    Object camera{};
    camera.size = Vector{640.0f, 100.0f, 480.0f};
    // The second component carries the aperture: range(0), which is 2, 4 or 8.
    camera.intensity = Vector{0.0f, float(state.range(0)), 0.0f};
    CDepthOfField dof;
    for (auto _ : state) {
        // The pass is attached again every iteration, so each frame starts from a fresh state; a
        // failed attach skips the benchmark.
        if (dof.Attach(&image, &camera) != DOF_ATTACHED) {
            state.SkipWithError("no depth of field");
            return;
        }
        image.Rewind();
        for (int r = 0; r < dof.height; ++r)
            for (int c = 0; c < dof.width; ++c) {
                dof.ClearPixel();
                dof.color[0] = float(c & 255) / 256.0f;
                dof.color[1] = float(r & 255) / 256.0f;
                dof.color[2] = 0.5f;
                // Depth is constant over 32 x 32 tiles and takes 8 levels, from 60 to 130. For
                // example, c = 100 and r = 40 give (3 + 1) % 8 = 4, so the depth is 100.
                dof.depth = 60.0f + float((c / 32 + r / 32) % 8) * 10.0f;
                dof.depthScale = 1.0f;
                dof.ComputeSpread();
                dof.PutPixel();
            }
        dof.EndFrame(1);
        // Reading the output keeps the frame's work from being optimised away.
        benchmark::DoNotOptimize(image.image.bits[0]);
    }
}
BENCHMARK(BM_DepthOfField640x480)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SlopeMap1024(benchmark::State& state)
{
    COffscreenBitmap image;
    if (!image.Create(1024, 1024, 24)) {
        state.SkipWithError("no image");
        return;
    }
    for (int m = 0; m < 1024; ++m)
        for (int x = 0; x < 1024; ++x) {
            uint8_t* p = image.bits + m * image.RowBytes() + 3 * x;
            p[0] = p[1] = 0;
            // Only the third byte of each pixel varies. For example, x = 7 and m = 12 give 2 ^ 2 =
            // 0.
            p[2] = uint8_t(((x / 3) ^ (m / 5)) & 0xFF);
        }
    // range(0) is the flags passed to build_slope_map; the benchmark runs them as 0 and 3.
    const int flags = int(state.range(0));
    for (auto _ : state) {
        auto map = build_slope_map(image, flags, 0);
        benchmark::DoNotOptimize(map.get());
    }
}
BENCHMARK(BM_SlopeMap1024)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
