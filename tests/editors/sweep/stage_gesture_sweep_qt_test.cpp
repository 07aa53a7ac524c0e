// The gestures a user makes in the Stage editor's panes, each run from one
// small project in each pick mode (Pick Groups, Edit Path), in the quad
// layout and in the front pane alone: clicks on empty space and on the
// actors' objects or the path's knots, with Shift and Ctrl, double clicks,
// boxes and lassos, drags of the picked items with the transform tool, the
// camera drag, the clicks that end Recenter and Zone Set, the right button's
// menu and the keys. After each, every shown pane must be what View/Redraw
// paints.
#include "tests/editors/sweep/stage_gestures.h"
#include "tests/support/sequence_walk.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

class StageGestureSweep : public StageGestureTest {
public:
    // The gestures of both modes: the clicks Recenter and Zone Set wait
    // for, the camera drags, drags given up, the mouse moved, the right
    // button and the keys.
    void AddViewGestures(const StageSweepState& state, std::vector<Gesture>& g,
                         std::vector<GestureLeftOut>& out)
    {
        const auto nothingAt = [] { return kNothingAt; };
        g.push_back(After("Recenter, then a click in the front pane", ID_VIEW_RECENTER, PANE_FRONT,
                          {QPoint(30, -20)}));
        if (state.layout.quad) {
            g.push_back(After("Zone Set, then a box in the perspective pane", ID_ZONE_SET,
                              PANE_PERSPECTIVE, {{-40, -30}, {0, 0}, {40, 30}}));
            g.push_back(After("Persp Angle, then a drag in the perspective pane", ID_PERSP_ANGLE,
                              PANE_PERSPECTIVE, {{0, 0}, {15, 5}, {30, 10}}));
            g.push_back(
                {"Camera View and Persp Angle, then a drag in the perspective pane", [this] {
                     ASSERT_NO_FATAL_FAILURE(Command(ID_STAGE_CAMERA_VIEW));
                     ASSERT_NO_FATAL_FAILURE(
                         After("", ID_PERSP_ANGLE, PANE_PERSPECTIVE, {{0, 0}, {-15, 5}, {-30, 10}})
                             .run());
                 }});
        } else {
            out.push_back({"Zone Set, then a box in the perspective pane",
                           "Zone Set is offered only while the perspective pane is shown"});
            out.push_back({"drags in the perspective pane (the camera drag)",
                           "the layout shows the front pane alone"});
        }
        g.push_back(GivenUp("Drag Box, a box given up with Esc", ID_PICK_DRAG_BOX, nothingAt,
                            DragEnd::escape));
        g.push_back(GivenUp("Lasso, a lasso given up with the right button", ID_PICK_LASSO,
                            nothingAt, DragEnd::rightButton));
        g.push_back(GivenUp("M, a drag of the picks given up with Esc, Enter", ID_INTERACTIVE_MOVE,
                            nothingAt, DragEnd::escape));
        g.push_back({"the mouse moved across the front pane", [this] {
                         CQuadView* pane = Shown(PANE_FRONT);
                         const QPoint at = At(PANE_FRONT, kNothingAt);
                         for (int step = 0; step < 4; ++step)
                             QTest::mouseMove(pane, at + QPoint(10 * step, 5 * step));
                         ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
                     }});
        g.push_back(RightClick());
        g.push_back(Key("Esc", Qt::Key_Escape));
        g.push_back(Key("Enter", Qt::Key_Return));
        g.push_back(Key("the left arrow (scrolls the pane)", Qt::Key_Left));
    }

