// Random series of steps through the Spline editor, from each state of its
// sweeps (each mode of its Mode menu, in the quad layout, the quad layout
// with the perspective pane in Wireframe, and the front pane alone; the
// scene of spline_sweep_fixture.h): the commands the window offers, the
// gestures in every pane the layout shows (on the square, the circle, their
// knots and empty space), the clicks that place knots in Add Knots, the
// drags of Knot Control's items, the keys, Undo, the caption menu's layouts
// and the perspective pane's display modes. After every step every pane
// shows what View/Redraw shows; while the transform tool runs, the flat
// panes do. A failure prints its seed and the shortest series that fails.
#include "tests/editors/sweep/spline_gestures.h"
#include "tests/support/clipboard_check.h"
#include "tests/support/sequence_walk.h"

#include <QFileDialog>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace spline_places;

// The seeds and length CI walks each state with (WalkCiSeeds). Seed 58
// loads a backdrop into the perspective pane shown alone; 198 drags a knot
// in Knot Control, then starts the tool. The pinned walks each found a
// fault from their state.
const WalkCiSeeds kCiSeeds = {
    {1, 2},
    {1, 2, 3, 4, 5, 6, 7, 8, 58, 198},
    {{"Pick Group, front alone", 180, 22,
      "Pick Object, Add Axis, Delete, Undo, Highlight Next: the object losing the highlight "
      "left drawn over the plain one a redraw draws after it"},
     {"Pick Group, quad", 64, 1,
      "Cut: the group's members on the clipboard keeping the records the views free"}}};
constexpr int kCiLength = 8;

// Places a gesture starts from, in the front view's plane; the boxes and
// lassos reach across the plane so that the top and right panes, which
// see it edge on, show them as boxes too.
WalkPlace world_place(std::string name, Vector world)
{
    return {std::move(name), [world](CQuadView* pane) { return walk_pixel(pane, world); }};
}

class SplineWalk : public SplineGestureTest {
public:
    void SetUp() override
    {
        SplineGestureTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(files.Write(spline));
    }

    // The pane keys go to: the active pane, else the front pane or the
    // single pane.
    QWidget* KeyPane() const { return walk_key_pane(frame); }
    void KeyNow(Qt::Key key)
    {
        if (QWidget* pane = KeyPane())
            walk_key(pane, key);
    }

    // The states: each mode in each of the views the sweeps use.
    struct State {
        std::string name;
        SplineModeCommand mode;
        SplineSweepView view;
    };
    std::vector<State> States() const
    {
        std::vector<State> states;
        for (const SplineSweepView& view : kSplineSweepViews)
            for (const SplineModeCommand& mode : spline_mode_commands())
                states.push_back({ModeName(mode) + ", " + view.name, mode, view});
        return states;
    }

    // The steps of the editor's own: Add Knots' clicks at the places of a
    // new outline, each after the mouse moved there (which pulls the
    // handle or places the knot), and the drags of Knot Control's items in
    // each flat pane shown.
    std::vector<WalkStep> ModeSteps()
    {
        std::vector<WalkStep> steps;
        if (spline->pick_mode == PICK_ADD_KNOT) {
            for (int i = 0; i < int(std::size(kNewOutline)); ++i)
                steps.push_back({"Add Knots: the mouse moved to new place " + std::to_string(i) +
                                     " of the front pane and a click there",
                                 [this, i] {
                                     CQuadView* front = Front();
                                     if (!front)
                                         return;
                                     const std::optional<QPoint> at =
                                         walk_pixel(front, kNewOutline[i]);
                                     if (!at)
                                         return;
                                     Hover(front, *at);
                                     walk_press(front, {*at});
                                 },
                                 "gesture: spline", WalkStep::Answers::keepCaptures});
        }
        if (spline->pick_mode == PICK_KNOT_CONTROL && knot_control_active(spline->knotControl)) {
            struct Item {
                int item;
                const char* name;
            };
            static const Item kItems[] = {{CONTROL_PREVIOUS, "the previous knot"},
                                          {CONTROL_KNOT, "the controlled knot"},
                                          {CONTROL_NEXT, "the next knot"},
                                          {CONTROL_KNOT_IN, "its incoming handle"},
                                          {CONTROL_KNOT_OUT, "its outgoing handle"}};
            for (const auto& [paneName, pane] : shown_walk_panes(frame)) {
                const int kind = pane->kind();
                if (kind == PANE_PERSPECTIVE)
                    continue;
                for (const Item& item : kItems) {
                    if (!((spline->knotControl.shown >> item.item) & 1))
                        continue;
                    steps.push_back({std::string("Knot Control: a drag of ") + item.name +
                                         " in the " + paneName + " pane",
                                     [this, kind, item = item.item] {
                                         CQuadView* p = Shown(kind);
                                         if (!p || !((spline->knotControl.shown >> item) & 1))
                                             return;
                                         const Vector from =
                                             knot_control_item_point(spline->knotControl, item);
                                         const std::optional<QPoint> at = walk_pixel(p, from);
                                         if (at)
                                             walk_drag(p, *at, QPoint(10, -14));
                                     },
                                     "gesture: spline", WalkStep::Answers::keepCaptures});
                }
            }
        }
        return steps;
    }

