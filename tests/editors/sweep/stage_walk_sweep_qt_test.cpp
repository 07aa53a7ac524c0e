// Random series of steps through the Stage editor, from each state of its
// sweeps (Pick Groups and Edit Path, in the quad layout and the front pane
// alone; the project of stage_sweep_project.h): the commands the window
// offers, the gestures in every pane the layout shows (on the sphere, its
// part, the light, the camera, the path and its knots, and empty space),
// the commands that wait for a click or a drag followed by one, the keys,
// Undo, the caption menu's layouts, the perspective pane's display modes
// and Camera View on and off. After every step every pane shows what
// View/Redraw shows; while the transform tool runs, the flat panes do. A
// failure prints its seed and the shortest series that fails.
#include "tests/editors/sweep/stage_gestures.h"
#include "tests/support/clipboard_check.h"
#include "tests/support/sequence_walk.h"

#include <QFileDialog>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The seeds and length CI walks each state with (WalkCiSeeds). Seed 14 takes
// the camera drag in Camera View after a path edit, whose question takes
// the drag's release, as 114 does in the perspective pane; 15 clones in the
// Color view. Seeds 56 (Edit Path, quad) and 118 (Edit Path, front alone)
// move the camera with the transform tool in Camera View while the
// perspective pane shows a drawn view (Color; Shaded after the quad layout
// came back), which must then be drawn again through the camera where it
// went.
// Each pinned walk found a fault from its own state.
const WalkCiSeeds kCiSeeds = {
    {1, 2, 3, 14},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 56, 114, 118},
    {{"Pick Groups, quad", 16, 17,
      "left arrow, Color, the camera drag in Camera View: the flat panes left as the camera "
      "was"},
     {"Edit Path, quad", 204, 15,
      "the second knot picked, R, Sort, the camera drag in Camera View, a drag in the front "
      "pane: the tool's path showed the move on the knot once first"}}};
constexpr int kCiLength = 10;

class StageWalk : public StageGestureTest {
public:
    void SetUp() override
    {
        StageGestureTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(WriteAnswerFiles());
    }

    // The pane keys go to: the active pane, else the front pane or the
    // single pane.
    QWidget* KeyPane() const { return walk_key_pane(frame); }
    void KeyNow(Qt::Key key)
    {
        if (QWidget* pane = KeyPane())
            walk_key(pane, key);
    }

    // A place that follows an actor's object, or a knot of the path, at
    // the frame shown.
    WalkPlace ActorPlace(std::string name, const char* actor)
    {
        return {std::move(name), [this, actor](CQuadView* pane) -> std::optional<QPoint> {
                    const std::optional<Vector> at = FindOrigin(actor);
                    return at ? walk_pixel(pane, *at) : std::nullopt;
                }};
    }
    WalkPlace KnotPlace(std::string name, int knot)
    {
        return {std::move(name), [this, knot](CQuadView* pane) -> std::optional<QPoint> {
                    const std::optional<Vector> at = FindKnot(knot);
                    return at ? walk_pixel(pane, *at) : std::nullopt;
                }};
    }
    WalkPlace PartPlace()
    {
        return {"the sphere's part", [this](CQuadView* pane) -> std::optional<QPoint> {
                    std::optional<Vector> at = FindOrigin("BALL");
                    if (!at)
                        return std::nullopt;
                    at->z += 60;
                    return walk_pixel(pane, *at);
                }};
    }