    std::vector<Gesture> PickGroupsGestures(const StageSweepState& state,
                                            std::vector<GestureLeftOut>& out)
    {
        auto origin = [this](const char* name) { return [=, this] { return OriginOf(name); }; };
        auto nothing = [] { return kNothingAt; };
        // What a gesture must leave picked: these objects, and no others of
        // the actors' objects.
        auto picks = [this](std::vector<const char*> names) {
            return [=, this] {
                for (const char* name : {"BALL", "LIGHTSOURCE", "PATH", "CAMERA"}) {
                    bool listed = false;
                    for (const char* n : names)
                        listed |= std::string(n) == name;
                    EXPECT_EQ(Picked(name), listed) << name;
                }
            };
        };
        const Qt::KeyboardModifiers none{};
        std::vector<Gesture> g = {
            Click("a click on empty space", PANE_FRONT, nothing, none, picks({})),
            Click("a click on the sphere", PANE_FRONT, origin("BALL"), none, picks({"BALL"})),
            Click("a click on the light", PANE_FRONT, origin("LIGHTSOURCE"), none,
                  picks({"LIGHTSOURCE"})),
            Click("a click on the path", PANE_FRONT, origin("PATH"), none, picks({"PATH"})),
            Click(
                "a click on the sphere's part (no actor of its own)", PANE_FRONT,
                [this] {
                    Object* ball = FrameObject("BALL");
                    return Vector{0, 0, ball ? ball->frame.origin.z + 60 : 60};
                },
                none, picks({})),
            Click("a click on the path's second knot (Pick Groups picks no knots)", PANE_FRONT,
                  [this] {
                      Object* path = FrameObject("PATH");
                      return path && path->knot_count > 1 ? path->knots[1].frame.origin : Vector{};
                  }),
            {"Zoom Out, then a click on the camera",
             [=, this] {
                 // The camera stands beyond the front pane at the start.
                 ASSERT_NO_FATAL_FAILURE(Command(ID_VIEW_ZOOM_OUT));
                 ASSERT_NO_FATAL_FAILURE(DragIn(PANE_FRONT, {At(PANE_FRONT, OriginOf("CAMERA"))}));
                 picks({"CAMERA"})();
             }},
            Click("a Shift click on the path", PANE_FRONT, origin("PATH"), Qt::ShiftModifier,
                  picks({"BALL", "LIGHTSOURCE", "PATH"})),
            Click("a Shift click on empty space", PANE_FRONT, nothing, Qt::ShiftModifier,
                  picks({"BALL", "LIGHTSOURCE"})),
            Click("a Ctrl click on the path", PANE_FRONT, origin("PATH"), Qt::ControlModifier,
                  picks({"PATH"})),
            Click("a double click on the light", PANE_FRONT, origin("LIGHTSOURCE"), none,
                  picks({"LIGHTSOURCE"}), true),
            {"Drag Box, a box around the sphere and the light",
             [=, this] {
                 ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_DRAG_BOX));
                 const QPoint from = At(PANE_FRONT, Vector{-60, 0, -50});
                 const QPoint to = At(PANE_FRONT, Vector{160, 0, 110});
                 ASSERT_NO_FATAL_FAILURE(DragIn(PANE_FRONT, {from, (from + to) / 2, to}));
                 picks({"BALL", "LIGHTSOURCE"})();
             }},
            Around("Drag Box, a Shift box around the path", ID_PICK_DRAG_BOX, PANE_FRONT,
                   origin("PATH"), 15, Qt::ShiftModifier, picks({"BALL", "LIGHTSOURCE", "PATH"})),
            Around("Drag Box, an empty box", ID_PICK_DRAG_BOX, PANE_FRONT, nothing, 10, none,
                   picks({})),
            Around("Lasso, a lasso around the light", ID_PICK_LASSO, PANE_FRONT,
                   origin("LIGHTSOURCE"), 15, none, picks({"LIGHTSOURCE"})),
            Around("Lasso, a Shift lasso around the path", ID_PICK_LASSO, PANE_FRONT,
                   origin("PATH"), 15, Qt::ShiftModifier, picks({"BALL", "LIGHTSOURCE", "PATH"})),
            Around("Lasso, an empty lasso", ID_PICK_LASSO, PANE_FRONT, nothing, 10, none,
                   picks({})),
            Tool("M, a drag of the picks in the front pane, Enter", Qt::Key_M, PANE_FRONT,
                 origin("BALL"), Qt::Key_Return),
            Tool("R, a drag in the front pane, Esc", Qt::Key_R, PANE_FRONT, origin("BALL"),
                 Qt::Key_Escape),
        };
        if (state.layout.quad) {
            g.push_back(Click("a click on the light in the top pane", PANE_TOP,
                              origin("LIGHTSOURCE"), none, picks({"LIGHTSOURCE"})));
            g.push_back(Click("a click on the light in the perspective pane", PANE_PERSPECTIVE,
                              origin("LIGHTSOURCE"), none, picks({"LIGHTSOURCE"})));
            g.push_back(Click("a Shift click on the sphere in the perspective pane",
                              PANE_PERSPECTIVE, origin("BALL"), Qt::ShiftModifier,
                              picks({"BALL", "LIGHTSOURCE"})));
            g.push_back(Around("Drag Box, a box around the light in the right pane",
                               ID_PICK_DRAG_BOX, PANE_RIGHT, origin("LIGHTSOURCE"), 15, none,
                               picks({"LIGHTSOURCE"})));
            g.push_back(Tool("S, a drag of the picks in the top pane, Enter", Qt::Key_S, PANE_TOP,
                             origin("BALL"), Qt::Key_Return));
        } else {
            out.push_back({"clicks and drags in the perspective, right and top panes",
                           "the layout shows the front pane alone"});
        }
        AddViewGestures(state, g, out);
        return g;
    }

    std::vector<Gesture> EditPathGestures(const StageSweepState& state,
                                          std::vector<GestureLeftOut>& out)
    {
        auto knot = [this](int i) { return [=, this] { return KnotAt(i); }; };
        auto nothing = [] { return kNothingAt; };
        auto knots = [this](std::vector<int> expected) {
            return [=, this] { EXPECT_EQ(PickedKnots(), expected); };
        };
        const Qt::KeyboardModifiers none{};
        // The two knots lie one over the other in the front pane: a click
        // there takes the first knot not picked.
        std::vector<Gesture> g = {
            Click("a click on empty space", PANE_FRONT, nothing, none, knots({})),
            Click("a click on the knots", PANE_FRONT, knot(0), none, knots({0})),
            Click("a Shift click on the knots", PANE_FRONT, knot(0), Qt::ShiftModifier,
                  knots({0, 1})),
            Click("a Ctrl click on the knots", PANE_FRONT, knot(0), Qt::ControlModifier,
                  knots({0})),
            Click("a double click on the knots", PANE_FRONT, knot(0), none, knots({0}), true),
            Click(
                "a click on the sphere (no knot there)", PANE_FRONT,
                [this] { return OriginOf("BALL"); }, none, knots({})),
            {"a drag of the picked knot (press, moves, release)",
             [=, this] {
                 const QPoint at = At(PANE_FRONT, KnotAt(0));
                 ASSERT_NO_FATAL_FAILURE(
                     DragIn(PANE_FRONT, {at, at + QPoint(8, 3), at + QPoint(20, 8)}));
                 knots({0})();
             }},
            Tool("M, a drag of the picked knot in the front pane, Enter", Qt::Key_M, PANE_FRONT,
                 knot(0), Qt::Key_Return),
            Tool("M, a drag of the picked knot in the front pane, Esc", Qt::Key_M, PANE_FRONT,
                 knot(0), Qt::Key_Escape),
            Around("Drag Box, a box around the knots", ID_PICK_DRAG_BOX, PANE_FRONT, knot(0), 12,
                   none, knots({0, 1})),
            Around("Drag Box, an empty box", ID_PICK_DRAG_BOX, PANE_FRONT, nothing, 10, none,
                   knots({})),
            Around("Lasso, a lasso around the knots", ID_PICK_LASSO, PANE_FRONT, knot(0), 12, none,
                   knots({0, 1})),
            Around("Lasso, a Shift lasso around nothing", ID_PICK_LASSO, PANE_FRONT, nothing, 10,
                   Qt::ShiftModifier, knots({0})),
        };
        if (state.layout.quad) {
            g.push_back(Click("a click on the second knot in the top pane", PANE_TOP, knot(1), none,
                              knots({1})));
            g.push_back(Click("a Shift click on the second knot in the top pane", PANE_TOP, knot(1),
                              Qt::ShiftModifier, knots({0, 1})));
            g.push_back(Click("a click on the first knot in the perspective pane", PANE_PERSPECTIVE,
                              knot(0), none, knots({0})));
            g.push_back(Around("Drag Box, a box around the second knot in the top pane",
                               ID_PICK_DRAG_BOX, PANE_TOP, knot(1), 8, none, knots({1})));
            g.push_back(Tool("R, a drag of the picked knot in the top pane, Enter", Qt::Key_R,
                             PANE_TOP, knot(0), Qt::Key_Return));
        } else {
            out.push_back({"clicks and drags in the perspective, right and top panes",
                           "the layout shows the front pane alone"});
        }
        AddViewGestures(state, g, out);
        return g;
    }
};