    std::vector<WalkStep> Offered()
    {
        std::vector<WalkStep> steps = command_steps(frame, kSplineSweepLeftOut);
        add_walk_steps(steps, undo_steps(frame));
        add_walk_steps(steps, layout_steps(frame));
        add_walk_steps(steps, perspective_mode_steps(frame));
        add_walk_steps(
            steps, gesture_steps(frame, {empty_place(),
                                         world_place("the square's lower edge", kSquareEdge),
                                         world_place("the circle", kCircleRight),
                                         world_place("the square's third knot", kSquareKnot2),
                                         world_place("the square's fourth knot", kSquareKnot3)}));
        add_walk_steps(steps, key_steps(frame, {{"Enter", Qt::Key_Return},
                                                {"Esc", Qt::Key_Escape},
                                                {"left arrow", Qt::Key_Left}}));
        add_walk_steps(steps, tool_key_steps(frame, spline->transformTool != nullptr));
        add_walk_steps(steps, tool_drag_steps(
                                  frame, [this] { return spline->transformTool != nullptr; },
                                  [this] { WakeAndSettle(); }));
        add_walk_steps(steps, ModeSteps());
        return steps;
    }

    WalkEditor Walk()
    {
        WalkEditor walk;
        for (const State& state : States())
            walk.states.push_back(state.name);
        walk.prepare = [this](const std::string& name) {
            for (const State& state : States())
                if (state.name == name) {
                    quad = state.view.quad;
                    ASSERT_NO_FATAL_FAILURE(
                        Prepare(state.mode, state.view.quad, state.view.perspMode));
                    return;
                }
            ADD_FAILURE() << "no state " << name;
        };
        walk.settle = [this] { WakeAndSettle(); };
        walk.offered = [this] { return Offered(); };
        walk.toolRunning = [this] { return spline->transformTool != nullptr; };
        walk.perspectiveFollowsTool = [this] { return spline->perspMode == PERSP_EDIT; };
        walk.mustOffer = walk_must_offer(true, {"gesture: spline"});
        walk.finishTool = [this] { KeyNow(Qt::Key_Return); };
        walk.cancelTool = [this] { KeyNow(Qt::Key_Escape); };
        // The picture viewer a command opened is closed; Add Knots, Knot
        // Control and the commands that wait for a click stay as they are,
        // for the next step to go on with.
        walk.finish = [this] { close_windows_beside(frame); };
        walk.files = [this](QFileDialog* dialog) { return files.For(dialog); };
        walk.check = [this] { return clipboard_view_data(Editor()); };
        return walk;
    }

    SplineSweepFiles files{dir};
};

TEST_F(SplineWalk, SeriesOfStepsFromEveryStateLeaveThePanesAsRedrawn)
{
    std::printf("left out:");
    for (const auto& [id, reason] : kSplineSweepLeftOut)
        std::printf(" %s (%s);", command_label(frame, id).c_str(), reason.c_str());
    std::printf("\n");
    const WalkEditor walk = Walk();
    ASSERT_EQ(walk.states.size(), std::size(kSplineSweepViews) * spline_mode_commands().size());
    const long steps = walk_sequences(frame, walk, walk_settings(kCiSeeds, kCiLength));
    EXPECT_GT(steps, 0);
}

} // namespace
