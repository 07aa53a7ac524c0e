// The Stage editor's Highlight Next over objects with one object picked,
// against View/Redraw, on 24 spheres of 128 x 64 sections in four 800 x 600
// panes: each command runs as the program runs it, followed by the idle
// steps it leaves, until idle wants no more.
#include "core/kernel/list.h"
#include "core/model/object_cache.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/stage/stage_editor.h"
#include "geometry/mesh/primitives.h"
#include "platform/ui/command_ids.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A frame with four panes and no window.
class BenchHost : public EditorHost {
public:
    // A smaller scale and a farther camera than the single-object benchmark. The spheres span x
    // from -500 to 500 and z from -300 to 300.
    BenchHost()
    {
        view.viewScale = view.verticalViewScale = 0.5;
        view.zoomRatio = 1.0;
        view.viewDistance = 2400;
        view.camera.origin = Vector{0, -2400, 800};
        view.camera.axes = Axes{{1, 0, 0}, {0, 0.95f, -0.32f}, {0, 0.32f, 0.95f}};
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
    // editor is whatever SetEditor last stored.
    CGenericEditor* Editor() const override { return editor; }
    void SetEditor(CGenericEditor* e) override { editor = e; }
    int SetEditorMenu(unsigned, unsigned) override { return 1; }
    // The pointer is cleared only if it names the editor being removed, so removing any other
    // editor leaves it unchanged.
    void RemoveEditor(CGenericEditor* e) override
    {
        if (e == editor)
            editor = nullptr;
    }
    // The UI stubs below report success and do nothing, so the editor goes on as if a window had
    // accepted each call.
    bool SetIndicators(const unsigned*, int) override { return true; }
    void SetPaneText(unsigned, const char*) override {}
    void SetStatusText(unsigned, const char*) override {}
    void SetStatusMessage(const char*, bool) override {}
    int ShowToolBars(int) override { return 1; }
    bool HasToolBars() const override { return true; }
    void RunToolbarsDialog() override {}
    int RecalcViews() override { return 1; }
    int SetViewLayout(int, int) override { return 1; }
    int ViewsReady() const override { return 1; }
    int QuadLayout() const override { return 1; }
    CPaneCanvas* PaneCanvas(int index) override
    {
        // Out-of-range indices, negative ones included, get nullptr.
        return index >= 0 && index < 4 ? panes[index].get() : nullptr;
    }
    void InvalidatePane(int, const Rect*) override {}
    void UpdateAllPanes() override {}
    void UpdateViewScale() override {}
    PaneViewSetup& ViewSetup() override { return view; }
    // Every point counts as inside.
    int IsPointOutside(const Vector&) const override { return 0; }

    // Each pane holds the address of view and counter, so the host must not be copied or moved.
    std::array<std::unique_ptr<CPaneCanvas>, 4> panes;
    PaneViewSetup view;
    PrimitiveCounter counter;
    CGenericEditor* editor = nullptr;
};

// The editor in the frame with the spheres in six columns of four, the
// first one picked in pick mode Object, the scene drawn and idle done.
class Scene {
public:
    Scene()
    {
        // A failed Activate leaves ready false. The destructor still calls Deactivate.
        ready = editor.Activate(host) != 0;
        if (!ready)
            return;
        List added;
        list_new(&added);
        for (int i = 0; i < 24; ++i) {
            Object* sphere = make_sphere(60, 128, 64, false);
            if (!sphere) {
                ready = false;
                break;
            }
            // i % 6 picks the column and i / 6 the row, 200 apart. For example, i = 7 gives x =
            // -300 and z = -100.
            sphere->frame.origin =
                Vector{float(-500 + 200 * (i % 6)), 0, float(-300 + 200 * (i / 6))};
            list_add_tail(&added, &sphere->node);
        }
        // The && skips building caches once a sphere failed. Only a return of 1 counts as success.
        ready = ready && ensure_list_caches(&added, editor.Hooks()) == 1;
        // The spheres move into the editor's list even when setup failed, so none stay only in the
        // local list.
        while (Node* n = list_rem_head(&added))
            list_add_tail(&editor.objectList, n);
        if (!ready)
            return;
        editor.pick_mode = PICK_OBJECT;
        // The first object in the list is sphere 0, at x = -500 and z = -300.
        PickObject(&editor, node_object(editor.objectList.head), false);
        // Highlighting, redrawing and idling here leave the scene settled before any timing, so
        // the timed steps start from the same state.
        pick_highlight(editor, HIGHLIGHT_FIRST);
        view_redraw(editor);
        Idle();
    }
    // Deactivate runs in the destructor body, before any member is destroyed. The editor is then
    // destroyed before the host it was activated in, because members go in reverse order.
    ~Scene() { editor.Deactivate(); }
    // The idle steps until the editor wants no more; how many redrew the
    // scene is the drawing's business.
    void Idle()
    {
        // OnIdle receives 0, 1, 2 and so on. The loop ends at the first call that returns zero.
        long count = 0;
        while (editor.OnIdle(count))
            ++count;
    }
    // The command id goes through the same OnCmdMsg path as a menu command, with no extra data.
    void Command(unsigned id) { editor.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

    BenchHost host;
    CStageEditor editor;
    bool ready = false;
};

// For example, 1000 scene redraws over 1000 iterations report 1.0.
void report(benchmark::State& state, const Scene& scene, unsigned redrawsBefore)
{
    state.counters["scene_redraws_per_step"] =
        double(scene.editor.drawing.sceneRedraws - redrawsBefore) / double(state.iterations());
}

void BM_HighlightNextOverPicks(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    // The count is read after the Scene is built, so the setup redraws are not counted.
    const unsigned before = scene.editor.drawing.sceneRedraws;
    for (auto _ : state) {
        scene.Command(ID_HIGHLIGHT_NEXT);
        // Running idle to completion inside the timed loop charges the command's deferred drawing
        // to that command.
        scene.Idle();
        benchmark::ClobberMemory();
    }
    report(state, scene, before);
}

void BM_ViewRedraw(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    const unsigned before = scene.editor.drawing.sceneRedraws;
    for (auto _ : state) {
        scene.Command(ID_VIEW_REDRAW);
        scene.Idle();
        benchmark::ClobberMemory();
    }
    report(state, scene, before);
}

BENCHMARK(BM_HighlightNextOverPicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRedraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
