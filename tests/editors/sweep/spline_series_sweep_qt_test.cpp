// Series of steps in the Spline editor, each from a state of
// spline_sweep_fixture.h, run through the main window as a user runs them;
// after the last step every pane shows what View/Redraw shows, and the
// program lives on through the steps that come after.
#include "tests/editors/sweep/spline_gestures.h"
#include "tests/support/sequence_walk.h"

#include <QFileDialog>

#include <functional>
#include <string>
#include <vector>

namespace {

class SplineSeries : public SplineGestureTest {
public:
    void SetUp() override
    {
        SplineGestureTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(files.Write(spline));
    }

    // The state of the mode the command of the Mode menu enters.
    SplineModeCommand ModeOf(unsigned id) const
    {
        for (const SplineModeCommand& mode : spline_mode_commands())
            if (mode.id == id)
                return mode;
        ADD_FAILURE() << "no Mode menu command " << id;
        return spline_mode_commands().front();
    }

    // Runs the commands one after another, each answered as the sweeps
    // answer (Backdrop/Load with the picture, Object/Load with the spline
    // file), the idle work done after each.
    void Run(const std::vector<unsigned>& ids)
    {
        DefaultAnswers answers([this](QFileDialog* dialog) { return files.For(dialog); });
        for (unsigned id : ids) {
            ASSERT_NO_FATAL_FAILURE(Command(id));
            ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        }
    }

    // A layout chosen from the caption menu of the pane shown alone, or of
    // the front pane of the quad layout.
    void CaptionMenu(unsigned id)
    {
        CQuadView* pane = frame->QuadLayout() ? frame->QuadPane(PANE_FRONT) : frame->SinglePane();
        for (const MenuItem& item : pane_menu_table().items.front().items)
            if (item.kind == MenuItem::COMMAND && item.id == id) {
                ASSERT_TRUE(choose_from_caption_menu(
                    frame, pane, menu_text_plain(QString::fromStdString(item.text))));
                ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
                return;
            }
        FAIL() << "no caption menu entry " << id;
    }

    // The series' name for messages: its commands' menu texts.
    std::string Named(const std::string& state, const std::vector<unsigned>& ids) const
    {
        std::string name = state;
        for (unsigned id : ids)
            name += ", " + command_label(frame, id);
        return name;
    }