    // Camera View on or off, beside the perspective pane's display modes,
    // and the commands that wait for a gesture, each with that gesture:
    // Recenter and a click, Zone Set and a box in the perspective pane,
    // Persp Angle and a drag there.
    std::vector<WalkStep> StageSteps()
    {
        std::vector<WalkStep> steps;
        if (command_enabled_now(frame, ID_STAGE_CAMERA_VIEW))
            steps.push_back({editor->cameraView ? "Camera View off" : "Camera View on",
                             [this] { frame->Commands()->action(ID_STAGE_CAMERA_VIEW)->trigger(); },
                             "perspective"});
        auto waiting = [&](const std::string& name, unsigned id, int kind,
                           std::vector<QPoint> offsets) {
            if (!Shown(kind) || !command_enabled_now(frame, id))
                return;
            steps.push_back({name,
                             [this, id, kind, offsets] {
                                 if (!command_enabled_now(frame, id))
                                     return;
                                 frame->Commands()->action(id)->trigger();
                                 WakeAndSettle();
                                 CQuadView* pane = Shown(kind);
                                 if (!pane)
                                     return;
                                 std::vector<QPoint> path;
                                 for (QPoint offset : offsets)
                                     path.push_back(pane->rect().center() + offset);
                                 // The gesture sweep's drag: its moves and
                                 // release come at once from the loop the
                                 // press starts.
                                 DragIn(kind, path);
                             },
                             "gesture: stage", WalkStep::Answers::keepCaptures});
        };
        waiting("Recenter, then a click in the front pane", ID_VIEW_RECENTER, PANE_FRONT,
                {QPoint(30, -20)});
        waiting("Zone Set, then a box in the perspective pane", ID_ZONE_SET, PANE_PERSPECTIVE,
                {{-40, -30}, {0, 0}, {40, 30}});
        waiting("Persp Angle, then a drag in the perspective pane", ID_PERSP_ANGLE,
                PANE_PERSPECTIVE, {{0, 0}, {15, 5}, {30, 10}});
        if (Shown(PANE_PERSPECTIVE) && Shown(PANE_FRONT) &&
            command_enabled_now(frame, ID_PERSP_ANGLE) &&
            (editor->cameraView || command_enabled_now(frame, ID_STAGE_CAMERA_VIEW))) {
            steps.push_back({"Camera View on, Persp Angle, a drag in the perspective pane, then "
                             "a drag of the picks in the front pane",
                             [this] { CameraDragThenPicks(); }, "gesture: stage",
                             WalkStep::Answers::keepCaptures, "camera drag in Camera View"});
            // While a path is edited, the same after a drag of its first
            // knot: the camera drag then asks whether the path's changes
            // are saved before it starts.
            if (editor->pick_mode == PICK_EDIT_PATH)
                steps.push_back({"a drag of the path's first knot in the front pane, then Camera "
                                 "View on, Persp Angle, a drag in the perspective pane, then a "
                                 "drag of the picks in the front pane",
                                 [this] {
                                     CQuadView* front = Shown(PANE_FRONT);
                                     const std::optional<Vector> knot = FindKnot(0);
                                     if (!front || !knot)
                                         return;
                                     if (const std::optional<QPoint> at = walk_pixel(front, *knot))
                                         walk_drag(front, *at, QPoint(12, -8));
                                     WakeAndSettle();
                                     CameraDragThenPicks();
                                 },
                                 "gesture: stage", WalkStep::Answers::keepCaptures,
                                 "camera drag in Camera View after a path edit"});
        }
        return steps;
    }

    // The camera drag of Camera View as the user makes it, then a drag of
    // the picks in the front pane. The camera drag must be over once its
    // button is up (a question it asked on the way in may have taken the
    // release): a drag still holding the mouse a few turns of the event
    // loop after the release, with no dialog open, fails the step, and is
    // given up with Esc so that the walk goes on.
    void CameraDragThenPicks()
    {
        if (!editor->cameraView) {
            if (!command_enabled_now(frame, ID_STAGE_CAMERA_VIEW))
                return;
            frame->Commands()->action(ID_STAGE_CAMERA_VIEW)->trigger();
            WakeAndSettle();
        }
        if (!command_enabled_now(frame, ID_PERSP_ANGLE))
            return;
        frame->Commands()->action(ID_PERSP_ANGLE)->trigger();
        WakeAndSettle();
        CQuadView* persp = Shown(PANE_PERSPECTIVE);
        if (!persp)
            return;
        const QPoint from = persp->rect().center();
        const std::vector<QPoint> path = {from, from + QPoint(15, 5), from + QPoint(30, 10)};
        bool waited = false;
        QObject watching;
        std::function<void(int)> check = [&](int turns) {
            if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                turns < 3) {
                if (turns < 200)
                    QTimer::singleShot(0, &watching, [&, turns] { check(turns + 1); });
                return;
            }
            if (QWidget* grabber = QWidget::mouseGrabber()) {
                waited = true;
                QTest::keyClick(grabber, Qt::Key_Escape);
            }
        };
        QApplication::setActiveWindow(frame);
        QTest::mouseMove(persp, path.front());
        QTimer::singleShot(0, persp, [&, persp] {
            for (std::size_t i = 1; i < path.size(); ++i) {
                drag_move(persp, path[i]);
                for (int pass = 0; pass < 3; ++pass)
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            QTest::mouseRelease(persp, Qt::LeftButton, {}, path.back());
            QTimer::singleShot(0, &watching, [&] { check(0); });
        });
        QTest::mousePress(persp, Qt::LeftButton, {}, path.front());
        WakeAndSettle();
        EXPECT_FALSE(waited) << "the camera drag held the mouse after its button was up";
        if (CQuadView* front = Shown(PANE_FRONT))
            if (const std::optional<Vector> ball = FindOrigin("BALL"))
                if (const std::optional<QPoint> at = walk_pixel(front, *ball))
                    walk_drag(front, *at, QPoint(18, -12));
    }

