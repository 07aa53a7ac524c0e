// The scan renderers on the benchmark scene: the two-sphere layout with 16
// mesh spheres of 6,400 triangles (102,400 in all), a ground, a mirror wall,
// a glass box and two lights, at 640 x 480, one frame per iteration in
// render modes 0-3 (wire and shade) and 4 (scanline).
#include "core/model/scene.h"
#include "render/scanline/scanline_renderer.h"
#include "render/wire/wire_renderer.h"
#include "tests/render/scanline/scan_scenes.h"
#include "tests/render/scanline/scanline_test_support.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SEGMENTS = 80; // 80 x 80 triangles a sphere
constexpr int SPHERES = 16;

void BM_ScanRender(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CScene scene;
        build_two_sphere_scene(&scene, mode, SEGMENTS, SPHERES);
        auto target = two_sphere_target(640, 480);
        target->pixels.reserve(640 * 480);
        CWireRenderer wire;
        CScanlineRenderer scanline;
        CRenderer& renderer = mode == RENDER_SCANLINE ? static_cast<CRenderer&>(scanline)
                                                      : static_cast<CRenderer&>(wire);
        state.ResumeTiming();
        const int result = render_frame(renderer, *target, scene);
        if (result != STEP_DONE)
            state.SkipWithError("the frame failed");
        benchmark::DoNotOptimize(target->pixels.data());
    }
    state.SetLabel(mode == RENDER_SCANLINE ? "scanline" : "wire and shade");
}

} // namespace

BENCHMARK(BM_ScanRender)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
