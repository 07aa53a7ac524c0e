// The idle passes of a running render: a render output steps the ray
// tracer's benchmark scene (four meshed spheres over a ground, two shadowing
// lights, 640 x 480) one Step per idle pass, as the application does. Reports
// the longest single pass, which bounds how long the user interface waits
// for the next event while a render runs (the aim is well under 50 ms).
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"
#include "render/output/status_sink.h"
#include "tests/render/scanline/scan_scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

class QuietWindow : public CRenderOutputWindow, public CRenderStatusSink {
public:
    CRenderStatusSink* StatusSink() override { return this; }
    void* MessageWindow() override { return nullptr; }
    void MarkRenderStarted() override {}
    void KeepImage(const COffscreenBitmap&) override {}
    void OutputGone(const COffscreenBitmap&) override {}
    void RefreshRect(const Rect&) override {}
    void SetStatusText(const char*) override {}
};

class BenchHost : public CRenderOutputHost {
public:
    CRenderOutputWindow* CreateOutputWindow(CRenderOutput*, const char*,
                                            const COffscreenBitmap*) override
    {
        return &window;
    }
    int AddOutput(CRenderOutput* o) override
    {
        output = o;
        return 1;
    }
    void EndOutput(CRenderOutput* o) override
    {
        delete o;
        output = nullptr;
    }
    void Beep() override {}
    int SavePicture(const COffscreenBitmap&, const char*, void*, int, int, int) override
    {
        return 1;
    }
    QuietWindow window;
    CRenderOutput* output = nullptr;
};

void BM_RenderOutputIdlePasses(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    double longest = 0.0;
    long passes = 0;
    for (auto _ : state) {
        BenchHost host;
        auto* output = new CRenderOutput(&host);
        build_bench_scene(&output->scene, mode);
        // The scene's camera: where the renderers' benchmark looks from.
        Object* camera = new_object();
        camera->frame = AxisFrame{{0.0f, -9.0f, 1.0f}, Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        camera->size = Vector{1.0f, 1.0f, 0.75f};
        list_add_head(&output->scene.objects, &camera->node);
        output->scene.camera = camera;
        output->scene.width = 640;
        output->scene.height = 480;
        output->scene.zone_x = output->scene.zone_y = 0;
        output->scene.zone_width = 640;
        output->scene.zone_height = 480;
        output->scene.mode = uint32_t(mode);
        if (!output->Open(nullptr, 1)) {
            delete output;
            state.SkipWithError("the render did not start");
            return;
        }
        while (host.output) {
            const auto start = std::chrono::steady_clock::now();
            host.output->Step();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++passes;
        }
        if (passes < 3)
            state.SkipWithError("the render stopped early");
    }
    state.counters["longest_pass_ms"] = longest;
    state.counters["passes"] = double(passes) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_RenderOutputIdlePasses)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