    SplineSweepFiles files{dir};
};

// The group bevelled into faces, shown shaded, cut: every object that went
// to the clipboard (the outlines below the group too) took nothing of the
// shaded view along, so the view may drop its records and the clipboard be
// emptied by the next Cut.
TEST_F(SplineSeries, CutOfABevelledGroupInTheShadedView)
{
    for (int perspMode : {int(PERSP_EDIT), int(PERSP_WIREFRAME)}) {
        const std::string state = "Pick Group, quad, perspective mode " + std::to_string(perspMode);
        SCOPED_TRACE(state);
        ASSERT_NO_FATAL_FAILURE(Prepare(ModeOf(ID_PICK_GROUPS), 1, perspMode));
        const std::vector<unsigned> series = {ID_ADD_POINTS, ID_PERSP_SHADED, ID_EDIT_CUT};
        ASSERT_NO_FATAL_FAILURE(Run(series));
        ASSERT_GT(square->face_count, 0) << "Add Points gave the outline faces";
        for (Object* o = first_object(&spline->clipboardList); o;
             o = next_object(o, &spline->clipboardList))
            EXPECT_EQ(o->shade, nullptr) << o->name << " went to the clipboard with shade data";
        expect_panes_as_redrawn(frame, Named(state, series), [this] { WakeAndSettle(); });
        // The clipboard goes with the next Cut, and its copies come back
        // with Undo.
        const std::vector<unsigned> more = {ID_EDIT_PASTE, ID_PICK_ALL, ID_EDIT_CUT, ID_EDIT_UNDO};
        ASSERT_NO_FATAL_FAILURE(Run(more));
        expect_panes_as_redrawn(frame, Named(state, more), [this] { WakeAndSettle(); });
    }
}

// A change of the highlight after Pick Group draws the group's outlines
// in their new colours, as a redraw draws them.
TEST_F(SplineSeries, HighlightMovedAfterPickGroup)
{
    struct Case {
        unsigned mode;
        int quad;
        std::vector<unsigned> series;
    };
    const Case cases[] = {
        {ID_PICK_OBJECT, 1, {ID_PICK_GROUPS, ID_HIGHLIGHT_PREV}},
        {ID_PICK_KNOTS, 0, {ID_PICK_GROUPS, ID_HIGHLIGHT_FIRST}},
    };
    for (const Case& c : cases) {
        const SplineModeCommand mode = ModeOf(c.mode);
        const std::string state = ModeName(mode) + (c.quad ? ", quad" : ", front alone");
        ASSERT_NO_FATAL_FAILURE(Prepare(mode, c.quad));
        ASSERT_NO_FATAL_FAILURE(Run(c.series));
        expect_panes_as_redrawn(frame, Named(state, c.series), [this] { WakeAndSettle(); });
    }
}

// The highlight moved with nothing picked: the object or group that loses
// it goes back under the plain objects that come after it in the scene (a
// loaded outline, outlines pasted back), as a redraw draws them.
TEST_F(SplineSeries, HighlightMovedWithNothingPicked)
{
    using namespace spline_places;
    struct Case {
        unsigned mode;
        int quad;
        int perspMode;
        std::string steps;
        std::function<void()> run;
    };
    const Case cases[] = {
        {ID_PICK_KNOTS, 1, PERSP_WIREFRAME,
         "Object/Load, Pick Group, Add Axis, a click on the square's lower edge, which picks "
         "nothing there now, Highlight Next, Highlight Prev",
         [this] {
             ASSERT_NO_FATAL_FAILURE(Run({ID_OBJECT_LOAD, ID_PICK_GROUPS, ID_NEW_AXIS}));
             ASSERT_EQ(files.splineFilesGiven, 1);
             ASSERT_NO_FATAL_FAILURE(ClickAt(kSquareEdge));
             ASSERT_EQ(spline->picked_count, 0);
             ASSERT_NO_FATAL_FAILURE(Run({ID_HIGHLIGHT_NEXT, ID_HIGHLIGHT_PREV}));
         }},
        {ID_PICK_OBJECT, 0, -1, "Cut, Add Axis, Paste, Highlight First, Quad, Highlight Prev",
         [this] {
             ASSERT_NO_FATAL_FAILURE(
                 Run({ID_EDIT_CUT, ID_NEW_AXIS, ID_EDIT_PASTE, ID_HIGHLIGHT_FIRST}));
             ASSERT_EQ(spline->picked_count, 0);
             ASSERT_NO_FATAL_FAILURE(CaptionMenu(ID_VIEW_QUAD));
             ASSERT_TRUE(frame->QuadLayout());
             ASSERT_NO_FATAL_FAILURE(Run({ID_HIGHLIGHT_PREV}));
         }},
    };
    for (const Case& c : cases) {
        const SplineModeCommand mode = ModeOf(c.mode);
        const std::string state = ModeName(mode) + (c.quad ? ", quad" : ", front alone") +
                                  (c.perspMode == PERSP_WIREFRAME ? ", perspective Wireframe" : "");
        ASSERT_NO_FATAL_FAILURE(Prepare(mode, c.quad, c.perspMode));
        ASSERT_NO_FATAL_FAILURE(c.run());
        expect_panes_as_redrawn(frame, state + ", " + c.steps, [this] { WakeAndSettle(); });
    }
}

// A backdrop loaded into the perspective pane shown alone lies behind the
// scene, in Wireframe and in Color, over the bevelled faces too, as a redraw
// draws it.
TEST_F(SplineSeries, BackdropOfThePerspectivePaneAlone)
{
    const SplineModeCommand mode = ModeOf(ID_PICK_KNOTS);
    const std::string state = ModeName(mode) + ", quad, Wireframe";
    ASSERT_NO_FATAL_FAILURE(Prepare(mode, 1, PERSP_WIREFRAME));
    std::vector<unsigned> series;
    for (unsigned id :
         {ID_VIEW_PERSP, ID_BACKDROP_LOAD, ID_PERSP_COLOR, ID_PICK_GROUPS, ID_ADD_POINTS}) {
        series.push_back(id);
        ASSERT_NO_FATAL_FAILURE(Run({id}));
        expect_panes_as_redrawn(frame, Named(state, series), [this] { WakeAndSettle(); });
    }
}

} // namespace