TEST_F(StageGestureSweep, EveryGestureInEveryModeAndLayout)
{
    const std::vector<StageSweepState> states = stage_sweep_states();
    ASSERT_EQ(states.size(), 4u);
    for (const StageSweepState& state : states) {
        std::vector<GestureLeftOut> out;
        std::vector<Gesture> gestures;
        if (state.mode.pickMode == PICK_EDIT_PATH)
            gestures = EditPathGestures(state, out);
        else
            gestures = PickGroupsGestures(state, out);
        sweep_gestures(frame, state.Name(), Steps(state), gestures, out);
    }
}

// The camera drag with the camera view on while the perspective pane shows
// one of its drawn views, in the quad layout and with the perspective pane
// alone: the drag moves the camera, so the other panes must show it where it
// went and nowhere else, and the perspective pane the view through it.
TEST_F(StageGestureSweep, CameraViewDragInTheDrawnPerspectiveViews)
{
    const StageSweepState state = stage_sweep_states().front();
    ASSERT_EQ(state.mode.pickMode, PICK_GROUPS);
    ASSERT_TRUE(state.layout.quad);
    const unsigned views[] = {ID_PERSP_WIREFRAME, ID_PERSP_SOLID, ID_PERSP_SHADED, ID_PERSP_COLOR};
    for (unsigned layout : {ID_VIEW_QUAD, ID_VIEW_PERSP})
        for (unsigned view : views) {
            const std::string name = command_label(frame, view) + ", " +
                                     command_label(frame, layout) +
                                     ", Camera View, Persp Angle, a drag in the perspective pane";
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(Prepare(state));
            if (layout != ID_VIEW_QUAD)
                ASSERT_NO_FATAL_FAILURE(Command(layout));
            ASSERT_NO_FATAL_FAILURE(Command(view));
            ASSERT_NO_FATAL_FAILURE(Command(ID_STAGE_CAMERA_VIEW));
            Object* camera = FrameObject("CAMERA");
            ASSERT_NE(camera, nullptr);
            const AxisFrame before = camera->frame;
            ASSERT_NO_FATAL_FAILURE(
                After("", ID_PERSP_ANGLE, PANE_PERSPECTIVE, {{0, 0}, {-15, 5}, {-30, 10}}).run());
            EXPECT_NE(std::memcmp(&camera->frame, &before, sizeof before), 0)
                << "the drag left the camera where it was";
            ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name));
        }
}

