// The idle passes of a running render: a render output steps the ray
// tracer's benchmark scene (four meshed spheres over a ground, two shadowing
// lights, 640 x 480) one Step per idle pass, as the application does. Reports
// the longest single pass, in wall-clock and in CPU time, which bounds how
// long the user interface waits for the next event while a render runs (the
// aim is well under 50 ms), the pass that 99 in 100 stay within, and how
// many passes reach 50 ms; the longest single renderer step, which is what a
// pass can overrun its time budget by; and the whole frame's time.
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"
#include "render/output/status_sink.h"
#include "render/scanline/scanline_renderer.h"
#include "render/tracer/ray_tracer.h"
#include "render/wire/wire_renderer.h"
#include "tests/render/scanline/scan_scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this thread: what the pass itself cost, whatever else the
// machine was doing.
double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// A renderer of the mode's kind that notes how long its longest Step took.
template <class R> class TimedSteps : public R {
public:
    explicit TimedSteps(double* longest) : longest_(longest) {}
    int Step() override
    {
        const auto start = Clock::now();
        const int r = R::Step();
        *longest_ = std::max(*longest_, milliseconds_since(start));
        return r;
    }

private:
    double* longest_;
};

std::unique_ptr<CRenderer> make_timed_renderer(int mode, double* longest)
{
    if (mode <= 3)
        return std::make_unique<TimedSteps<CWireRenderer>>(longest);
    if (mode == 4)
        return std::make_unique<TimedSteps<CScanlineRenderer>>(longest);
    return std::make_unique<TimedSteps<CRayTracer>>(longest);
}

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

// Arguments: the render mode; the anti-aliasing: 0 off (the largest
// threshold, which marks no pixel), 1 on as a new scene has it, 2 the ray
// tracer's corner method; and the camera's aperture (0: no depth of field;
// 255 the largest blur, every pixel spread over a disc of up to 50 pixels'
// radius by the depth-of-field target).
void BM_RenderOutputIdlePasses(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int antialias = static_cast<int>(state.range(1));
    const float aperture = static_cast<float>(state.range(2));
    double longestPass = 0.0, longestPassCpu = 0.0, longestStep = 0.0, frames = 0.0;
    long passes = 0, slowPasses = 0;
    std::vector<double> passTimes;
    for (auto _ : state) {
        BenchHost host;
        auto* output = new CRenderOutput(&host);
        output->makeRenderer = [&longestStep](int m, std::string*) {
            return make_timed_renderer(m, &longestStep);
        };
        build_bench_scene(&output->scene, mode);
        if (antialias == 0)
            output->scene.settings16[1] = 255;
        if (antialias == 2)
            output->scene.settings16[0] = 0;
        // The scene's camera: where the renderers' benchmark looks from.
        Object* camera = new_object();
        camera->frame = AxisFrame{{0.0f, -9.0f, 1.0f}, Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        camera->size = Vector{1.0f, 1.0f, 0.75f};
        camera->intensity = Vector{1.0f, aperture, 0.0f}; // zoom, aperture
        list_add_head(&output->scene.objects, &camera->node);
        output->scene.camera = camera;
        output->scene.width = 640;
        output->scene.height = 480;
        output->scene.zone_x = output->scene.zone_y = 0;
        output->scene.zone_width = 640;
        output->scene.zone_height = 480;
        output->scene.mode = uint32_t(mode);
        const auto frameStart = Clock::now();
        if (!output->Open(nullptr, 1)) {
            delete output;
            state.SkipWithError("the render did not start");
            return;
        }
        while (host.output) {
            const auto start = Clock::now();
            const double cpuStart = thread_cpu_ms();
            host.output->Step();
            longestPassCpu = std::max(longestPassCpu, thread_cpu_ms() - cpuStart);
            const double took = milliseconds_since(start);
            longestPass = std::max(longestPass, took);
            slowPasses += took >= 50.0;
            passTimes.push_back(took);
            ++passes;
        }
        frames += milliseconds_since(frameStart);
        if (passes < 3)
            state.SkipWithError("the render stopped early");
    }
    const double n = double(state.iterations());
    state.counters["longest_pass_ms"] = longestPass;
    state.counters["longest_pass_cpu_ms"] = longestPassCpu;
    state.counters["longest_step_ms"] = longestStep;
    state.counters["frame_ms"] = frames / n;
    state.counters["passes"] = double(passes) / n;
    // Passes of 50 ms or more: a few stray ones on a busy machine, or a
    // step that is really too long.
    state.counters["passes_50ms_up"] = double(slowPasses) / n;
    // The pass that 99 in 100 passes do not exceed: what the user feels, and
    // unlike the longest pass hardly moved by a stray stall of the machine.
    if (!passTimes.empty()) {
        const size_t at = passTimes.size() * 99 / 100;
        std::nth_element(passTimes.begin(), passTimes.begin() + long(at), passTimes.end());
        state.counters["pass_p99_ms"] = passTimes[at];
    }
}

} // namespace

BENCHMARK(BM_RenderOutputIdlePasses)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {1}, {0}})
    ->Args({4, 0, 0})
    ->Args({5, 0, 0})
    ->Args({5, 2, 0})
    ->Args({4, 1, 255})
    ->Args({5, 1, 255})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
