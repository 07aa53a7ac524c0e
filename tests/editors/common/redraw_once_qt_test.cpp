// The pick and highlight steps that draw the whole scene anew draw it once
// per step, however many of their parts ask for it, and the panes then show
// what View/Redraw shows. Each editor runs its steps from the Pick and Mode
// menus of the real main window offscreen, over a small scene rebuilt before
// each step.
#include "core/files/object_file.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/detail/detail_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "geometry/mesh/primitives.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/program_window.h"
#include "tests/support/sphere_with_part.h"
#include "tests/support/stage_no_bar_dialogs.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// One step: how the scene starts, and the menu item the user chooses.
template <class Fixture> struct OnceStep {
    const char* name;
    std::function<void(Fixture&)> prepare;
    const char* menu;
    unsigned command;
};

class RedrawOnce : public ProgramWindowTest {
public:
    // The knot modes of the Spline editor draw their working drawing at idle.
    bool Busy(C3DEditor* editor) const override
    {
        const auto* s = dynamic_cast<const CSplineEditor*>(editor);
        return ProgramWindowTest::Busy(editor) || (s && s->workingDrawing && s->redrawNeeded);
    }

    // Runs the menu item and counts the whole redraws it made, its idle
    // steps included; then the panes must be as View/Redraw leaves them.
    template <class Fixture> void ExpectOneRedraw(Fixture& f, const OnceStep<Fixture>& step)
    {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(step.prepare(f));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        C3DEditor* e = Editor();
        const unsigned before = e->drawing.sceneRedraws;
        ASSERT_NO_FATAL_FAILURE(Menu({step.menu}, step.command));
        EXPECT_EQ(e->drawing.sceneRedraws - before, 1u) << step.name;
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(step.name));
    }
};

// --- Detail editor: two spheres ----------------------------------------------------------

class DetailOnce : public RedrawOnce {
public:
    void SetUp() override
    {
        RedrawOnce::SetUp();
        ASSERT_FALSE(HasFailure());
        detail = dynamic_cast<CDetailEditor*>(Editor());
        ASSERT_NE(detail, nullptr);
    }
    // The spheres LEFT and RIGHT in pick mode Object; LEFT picked, the
    // highlight on the given one.
    void Scene(bool highlightPicked)
    {
        CDetailEditor* e = detail;
        e->SetPickMode(PICK_GROUPS);
        ClearAllPicks(e);
        e->ClearHighlights();
        free_object_list(&e->objectList, e->Hooks());
        left = make_sphere(40, 8, 6, false);
        right = make_sphere(40, 8, 6, false);
        set_name_field(left->name, "LEFT");
        set_name_field(right->name, "RIGHT");
        left->frame.origin = Vector{-60, 0, 0};
        right->frame.origin = Vector{60, 0, 20};
        for (Object* o : {left, right}) {
            list_add_tail(&e->objectList, &o->node);
            update_object_cache(o, e->Hooks());
        }
        e->SetPickMode(PICK_OBJECT);
        PickObject(e, left, false);
        CenterViewsOnObject(e, highlightPicked ? left : right, false);
        view_redraw(*e);
    }

    CDetailEditor* detail = nullptr;
    Object* left = nullptr;
    Object* right = nullptr;
};

TEST_F(DetailOnce, PickStepsOnObjectsDrawTheSceneOnce)
{
    const OnceStep<DetailOnce> steps[] = {
        {"Pick Highlighted", [](DetailOnce& f) { f.Scene(false); }, "Pick", ID_PICK_HIGHLIGHTED},
        {"Unpick Highlighted", [](DetailOnce& f) { f.Scene(true); }, "Pick", ID_UNPICK_HIGHLIGHTED},
        {"Highlight Next", [](DetailOnce& f) { f.Scene(true); }, "Pick", ID_HIGHLIGHT_NEXT},
    };
    for (const auto& step : steps)
        ASSERT_NO_FATAL_FAILURE(ExpectOneRedraw<DetailOnce>(*this, step));
}

// --- Stage editor: a sphere with a part and a light ----------------------------------------

class StageOnce : public RedrawOnce {
public:
    void SetUp() override
    {
        RedrawOnce::SetUp();
        ASSERT_FALSE(HasFailure());
        stage = SwitchTo<CStageEditor>(ID_STAGE_EDITOR);
        ASSERT_NE(stage, nullptr);
        std::unique_ptr<StageCompanions> real = std::move(stage->companions);
        stage->companions = std::make_unique<NoBarDialogs>();
        ASSERT_EQ(stage->BuildNewProject(10, 0), 1);
        ASSERT_EQ(stage->LoadObjectActor(BallFile()), 1);
        stage->OnAddLight();
        stage->companions = std::move(real);
        messages.clear();
    }
    void TearDown() override
    {
        if (stage)
            stage->ResetProject();
        RedrawOnce::TearDown();
    }
    std::string BallFile()
    {
        Object* ball = new_sphere_with_part("BALL", 40, "KNOB", 12, 60);
        const std::string file = dir / "ball.qob";
        EXPECT_EQ(save_object_file(file.c_str(), ball, nullptr, 0), 1);
        free_object(ball, nullptr);
        return file;
    }
    // Pick mode Object with the first object picked and the highlight on
    // the object after it (or on the picked one).
    void Scene(bool highlightPicked)
    {
        CStageEditor& e = *stage;
        ClearAllPicks(&e);
        e.ClearHighlights();
        ASSERT_EQ(e.SetPickMode(PICK_OBJECT), 1);
        Object* first = first_object(&e.objectList);
        ASSERT_NE(first, nullptr);
        PickObject(&e, first, false);
        pick_highlight(e, HIGHLIGHT_FIRST);
        if (!highlightPicked)
            pick_highlight(e, HIGHLIGHT_NEXT);
        view_redraw(e);
    }

