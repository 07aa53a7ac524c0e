// The solid perspective view of a full-size object (32767 faces) in an
// 800 x 600 pane: the time of a whole pass in idle steps, and the longest
// single step, which decides how responsive the program stays while the
// view is built.
#include "bench/editors/bench_field.h"
#include "display/pane_canvas.h"
#include "editors/common/solid_view.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

class BenchSolidHost : public SolidViewHost {
public:
    explicit BenchSolidHost(int mode) : mode_(mode)
    {
        list_new(&objects);
        view.viewScale = view.verticalViewScale = 1.5;
        view.zoomRatio = 1.0;
        view.viewDistance = 800;
        view.camera.origin = Vector{0, -600, 250};
        view.camera.axes = Axes{{1, 0, 0}, {0, 0.92f, -0.38f}, {0, 0.38f, 0.92f}};
        pane.proj.kind = PANE_PERSPECTIVE;
        pane.proj.view = &view;
        pane.SetClientRect(Rect{0, 0, 800, 600});
        pane.RebuildBuffers(800, 600, nullptr, nullptr);
        pane.SetupProjection();
        hooks.context = this;
        hooks.free_shade_data = [](void* c, Object* o) {
            auto* host = static_cast<BenchSolidHost*>(c);
            host->solid.FreeObjectShadeCache(*host, o);
        };
    }
    ~BenchSolidHost() override { free_object_list(&objects, &hooks); }
    CPaneCanvas* PerspectivePane() override { return &pane; }
    List* Objects() override { return &objects; }
    int PerspMode() override { return mode_; }
    int ShowLines() override { return 1; }

    List objects;
    PaneViewSetup view;
    CPaneCanvas pane;
    CSolidView solid;
    ObjectEditorHooks hooks;

private:
    int mode_;
};

// Runs one pass; returns the longest step in seconds and counts the steps.
double run_pass(BenchSolidHost& host, int* steps)
{
    using clock = std::chrono::steady_clock;
    double longest = 0;
    host.solid.RestartSolidView(host);
    while (host.solid.On()) {
        const auto t0 = clock::now();
        host.solid.SolidViewIdle(host);
        longest = std::max(longest, std::chrono::duration<double>(clock::now() - t0).count());
        ++*steps;
    }
    return longest;
}

// The longest step of each pass: the best pass shows the step's own cost,
// the worst adds whatever else the machine did meanwhile.
struct LongestSteps {
    double best = 1e9;
    double worst = 0;
    void Add(double s)
    {
        best = std::min(best, s);
        worst = std::max(worst, s);
    }
    void Report(benchmark::State& state) const
    {
        state.counters["longest_step_ms"] = best * 1000.0;
        state.counters["longest_step_worst_pass_ms"] = worst * 1000.0;
    }
};

// Passes of the view over the full-size object; with refile every pass
// files every face again (as after a change of the object), else only the
// first does and the others only scan (as after a change of display mode).
void run_passes(benchmark::State& state, bool refile)
{
    BenchSolidHost host(int(state.range(0)));
    Object* field = bench::make_field();
    if (!field) {
        state.SkipWithError("no memory for the object");
        return;
    }
    list_add_tail(&host.objects, &field->node);
    int steps = 0;
    run_pass(host, &steps);
    LongestSteps longest;
    for (auto _ : state) {
        if (refile)
            reset_object_cache(field, true, &host.hooks);
        steps = 0;
        longest.Add(run_pass(host, &steps));
        benchmark::ClobberMemory();
    }
    longest.Report(state);
    state.counters["steps"] = steps;
    state.counters["faces"] = field->face_count;
    state.counters["primitives"] = host.solid.PrimitiveCount(field);
}

void BM_SolidViewFullPass(benchmark::State& state)
{
    run_passes(state, true);
}

void BM_SolidViewRescan(benchmark::State& state)
{
    run_passes(state, false);
}

// Display modes: 2 Solid, 3 Shaded, 4 Color.
BENCHMARK(BM_SolidViewFullPass)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidViewRescan)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
