// The attribute preview's idle steps: the longest run of 256 renderer steps
// while the preview renders its sample (the plate or the sphere with the
// backdrop and the environment image, with either renderer) in the preview
// window's size. The sheet stays responsive while this stays short.
#include "core/model/object.h"
#include "core/model/scene.h"
#include "platform/base/rounding_guard.h"
#include "render/driver/renderer_factory.h"
#include "render/output/image_target.h"
#include "render/renderer/renderer.h"
#include "render/ui/attrib_preview.h"
#include "render/ui/attrib_preview_scene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

void BM_AttribPreviewIdleSteps(benchmark::State& state)
{
    PreviewOptions options;
    options.shape = int(state.range(0));
    options.choice = int(state.range(1));
    options.backdrop = 1;
    options.envMap = 1;
    double longest = 0.0;              // wall clock, which also counts time the machine gave others
    double longestCpu = 0.0;           // processor time of this program alone
    std::vector<double> renderLongest; // per render, for a median a busy machine does not sway
    long steps = 0;
    for (auto _ : state) {
        CScene scene;
        const AttribBounds bounds{};
        const PreviewStore store = [](Object* sample, bool) {
            sample->color[1] = 200;
            sample->properties[3] = 128; // shiny, so that reflections are traced
            return 1;
        };
        if (!build_preview_scene(scene, options, 120, 120, nullptr, bounds, store)) {
            state.SkipWithError("no scene");
            return;
        }
        CImageTarget target;
        target.width = target.height = target.zoneWidth = target.zoneHeight = 120;
        target.Open();
        target.camera = scene.camera->frame;
        target.cameraSize = scene.camera->size;
        std::string why;
        auto renderer = make_renderer(preview_render_mode(options), &why);
        RoundingGuard guard;
        if (!renderer || !renderer->Begin(&target, &scene)) {
            state.SkipWithError("no render");
            return;
        }
        add_preview_environment(*renderer);
        bool more = true;
        double thisRender = 0.0;
        while (more) {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpuStart = std::clock();
            for (int i = 0; i < PREVIEW_STEPS_PER_IDLE && more; ++i)
                more = renderer->Step() == STEP_MORE;
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            thisRender = std::max(thisRender, took.count());
            longestCpu =
                std::max(longestCpu, double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
            ++steps;
        }
        renderer->End(nullptr);
        renderLongest.push_back(thisRender);
    }
    std::sort(renderLongest.begin(), renderLongest.end());
    state.counters["median_longest_idle_step_ms"] = renderLongest[renderLongest.size() / 2];
    state.counters["longest_idle_step_ms"] = longest;
    state.counters["longest_idle_step_cpu_ms"] = longestCpu;
    state.counters["idle_steps"] = double(steps) / double(state.iterations());
}

// Plate and sphere; Default (the ray tracer for both) and Scan.
BENCHMARK(BM_AttribPreviewIdleSteps)
    ->Args({PREVIEW_PLANE, PREVIEW_DEFAULT})
    ->Args({PREVIEW_SPHERE, PREVIEW_DEFAULT})
    ->Args({PREVIEW_PLANE, PREVIEW_SCAN})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