    std::vector<WalkStep> Offered()
    {
        std::vector<WalkStep> steps = command_steps(frame, kStageSweepLeftOut);
        add_walk_steps(steps, undo_steps(frame));
        add_walk_steps(steps, layout_steps(frame));
        add_walk_steps(steps, perspective_mode_steps(frame));
        add_walk_steps(steps,
                       gesture_steps(frame, {empty_place(), ActorPlace("the sphere", "BALL"),
                                             PartPlace(), ActorPlace("the light", "LIGHTSOURCE"),
                                             ActorPlace("the camera", "CAMERA"),
                                             ActorPlace("the path", "PATH"),
                                             KnotPlace("the path's first knot", 0),
                                             KnotPlace("the path's second knot", 1)}));
        add_walk_steps(steps, key_steps(frame, {{"Enter", Qt::Key_Return},
                                                {"Esc", Qt::Key_Escape},
                                                {"left arrow", Qt::Key_Left}}));
        add_walk_steps(steps, tool_key_steps(frame, editor->transformTool != nullptr));
        add_walk_steps(steps, tool_drag_steps(
                                  frame, [this] { return editor->transformTool != nullptr; },
                                  [this] { WakeAndSettle(); }));
        add_walk_steps(steps, StageSteps());
        return steps;
    }

    WalkEditor Walk()
    {
        WalkEditor walk;
        for (const StageSweepState& state : stage_sweep_states())
            walk.states.push_back(state.Name());
        walk.prepare = [this](const std::string& name) {
            for (const StageSweepState& state : stage_sweep_states())
                if (state.Name() == name) {
                    // What the last walk left running goes first: a picture
                    // viewer, a command waiting for a click.
                    ASSERT_NO_FATAL_FAILURE(Finish());
                    ASSERT_NO_FATAL_FAILURE(Prepare(state));
                    return;
                }
            ADD_FAILURE() << "no state " << name;
        };
        walk.settle = [this] { WakeAndSettle(); };
        walk.offered = [this] { return Offered(); };
        walk.toolRunning = [this] { return editor->transformTool != nullptr; };
        walk.perspectiveFollowsTool = [this] { return editor->perspMode == PERSP_EDIT; };
        walk.mustOffer = walk_must_offer(true, {"gesture: stage", "camera drag in Camera View",
                                                "camera drag in Camera View after a path edit"});
        walk.finishTool = [this] { KeyNow(Qt::Key_Return); };
        walk.cancelTool = [this] { KeyNow(Qt::Key_Escape); };
        // The picture viewer a command opened is closed; a command waiting
        // for a click stays, for the next step to give it one.
        walk.finish = [] { close_picture_viewers(); };
        walk.files = [this](QFileDialog* dialog) { return FileFor(dialog); };
        walk.check = [this] { return clipboard_view_data(Editor()); };
        return walk;
    }
};

TEST_F(StageWalk, SeriesOfStepsFromEveryStateLeaveThePanesAsRedrawn)
{
    std::printf("left out:");
    for (const auto& [id, reason] : kStageSweepLeftOut)
        std::printf(" %s (%s);", command_label(frame, id).c_str(), reason.c_str());
    std::printf("\n");
    const WalkEditor walk = Walk();
    ASSERT_EQ(walk.states.size(), 4u);
    const long steps = walk_sequences(frame, walk, walk_settings(kCiSeeds, kCiLength));
    EXPECT_GT(steps, 0);
}

} // namespace