// The transform tool on the camera, which the camera drag with the camera
// view on leaves picked, while the perspective pane shows one of its drawn
// views: the pane is not drawn while the tool runs, and shows the view
// through the camera where the tool left it once the tool ends, a drag given
// up or kept.
TEST_F(StageGestureSweep, ToolOnTheCameraInTheDrawnPerspectiveViews)
{
    const StageSweepState state = stage_sweep_states().front();
    ASSERT_EQ(state.mode.pickMode, PICK_GROUPS);
    ASSERT_TRUE(state.layout.quad);
    auto nothing = [] { return kNothingAt; };
    auto ball = [this] { return OriginOf("BALL"); };
    const std::vector<Gesture> tools = {
        GivenUp("M, a drag of the picks given up with Esc, Enter", ID_INTERACTIVE_MOVE, nothing,
                DragEnd::escape),
        Tool("S, a drag of the picks in the top pane, Enter", Qt::Key_S, PANE_TOP, ball,
             Qt::Key_Return),
        Tool("M, a drag of the picks in the front pane, Enter", Qt::Key_M, PANE_FRONT, nothing,
             Qt::Key_Return),
        Tool("R, a drag of the picks in the top pane, Esc", Qt::Key_R, PANE_TOP, ball,
             Qt::Key_Escape),
    };
    const unsigned views[] = {ID_PERSP_WIREFRAME, ID_PERSP_SOLID, ID_PERSP_SHADED, ID_PERSP_COLOR};
    for (unsigned view : views)
        for (const Gesture& tool : tools) {
            const std::string name = command_label(frame, view) +
                                     ", Camera View, Persp Angle, a drag in the perspective "
                                     "pane, " +
                                     tool.name;
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(Prepare(state));
            ASSERT_NO_FATAL_FAILURE(Command(view));
            ASSERT_NO_FATAL_FAILURE(Command(ID_STAGE_CAMERA_VIEW));
            ASSERT_NO_FATAL_FAILURE(
                After("", ID_PERSP_ANGLE, PANE_PERSPECTIVE, {{0, 0}, {-15, 5}, {-30, 10}}).run());
            ASSERT_TRUE(Picked("CAMERA")) << "the camera drag left the camera unpicked";
            {
                DefaultAnswers answers({}, false);
                ASSERT_NO_FATAL_FAILURE(tool.run());
                ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
            }
            ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name));
        }
}

