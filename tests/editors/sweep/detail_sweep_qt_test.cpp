// Every command the Detail editor offers, in each of its pick modes and in
// the quad and the single front layout, leaves the panes as a full redraw
// draws them.
#include "core/kernel/list.h"
#include "core/kernel/strings.h"
#include "core/model/object_cache.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_objects.h"
#include "geometry/mesh/primitives.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/sweep_view_reset.h"

#include <string>

namespace {

// The twelve pick modes, by the names of the Mode menu.
struct DetailMode {
    int mode;
    const char* name;
};
constexpr DetailMode kDetailModes[] = {
    {PICK_GROUPS, "Groups"},
    {PICK_OBJECT, "Object"},
    {PICK_FACES, "Faces"},
    {PICK_EDGES, "Edges"},
    {PICK_POINTS, "Points"},
    {PICK_ADD_FACES, "Add Faces"},
    {PICK_ADD_EDGES, "Add Edges"},
    {PICK_ADD_POINTS, "Add Points"},
    {PICK_ADD_LINES, "Add Lines"},
    {PICK_DRAG_POINTS, "Drag Points"},
    {PICK_HIDE_POINTS, "Hide Points"},
    {PICK_EDIT_PATH, "Edit Path"},
};

// A made object under a name.
Object* named(Object* object, const char* name)
{
    set_name_field(object->name, name);
    return object;
}

class DetailCommandSweep : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_NE(Detail(), nullptr);
        EditorHost* host = Detail()->Host();
        ASSERT_NE(host, nullptr);
        startView_ = host->ViewSetup();
        startZoom_ = host->ZoomFactor();
        startGridSize_ = Detail()->gridSize;
        startPerspMode_ = Detail()->perspMode;
        startBlobDensity_ = Detail()->blobMeshDensity;
    }

    CDetailEditor* Detail() const { return dynamic_cast<CDetailEditor*>(Editor()); }

    // Ends what a command left running: the transform tool, a pending
    // click, a window of its own. What follows settles the program: the
    // comparison after a command, the rebuild of the scene before one.
    void Finish()
    {
        CDetailEditor* e = Detail();
        if (e->transformTool)
            frame->Commands()->execute(ID_INTERACTIVE_CANCEL);
        if (e->HasPendingMode())
            e->CancelPendingMode();
        close_windows_beside(frame);
    }

    // Puts back every view setting a command may change.
    void ResetView(int quad)
    {
        CDetailEditor* e = Detail();
        EditorHost* host = e->Host();
        reset_sweep_view(*e, frame, SweepView{quad, startPerspMode_, startGridSize_});
        e->blobMeshDensity = startBlobDensity_;
        e->constrain = 0;
        e->magnetismOn = 0;
        e->magnet = MagnetismSettings{};
        host->ViewSetup() = startView_;
        host->SetZoomFactor(startZoom_);
        host->UpdateViewScale();
        e->OnPerspCameraMoved();
    }

    // A meshed sphere and an open path, both picked (the path first in
    // Edit Path), a copy of the sphere on the clipboard; in the mode, a few
    // elements picked and the first item highlighted.
    void Prepare(int mode, int quad)
    {
        CDetailEditor* e = Detail();
        ASSERT_NE(e, nullptr);
        Finish();
        // Each change of mode below draws the scene; without the grid that
        // drawing is cheaper, and ResetView turns it on before the redraw
        // that ends here.
        e->SetGridOn(0);
        e->SetPickMode(PICK_GROUPS);
        ClearAllPicks(e);
        e->ClearHighlights();
        e->DiscardUndo();
        e->DiscardEdgeLine();
        free_object_list(&e->objectList, e->Hooks());
        free_object_list(&e->clipboardList, e->Hooks());
        ResetView(quad);

        Object* sphere = named(make_sphere(60, 8, 6, false), "SPHERE");
        Object* path = named(make_standard_object(STANDARD_OPEN_PATH, Vector{0, 0, 0},
                                                  e->spherePoints, e->groundPoints, e->groundSize),
                             "PATH");
        for (Object* o : {sphere, path}) {
            list_add_tail(&e->objectList, &o->node);
            update_object_cache(o, e->Hooks());
        }
        list_add_tail(&e->clipboardList, &named(make_sphere(30, 6, 4, false), "COPY")->node);
        const bool pathFirst = mode == PICK_EDIT_PATH;
        PickObject(e, pathFirst ? path : sphere, false);
        PickObject(e, pathFirst ? sphere : path, false);

        e->SetPickMode(mode);
        for (int i = 0; i < 4; ++i) {
            if (mode == PICK_FACES)
                pick_face(e, i);
            else if (mode == PICK_EDGES)
                pick_edge(e, i);
            else if (mode == PICK_POINTS || mode == PICK_DRAG_POINTS)
                pick_point(e, i);
            else if (mode == PICK_EDIT_PATH && i < 2)
                PickKnot(e, i);
        }
        if (has_items_to_highlight(e))
            MoveHighlight(e, HIGHLIGHT_FIRST);
        frame->Commands()->execute(ID_VIEW_REDRAW);
        WakeAndSettle();
    }

    PaneViewSetup startView_;
    double startZoom_ = 1.0;
    double startGridSize_ = 20.0;
    int startPerspMode_ = 0;
    int startBlobDensity_ = 5;
};

TEST_F(DetailCommandSweep, EveryOfferedCommandLeavesThePanesAsARedrawDrawsThem)
{
    const SweepLeftOut leftOut = {
        {ID_APP_EXIT, "ends the program"},
        {ID_FORMS_EDITOR, "switches to the Forms editor, which has sweeps of its own"},
        {ID_SPLINE_EDITOR, "switches to the Spline editor, which has sweeps of its own"},
        {ID_STAGE_EDITOR, "switches to the Stage editor, which has sweeps of its own"},
    };
    for (const SweepLayout& layout : kSweepLayouts)
        for (const DetailMode& detailMode : kDetailModes) {
            const int mode = detailMode.mode;
            SweepSteps steps;
            steps.prepare = [&] { Prepare(mode, layout.quad); };
            steps.settle = [&] { WakeAndSettle(); };
            steps.finish = [&] { Finish(); };
            const std::string state = std::string(layout.name) + ", " + detailMode.name;
            sweep_state(frame, state, steps, leftOut);
        }
}

} // namespace
