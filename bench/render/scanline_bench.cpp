// The scan renderers on the ray tracer's benchmark scene: four spheres of two
// hemisphere meshes each (101,120 triangles) over a ground, two point lights
// that cast shadows, 640 x 480; one frame per iteration in render modes 0-3
// (wire and shade) and 4 (scanline) with its default anti-aliasing.
#include "core/model/scene.h"
#include "render/scanline/scanline_renderer.h"
#include "render/wire/wire_renderer.h"
#include "tests/render/scanline/scan_scenes.h"
#include "tests/render/scanline/scanline_test_support.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ScanRender(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CScene scene;
        build_bench_scene(&scene, mode);
        auto target = bench_target(640, 480);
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