// In the perspective pane's editing view the pane follows the picks while the
// transform tool runs, as every other pane does: after a drag, with the tool
// still running, every pane must be what a redraw draws then, and again
// after the tool ends. The picks are the sphere's group and the light, or the
// camera (picked by the camera drag with the camera view on).
TEST_F(StageGestureSweep, EditViewFollowsTheToolWhileItRuns)
{
    const StageSweepState state = stage_sweep_states().front();
    ASSERT_EQ(state.mode.pickMode, PICK_GROUPS);
    ASSERT_TRUE(state.layout.quad);
    struct Drag {
        const char* name;
        Qt::Key key;
        int kind;
    };
    const Drag drags[] = {
        {"M, a drag in the front pane", Qt::Key_M, PANE_FRONT},
        {"M, a drag in the perspective pane", Qt::Key_M, PANE_PERSPECTIVE},
        {"R, a drag in the top pane", Qt::Key_R, PANE_TOP},
        {"S, a drag in the perspective pane", Qt::Key_S, PANE_PERSPECTIVE},
    };
    for (bool camera : {false, true})
        for (const Drag& drag : drags) {
            const std::string name =
                std::string(camera ? "Camera View, Persp Angle, a drag in the perspective pane, "
                                   : "") +
                drag.name;
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(Prepare(state));
            ASSERT_EQ(editor->perspMode, PERSP_EDIT);
            if (camera) {
                ASSERT_NO_FATAL_FAILURE(Command(ID_STAGE_CAMERA_VIEW));
                ASSERT_NO_FATAL_FAILURE(
                    After("", ID_PERSP_ANGLE, PANE_PERSPECTIVE, {{0, 0}, {-15, 5}, {-30, 10}})
                        .run());
                ASSERT_TRUE(Picked("CAMERA"));
            }
            {
                DefaultAnswers answers({}, false);
                ASSERT_NO_FATAL_FAILURE(KeyIn(drag.kind, drag.key));
                ASSERT_NE(editor->transformTool, nullptr) << "the key started no tool";
                const QPoint at = Shown(drag.kind)->rect().center() + QPoint(-20, 10);
                ASSERT_NO_FATAL_FAILURE(
                    DragIn(drag.kind, {at, at + QPoint(10, 4), at + QPoint(25, 10)}));
            }
            ASSERT_NE(editor->transformTool, nullptr);
            ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name + " (the tool runs)"));
            ASSERT_NO_FATAL_FAILURE(KeyIn(drag.kind, Qt::Key_Return));
            ASSERT_EQ(editor->transformTool, nullptr);
            ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name + ", Enter"));
        }
}