    CStageEditor* stage = nullptr;
};

TEST_F(StageOnce, PickAndHighlightStepsDrawTheSceneOnce)
{
    const OnceStep<StageOnce> steps[] = {
        {"Pick Highlighted", [](StageOnce& f) { f.Scene(false); }, "Pick", ID_PICK_HIGHLIGHTED},
        {"Unpick Highlighted", [](StageOnce& f) { f.Scene(true); }, "Pick", ID_UNPICK_HIGHLIGHTED},
        {"Highlight Next", [](StageOnce& f) { f.Scene(true); }, "Pick", ID_HIGHLIGHT_NEXT},
        {"Highlight Prev", [](StageOnce& f) { f.Scene(false); }, "Pick", ID_HIGHLIGHT_PREV},
        {"Highlight First", [](StageOnce& f) { f.Scene(false); }, "Pick", ID_HIGHLIGHT_FIRST},
    };
    for (const auto& step : steps)
        ASSERT_NO_FATAL_FAILURE(ExpectOneRedraw<StageOnce>(*this, step));
}

// --- Spline editor: a square and a circle outline -------------------------------------------

class SplineOnce : public RedrawOnce {
public:
    void SetUp() override
    {
        RedrawOnce::SetUp();
        ASSERT_FALSE(HasFailure());
        spline = SwitchTo<CSplineEditor>(ID_SPLINE_EDITOR);
        ASSERT_NE(spline, nullptr);
    }
    // The outlines SQUARE and CIRCLE; SQUARE picked and then the mode.
    void Scene(int mode)
    {
        CSplineEditor* e = spline;
        e->SetMode(PICK_OBJECT);
        e->FreePickState();
        e->ClearHighlights();
        e->FreeObjectList(&e->objectList);
        square = square_outline(25, -50, 0);
        set_name_field(square->name, "SQUARE");
        vset(&square->frame.origin, -50, 0, 0);
        circle = circle_outline(25);
        set_name_field(circle->name, "CIRCLE");
        vset(&circle->frame.origin, 50, 0, 0);
        for (int k = 0; k < circle->knot_count; ++k)
            circle->knots[k].frame.origin.x += 50;
        List added;
        list_new(&added);
        list_add_tail(&added, &square->node);
        list_add_tail(&added, &circle->node);
        ASSERT_EQ(ensure_list_caches(&added, e->Hooks()), 1);
        merge_objects(&added, &e->objectList, &e->objectList, false);
        PickObject(e, square, true);
        e->SetMode(mode);
        ASSERT_EQ(e->pick_mode, mode);
    }
    // Pick mode Object, SQUARE picked and highlighted or CIRCLE highlighted.
    void Objects(bool highlightPicked)
    {
        ASSERT_NO_FATAL_FAILURE(Scene(PICK_OBJECT));
        CenterViewsOnObject(spline, highlightPicked ? square : circle, false);
        view_redraw(*spline);
    }
    // Pick Knots with two knots picked, then the knot mode; Knot Control
    // with the first knot under control.
    void Knots(int mode, bool control)
    {
        ASSERT_NO_FATAL_FAILURE(Scene(PICK_EDIT_PATH));
        PickKnot(spline, 0);
        PickKnot(spline, 1);
        spline->SetMode(mode);
        if (control) {
            const Vector at = square->knots[0].frame.origin;
            spline->KnotModeEvent(KNOT_PRESS, 0, at);
            spline->KnotModeEvent(KNOT_RELEASE, NO_KNOT, at);
            ASSERT_TRUE(knot_control_active(spline->knotControl));
        }
        pick_highlight(*spline, HIGHLIGHT_FIRST);
        view_redraw(*spline);
    }

    CSplineEditor* spline = nullptr;
    Object* square = nullptr;
    Object* circle = nullptr;
};

TEST_F(SplineOnce, PickStepsDrawTheSceneOnce)
{
    const OnceStep<SplineOnce> steps[] = {
        {"Pick Highlighted on objects", [](SplineOnce& f) { f.Objects(false); }, "Pick",
         ID_PICK_HIGHLIGHTED},
        {"Unpick Highlighted on objects", [](SplineOnce& f) { f.Objects(true); }, "Pick",
         ID_UNPICK_HIGHLIGHTED},
        {"Add Knots from Pick Knots", [](SplineOnce& f) { f.Knots(PICK_EDIT_PATH, false); }, "Mode",
         ID_ADD_KNOTS},
        {"Knot Control from Pick Knots", [](SplineOnce& f) { f.Knots(PICK_EDIT_PATH, false); },
         "Mode", ID_KNOT_CONTROL},
        {"Add Knots from Knot Control", [](SplineOnce& f) { f.Knots(PICK_KNOT_CONTROL, true); },
         "Mode", ID_ADD_KNOTS},
        {"Pick Highlighted in Knot Control",
         [](SplineOnce& f) { f.Knots(PICK_KNOT_CONTROL, true); }, "Pick", ID_PICK_HIGHLIGHTED},
        {"Highlight Next in Knot Control", [](SplineOnce& f) { f.Knots(PICK_KNOT_CONTROL, true); },
         "Pick", ID_HIGHLIGHT_NEXT},
        {"Pick Highlighted in Add Knots", [](SplineOnce& f) { f.Knots(PICK_ADD_KNOT, false); },
         "Pick", ID_PICK_HIGHLIGHTED},
    };
    for (const auto& step : steps)
        ASSERT_NO_FATAL_FAILURE(ExpectOneRedraw<SplineOnce>(*this, step));
}

} // namespace
