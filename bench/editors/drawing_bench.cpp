// Wireframe redraw of a full-size object in four 800 x 600 panes: the frame
// rate of a complete scene redraw (clear, grid, the object in its passes).
#include "bench/editors/bench_field.h"
#include "core/model/object_cache.h"
#include "editors/common/drawing.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

// Four panes without a window, served to CWireDrawing through the WirePanes interface.
class BenchPanes : public WirePanes {
public:
    BenchPanes()
    {
        // Every pane's proj.view points at this member, so a BenchPanes object must stay where it
        // was built.
        view.viewScale = view.verticalViewScale = 1.5;
        view.zoomRatio = 1.0;
        view.viewDistance = 800;
        view.camera.origin = Vector{0, -600, 250};
        view.camera.axes = Axes{{1, 0, 0}, {0, 0.92f, -0.38f}, {0, 0.38f, 0.92f}};
        // The loop index is the pane's projection kind, 0 to 3.
        for (int kind = 0; kind < 4; ++kind) {
            panes[kind] = std::make_unique<CPaneCanvas>();
            CPaneCanvas& p = *panes[kind];
            p.proj.kind = kind;
            p.proj.view = &view;
            p.counter = &counter;
            p.SetClientRect(Rect{0, 0, 800, 600});
            p.RebuildBuffers(800, 600, nullptr, nullptr);
            p.SetupProjection();
            // Pane 0 is created on the first pass of the loop, so its buffer already exists when
            // panes 1 to 3 point at it.
            if (kind > 0)
                p.buffer.stateOwner = &panes[0]->buffer;
        }
    }
    // An index of 4 or more gets nullptr.
    CPaneCanvas* Pane(int index) override { return index < 4 ? panes[index].get() : nullptr; }
    // With no window to repaint, invalidation does nothing.
    void InvalidatePane(int) override {}

    std::array<std::unique_ptr<CPaneCanvas>, 4> panes;
    PaneViewSetup view;
    PrimitiveCounter counter;
};

void run_redraw(benchmark::State& state, int pickMode, uint16_t extraFlags)
{
    // Each benchmark run builds a fresh object. free_object_list releases it through the list at
    // the end.
    Object* field = bench::make_field();
    if (!field) {
        state.SkipWithError("no memory for the object");
        return;
    }
    // The extra flags are added to the MARK_ALL_VIEWS set by make_field.
    field->flags |= extraFlags;
    List objects;
    list_new(&objects);
    list_add_tail(&objects, &field->node);
    BenchPanes panes;
    EditorColors colors;
    edit_colors_init(&colors);
    CWireDrawing d;
    d.panes = &panes;
    d.view = &panes.view;
    d.colors = &colors;
    d.objects = &objects;
    d.pickMode = pickMode;
    d.gridSize = 20;
    d.SetDrawScheme(16);
    for (auto _ : state) {
        // Each frame projects anew, as after a change of view.
        reset_object_cache(field, true, nullptr);
        d.RedrawScene(1, 1);
        // ClobberMemory makes the redraw's writes count as visible, so they are not optimised
        // away.
        benchmark::ClobberMemory();
    }
    // The rate is iterations per second of elapsed time, so one iteration counts as one frame.
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The edge and face counts record the object's size next to the frame rate. For a 104 grid
    // this is 32656 edges.
    state.counters["edges"] = field->edge_count;
    state.counters["faces"] = field->face_count;
    free_object_list(&objects, nullptr);
}

void BM_RedrawObjectMode(benchmark::State& state)
{
    run_redraw(state, 1, 0);
}

// This run differs from object mode only in the pick mode and the extra flags passed to
// run_redraw.
void BM_RedrawPointsShown(benchmark::State& state)
{
    run_redraw(state, 4, OBJ_PICKED | 0x0100);
}

BENCHMARK(BM_RedrawObjectMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawPointsShown)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
