// Wireframe redraw of a full-size object in four 800 x 600 panes: the frame
// rate of a complete scene redraw (clear, grid, the object in its passes).
//
// An object holds at most 32767 faces and 32767 edges, so the mesh is a
// height field whose edges fill the limit; the faces past its triangles
// repeat triangles of the field.
#include "core/model/object_cache.h"
#include "editors/common/drawing.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int kGrid = 104; // 3·104·104 + 2·104 = 32656 edges

Object* make_field()
{
    const int n = kGrid, points = (n + 1) * (n + 1), edges = 3 * n * n + 2 * n;
    Object* o = new_object_geometry(points, edges, MAX_ELEMENTS);
    if (!o)
        return nullptr;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            double x = (i - n / 2.0) * 4, y = (j - n / 2.0) * 4;
            vset(&o->points[j * (n + 1) + i], x, y, 30 * std::sin(x / 40) * std::cos(y / 50));
        }
    auto p = [n](int i, int j) { return uint16_t(j * (n + 1) + i); };
    int e = 0;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i < n; ++i)
            o->edges[e++] = Edge{{p(i, j), p(i + 1, j)}};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= n; ++i)
            o->edges[e++] = Edge{{p(i, j), p(i, j + 1)}};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            o->edges[e++] = Edge{{p(i, j), p(i + 1, j + 1)}};
    const int across = n * (n + 1), diagonal = 2 * n * (n + 1);
    int f = 0;
    for (int j = 0; j < n && f < MAX_ELEMENTS; ++j)
        for (int i = 0; i < n && f + 1 < MAX_ELEMENTS; ++i) {
            uint16_t bottom = uint16_t(j * n + i), top = uint16_t((j + 1) * n + i);
            uint16_t left = uint16_t(across + j * (n + 1) + i), right = uint16_t(left + 1);
            uint16_t diag = uint16_t(diagonal + j * n + i);
            o->faces[f++] = Face{{bottom, right, diag}};
            o->faces[f++] = Face{{left, top, diag}};
        }
    for (int k = 0; f < MAX_ELEMENTS; ++k)
        o->faces[f++] = o->faces[k];
    o->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    o->size = Vector{200, 200, 30};
    o->flags = MARK_ALL_VIEWS;
    update_object_cache(o, nullptr);
    return o;
}

class BenchPanes : public WirePanes {
public:
    BenchPanes()
    {
        view.viewScale = view.verticalViewScale = 1.5;
        view.zoomRatio = 1.0;
        view.viewDistance = 800;
        view.camera.origin = Vector{0, -600, 250};
        view.camera.axes = Axes{{1, 0, 0}, {0, 0.92f, -0.38f}, {0, 0.38f, 0.92f}};
        for (int kind = 0; kind < 4; ++kind) {
            panes[kind] = std::make_unique<CPaneCanvas>();
            CPaneCanvas& p = *panes[kind];
            p.proj.kind = kind;
            p.proj.view = &view;
            p.counter = &counter;
            p.SetClientRect(Rect{0, 0, 800, 600});
            p.RebuildBuffers(800, 600, nullptr, nullptr);
            p.SetupProjection();
            if (kind > 0)
                p.buffer.stateOwner = &panes[0]->buffer;
        }
    }
    CPaneCanvas* Pane(int index) override { return index < 4 ? panes[index].get() : nullptr; }
    void InvalidatePane(int) override {}

    std::array<std::unique_ptr<CPaneCanvas>, 4> panes;
    PaneViewSetup view;
    PrimitiveCounter counter;
};

void run_redraw(benchmark::State& state, int pickMode, uint16_t extraFlags)
{
    Object* field = make_field();
    if (!field) {
        state.SkipWithError("no memory for the object");
        return;
    }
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
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["edges"] = field->edge_count;
    state.counters["faces"] = field->face_count;
    free_object_list(&objects, nullptr);
}

void BM_RedrawObjectMode(benchmark::State& state)
{
    run_redraw(state, 1, 0);
}

void BM_RedrawPointsShown(benchmark::State& state)
{
    run_redraw(state, 4, OBJ_PICKED | 0x0100);
}

BENCHMARK(BM_RedrawObjectMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawPointsShown)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