// From path editing in the front pane alone, back to the quad layout through
// the pane's caption menu, every actor picked, Reset Position or Reset
// Alignment, and Esc: the picks, which cross one another in the right pane,
// are drawn in the scene's order, as a redraw draws them.
TEST_F(StageGestureSweep, ResetRelativeAfterTheQuadLayoutCameBack)
{
    StageSweepState editPath;
    for (const StageSweepState& state : stage_sweep_states())
        if (state.mode.pickMode == PICK_EDIT_PATH && !state.layout.quad)
            editPath = state;
    ASSERT_EQ(editPath.mode.pickMode, PICK_EDIT_PATH);
    for (unsigned reset : {ID_RESET_POSITION, ID_RESET_ALIGNMENT}) {
        const std::string name = editPath.Name() +
                                 ", Quad from the caption menu, Pick Groups, Pick All, " +
                                 command_label(frame, reset) + ", Esc";
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Prepare(editPath));
        ASSERT_TRUE(choose_from_caption_menu(frame, frame->SinglePane(), "Quad"));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_TRUE(frame->QuadLayout());
        {
            // The frame the command asks for is taken as offered.
            DefaultAnswers answers;
            ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_GROUPS));
            ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_ALL));
            ASSERT_NO_FATAL_FAILURE(Command(reset));
        }
        QWidget* keys = walk_key_pane(frame);
        ASSERT_NE(keys, nullptr);
        walk_key(keys, Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name));
    }
}

// From path editing in the quad layout, the path's second knot picked, a key
// that starts the transform tool, Sort (which makes the picked knot the
// first), and a drag in the front pane: the path must show the knot it moves
// where the tool has it while the tool runs, and the tool must keep that
// knot's move when it ends.
TEST_F(StageGestureSweep, SortWhileTheToolRunsMovesThePickedKnot)
{
    StageSweepState editPath;
    for (const StageSweepState& state : stage_sweep_states())
        if (state.mode.pickMode == PICK_EDIT_PATH && state.layout.quad)
            editPath = state;
    ASSERT_EQ(editPath.mode.pickMode, PICK_EDIT_PATH);
    struct Drag {
        const char* name;
        Qt::Key key;
    };
    for (const Drag& drag : {Drag{"M", Qt::Key_M}, Drag{"R", Qt::Key_R}, Drag{"S", Qt::Key_S}}) {
        const std::string name = editPath.Name() + ", a click on the second knot in the top pane, " +
                                 drag.name + ", Sort, a drag in the front pane";
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Prepare(editPath));
        ASSERT_NO_FATAL_FAILURE(DragIn(PANE_TOP, {At(PANE_TOP, KnotAt(1))}));
        ASSERT_EQ(PickedKnots(), std::vector<int>{1});
        const Vector first = KnotAt(0);
        const Vector second = KnotAt(1);
        {
            DefaultAnswers answers({}, false);
            ASSERT_NO_FATAL_FAILURE(KeyIn(PANE_FRONT, drag.key));
            ASSERT_NE(editor->transformTool, nullptr) << "the key started no tool";
            ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_SORT));
            ASSERT_EQ(PickedKnots(), std::vector<int>{0}) << "Sort left the knot's number";
            const QPoint at = Shown(PANE_FRONT)->rect().center() + QPoint(-20, 10);
            ASSERT_NO_FATAL_FAILURE(
                DragIn(PANE_FRONT, {at, at + QPoint(10, 4), at + QPoint(25, 10)}));
        }
        ASSERT_NE(editor->transformTool, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name + " (the tool runs)"));
        ASSERT_NO_FATAL_FAILURE(KeyIn(PANE_FRONT, Qt::Key_Return));
        ASSERT_EQ(editor->transformTool, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name + ", Enter"));
        // The knot once second is now first; the other one stays put.
        const Vector moved = KnotAt(0);
        const Vector other = KnotAt(1);
        EXPECT_EQ(std::memcmp(&other, &first, sizeof other), 0) << "the unpicked knot moved";
        if (drag.key == Qt::Key_M)
            EXPECT_NE(std::memcmp(&moved, &second, sizeof moved), 0) << "the picked knot stayed";
    }
}
