// Every command the main window offers in the Spline editor, run from each
// of its pick modes (Groups, Objects, Pick Knots, Add Knots, Knot Control)
// in the quad layout and in the front pane alone; after each one every pane
// shows what View/Redraw shows. The scene is a group holding a square and a
// circle outline; each mode starts with what enables most of its commands
// picked (the group, both outlines, or two knots of the square, or the
// square's first knot under control) and an item highlighted, with a copy
// of the square on the clipboard.
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/spline/spline_editor.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/sweep_view_reset.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct SplineState {
    const char* name;
    int mode;
};
const SplineState kStates[] = {
    {"Groups", PICK_GROUPS},
    {"Objects", PICK_OBJECT},
    {"Pick Knots", PICK_EDIT_PATH},
    {"Add Knots", PICK_ADD_KNOT},
    {"Knot Control", PICK_KNOT_CONTROL},
};

// Commands that cannot run in a sweep.
const SweepLeftOut kLeftOut = {
    {ID_SPLINE_EDITOR, "switches to the editor already shown (greyed anyway)"},
    {ID_DETAIL_EDITOR, "leaves the Spline editor for another editor"},
    {ID_FORMS_EDITOR, "leaves the Spline editor for another editor"},
    {ID_STAGE_EDITOR, "leaves the Spline editor for another editor"},
    {ID_APP_EXIT, "ends the program"},
};

class SplineSweep : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        spline = SwitchTo<CSplineEditor>(ID_SPLINE_EDITOR);
        ASSERT_NE(spline, nullptr);
        startPerspMode = spline->perspMode;
        startGridSize = spline->gridSize;
    }
    // The knot modes draw their working drawing at idle.
    bool Busy(C3DEditor* editor) const override
    {
        const auto* s = dynamic_cast<const CSplineEditor*>(editor);
        return ProgramWindowTest::Busy(editor) || (s && s->workingDrawing && s->redrawNeeded);
    }

    // The scene, mode, picks, view settings and layout every command starts
    // from.
    void Prepare(const SplineState& state, int quad)
    {
        if (spline->transformTool)
            spline->FinishTransformTool();
        spline->CancelPendingMode();
        spline->SetMode(PICK_OBJECT);
        spline->FreePickState();
        spline->ClearHighlights();
        spline->FreeObjectList(&spline->objectList);
        spline->FreeObjectList(&spline->clipboardList);
        reset_sweep_view(*spline, frame, SweepView{quad, startPerspMode, startGridSize});
        ASSERT_NO_FATAL_FAILURE(AddScene());
        ASSERT_NO_FATAL_FAILURE(PickFor(state.mode));
        spline->DiscardUndo();
        spline->modified = 0;
        // Drawn anew, so that each command starts from what a redraw shows.
        view_redraw(*spline);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    // A group "OUTLINES" holding a square outline to the left and a circle
    // to the right, in the front view's plane.
    void AddScene()
    {
        group = new_object();
        set_name_field(group->name, "OUTLINES");
        square = square_outline(25, -50, 0);
        set_name_field(square->name, "SQUARE");
        vset(&square->frame.origin, -50, 0, 0);
        circle = circle_outline(25);
        set_name_field(circle->name, "CIRCLE");
        vset(&circle->frame.origin, 50, 0, 0);
        for (int k = 0; k < circle->knot_count; ++k)
            circle->knots[k].frame.origin.x += 50;
        for (Object* child : {square, circle}) {
            child->parent = group;
            list_add_tail(&group->children, &child->node);
        }
        List added;
        list_new(&added);
        list_add_tail(&added, &group->node);
        ASSERT_EQ(ensure_list_caches(&added, spline->Hooks()), 1);
        merge_objects(&added, &spline->objectList, &spline->objectList, false);
        spline->RedrawScene(1, 1);
    }

    // What enables most commands of the mode; the clipboard holds a copy
    // of the square.
    void PickFor(int mode)
    {
        PickObject(spline, square, true);
        ASSERT_EQ(spline->CopyPickedObjects(), 1);
        ClearAllPicks(spline);
        switch (mode) {
        case PICK_GROUPS:
            PickObject(spline, group, true);
            spline->SetMode(PICK_GROUPS);
            break;
        case PICK_OBJECT:
            PickObject(spline, square, true);
            PickObject(spline, circle, true);
            break;
        default:
            PickObject(spline, square, true);
            spline->SetMode(mode);
            ASSERT_EQ(spline->pick_mode, mode);
            break;
        }
        if (mode == PICK_EDIT_PATH) {
            PickKnot(spline, 0);
            PickKnot(spline, 1);
        }
        if (mode == PICK_KNOT_CONTROL) {
            const Vector at = square->knots[0].frame.origin;
            spline->KnotModeEvent(KNOT_PRESS, 0, at);
            spline->KnotModeEvent(KNOT_RELEASE, NO_KNOT, at);
            ASSERT_TRUE(knot_control_active(spline->knotControl));
        }
        if (has_items_to_highlight(spline))
            pick_highlight(*spline, HIGHLIGHT_FIRST);
    }

    CSplineEditor* spline = nullptr;
    Object* group = nullptr;
    Object* square = nullptr;
    Object* circle = nullptr;
    int startPerspMode = 0;
    double startGridSize = 0;
};

TEST_F(SplineSweep, EveryCommandInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SweepLayout& layout : kSweepLayouts)
        for (const SplineState& state : kStates) {
            const std::string name = std::string(state.name) + ", " + layout.name;
            SweepSteps steps;
            steps.prepare = [&] { ASSERT_NO_FATAL_FAILURE(Prepare(state, layout.quad)); };
            steps.settle = [&] { ASSERT_NO_FATAL_FAILURE(WakeAndSettle()); };
            // The interactive transform tool a toolbar button starts is
            // ended, as the user ends it, before the panes are compared.
            steps.finish = [&] {
                if (spline->transformTool)
                    spline->FinishTransformTool();
                close_windows_beside(frame);
                ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
            };
            sweep_state(frame, name, steps, kLeftOut);
        }
}

} // namespace
