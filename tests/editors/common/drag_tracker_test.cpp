// The camera drag's maths and its event sequences, driven without a window:
// the tracker works on a view set-up of its own.
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "display/pane_projection.h"
#include "editors/common/drag_tracker.h"
#include "editors/common/drag_tracker_stage.h"
#include "tests/editors/common/fake_stage_drag_host.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The pane size shared by these tests. Moving the full width W is half a turn, so W/2 = 200 pixels
// is a quarter turn.
constexpr int W = 400;
constexpr int H = 300;

// The camera has unit axes and looks along +y from 200 units behind the origin. With viewDistance
// 200, the point it looks at is the origin.
DragCamera start_camera()
{
    DragCamera c;
    c.frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    c.frame.origin = Vector{0, -200, 0};
    c.zoomRatio = 1.0;
    c.viewDistance = 200.0;
    return c;
}

void expect_vector(const Vector& v, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-5) << what;
    EXPECT_NEAR(v.y, y, 1e-5) << what;
    EXPECT_NEAR(v.z, z, 1e-5) << what;
}

TEST(DragCamera, FullPaneWidthTurnsByHalfATurn)
{
    DragCamera out;
    // From x 300 to -100 is -W, a half turn about up: right and forward both flip, and up stays.
    drag_camera(DRAG_TURN, start_camera(), 300, 100, 300 - W, 100, W, H, &out);
    expect_vector(out.frame.axes.X, -1, 0, 0, "right");
    expect_vector(out.frame.axes.Y, 0, -1, 0, "forward");
    expect_vector(out.frame.axes.Z, 0, 0, 1, "up");
    // Half the width is a quarter turn about the up axis.
    drag_camera(DRAG_TURN, start_camera(), 300, 100, 300 - W / 2, 100, W, H, &out);
    expect_vector(out.frame.axes.Y, -1, 0, 0, "forward after a quarter turn");
    // Down by half the height tips the view down a quarter turn.
    drag_camera(DRAG_TURN, start_camera(), 0, 0, 0, H / 2, W, H, &out);
    expect_vector(out.frame.axes.Y, 0, 0, -1, "forward after tipping");
    expect_vector(out.frame.axes.Z, 0, 1, 0, "up after tipping");
}

TEST(DragCamera, OtherAxesTurnAboutTheViewingAxis)
{
    DragCamera out;
    // Across the pane it tips the view about the right axis ...
    drag_camera(DRAG_TURN_OTHER, start_camera(), 0, 0, -W / 2, 0, W, H, &out);
    expect_vector(out.frame.axes.X, 1, 0, 0, "right stays");
    expect_vector(out.frame.axes.Y, 0, 0, -1, "forward");
    // ... and up and down it rolls about the viewing axis.
    drag_camera(DRAG_TURN_OTHER, start_camera(), 0, 0, 0, H / 2, W, H, &out);
    expect_vector(out.frame.axes.Y, 0, 1, 0, "forward stays");
    expect_vector(out.frame.axes.X, 0, 0, 1, "right rolls");
}

TEST(DragCamera, ZoomStaysWithinItsLimitsAndDistanceHasNone)
{
    struct Case {
        int mode, dx;
        double zoom, distance;
    };
    // The exponent is 2*dx/W. Zoom grows as exp(2*dx/W), so W/2 gives e, and ±10W gives e^±20,
    // which is clamped to the zoom limits. Distance shrinks as exp(-2*dx/W), so W/2 gives 200/e,
    // and -10W gives 200*e^20 with no clamp.
    const Case cases[] = {
        {DRAG_ZOOM, W / 2, std::exp(1.0), 200.0},
        {DRAG_ZOOM, 10 * W, DRAG_MAX_ZOOM, 200.0},
        {DRAG_ZOOM, -10 * W, DRAG_MIN_ZOOM, 200.0},
        {DRAG_DISTANCE, W / 2, 1.0, 200.0 * std::exp(-1.0)},
        {DRAG_DISTANCE, -10 * W, 1.0, 200.0 * std::exp(20.0)},
    };
    for (const Case& c : cases) {
        DragCamera out;
        // Each move also goes 30 pixels down (50 to 80). The unchanged axes show that zoom and
        // distance ignore the vertical part.
        drag_camera(c.mode, start_camera(), 50, 50, 50 + c.dx, 80, W, H, &out);
        EXPECT_NEAR(out.zoomRatio, c.zoom, 1e-9 * c.zoom) << c.mode << " " << c.dx;
        EXPECT_NEAR(out.viewDistance, c.distance, 1e-9 * c.distance) << c.mode << " " << c.dx;
        expect_vector(out.frame.axes.Y, 0, 1, 0, "zoom and distance keep the axes");
    }
}

// A tracker on a view set-up of its own, without a pane or an editor.
struct DragTest : ::testing::Test {
    // The view centre is (10,20,30), and the camera sits 200 units back along -y from it at
    // (10,-180,30). The tracker turns about that centre.
    DragTest()
    {
        view.centre = Vector{10, 20, 30};
        view.viewDistance = 200;
        view.zoomRatio = 1.0;
        view.camera = start_camera().frame;
        view.camera.origin = Vector{10, -180, 30};
        tracker.view = &view;
        tracker.paneWidth = W;
        tracker.paneHeight = H;
    }
    void Begin(int x, int y, int mode)
    {
        ASSERT_EQ(tracker.BeginDrag(), 1);
        tracker.BeginMode(x, y, mode);
    }
    PaneViewSetup view;
    CDragTracker tracker;
};

TEST_F(DragTest, CameraStaysAtItsDistanceFromTheTarget)
{
    // A quarter turn gives forward -x. The origin is centre minus 200 times forward: (10,20,30) +
    // (200,0,0) = (210,20,30).
    Begin(300, 100, DRAG_TURN);
    tracker.MouseMoved(300 - W / 2, 100);
    EXPECT_TRUE(tracker.QueueEmpty());
    // Looking along -x now, 200 units from the view centre.
    expect_vector(view.camera.axes.Y, -1, 0, 0, "forward");
    expect_vector(view.camera.origin, 210, 20, 30, "origin");
}

TEST_F(DragTest, MovesAreCoalescedAndARepeatedPointIsIgnored)
{
    Begin(100, 100, DRAG_TURN);
    // Two moves before QueueEmpty are applied as one update. QueueEmpty returns true when it
    // applied a move and false when the point matches the last one computed.
    tracker.MouseMoved(120, 100);
    tracker.MouseMoved(140, 100);
    tracker.QueueEmpty();
    EXPECT_EQ(tracker.updates, 1);
    tracker.MouseMoved(140, 100);
    EXPECT_FALSE(tracker.QueueEmpty()) << "the same point again computes nothing";
    EXPECT_EQ(tracker.updates, 1);
    tracker.LeftReleased();
    EXPECT_EQ(tracker.updates, 1) << "nothing pending at the release";
}

TEST_F(DragTest, RightButtonTurnsAboutTheOtherAxesUntilReleased)
{
    Begin(100, 100, DRAG_TURN);
    tracker.MouseMoved(100 - W / 2, 100); // a quarter turn, not yet applied
    // The pending quarter turn is applied before the mode changes to the other axes, so the roll
    // starts from a camera facing -x.
    EXPECT_TRUE(tracker.RightPressed(100 - W / 2, 100));
    EXPECT_EQ(tracker.mode, DRAG_TURN_OTHER);
    expect_vector(view.camera.axes.Y, -1, 0, 0, "the turn so far was applied first");
    // A move down now rolls about the new forward axis (-x).
    tracker.MouseMoved(100 - W / 2, 100 + H / 2);
    tracker.QueueEmpty();
    expect_vector(view.camera.axes.Y, -1, 0, 0, "forward kept while rolling");
    expect_vector(view.camera.axes.Z, 0, -1, 0, "up rolled a quarter turn");
    tracker.RightReleased(100 - W / 2, 100 + H / 2);
    EXPECT_EQ(tracker.mode, DRAG_TURN);
    // RightReleased restarts the turn from the release point. The next move is measured from (100
    // - W/2, 100 + H/2), not from the first press.
    EXPECT_EQ(tracker.modeY, 100 + H / 2);
    // The turn goes on from the rolled camera: a move across turns about
    // its up axis, now -y.
    tracker.MouseMoved(100 - W, 100 + H / 2);
    tracker.LeftReleased();
    EXPECT_EQ(tracker.EndDrag(1), 1);
    expect_vector(view.camera.axes.Y, 0, 0, -1, "forward after the second turn");
    expect_vector(view.camera.axes.Z, 0, -1, 0, "up kept");
}

TEST_F(DragTest, RightButtonCancelsZoomAndDistance)
{
    for (int mode : {DRAG_ZOOM, DRAG_DISTANCE}) {
        Begin(100, 100, mode);
        // RightPressed returns false in zoom and distance modes, and the mode stays as it was.
        EXPECT_FALSE(tracker.RightPressed(100, 100)) << mode;
        EXPECT_EQ(tracker.mode, mode);
    }
}

// The values saved at BeginDrag are restored exactly, so EXPECT_EQ is used for them rather than a
// tolerance.
TEST_F(DragTest, CancelRestoresTheStartingCameraExactly)
{
    const PaneViewSetup before = view;
    Begin(100, 100, DRAG_ZOOM);
    tracker.MouseMoved(300, 100);
    tracker.QueueEmpty();
    EXPECT_GT(view.zoomRatio, 1.0);
    // Changing to a turn partway through the drag does not keep the earlier zoom: a cancel still
    // restores the starting zoom ratio.
    tracker.SwitchMode(300, 100, DRAG_TURN);
    tracker.MouseMoved(200, 150);
    tracker.QueueEmpty();
    EXPECT_EQ(tracker.EndDrag(0), 1);
    EXPECT_EQ(view.zoomRatio, before.zoomRatio);
    EXPECT_EQ(view.viewDistance, before.viewDistance);
    expect_vector(view.camera.origin, 10, -180, 30, "origin");
    expect_vector(view.camera.axes.Y, 0, 1, 0, "forward");
}

// --- The Stage editor's camera drag ---------------------------------------------------

Bar* add_bar(Actor* actor, unsigned type, int start, int end, const char* name)
{
    Bar* bar = new_bar(type, name);
    bar->start = uint16_t(start);
    bar->end = uint16_t(end);
    list_add_tail(&actor->bars[BARS_ALIGNMENT], &bar->node);
    return bar;
}

TEST(AlignmentBarAt, TheBarInForceOrTheOneBefore)
{
    FakeStage stage;
    Actor* a = stage.Add("CAMERA", Vector{0, 0, 0});
    EXPECT_EQ(alignment_bar_at(a, 5), nullptr) << "no bars";
    Bar* first = add_bar(a, BAR_TRACK | BAR_NAMED, 1, 10, "BALL");
    Bar* second = add_bar(a, BAR_TRACK | BAR_NAMED, 20, 30, "CUBE");
    const struct {
        int frame;
        const Bar* expected;
    } cases[] = {{1, first}, {10, first}, {15, first}, {20, second}, {30, second}, {31, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(alignment_bar_at(a, c.frame), c.expected) << c.frame;
}

struct StageDragTest : ::testing::Test {
    StageDragTest() : tracker(stage)
    {
        view.viewScale = view.verticalViewScale = 2.0;
        view.viewDistance = 100;
        view.zoomRatio = 1.0;
        view.camera.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        view.camera.origin = Vector{0, -100, 0};
        tracker.view = &view;
        tracker.paneWidth = W;
        tracker.paneHeight = H;
        // The camera actor sits where the view camera is, at (0,-100,0). The ball is 150 units
        // ahead along +y.
        camera = stage.Add("CAMERA", Vector{0, -100, 0});
        ball = stage.Add("BALL", Vector{0, 50, 0});
    }
    FakeStage stage;
    PaneViewSetup view;
    CStageDragTracker tracker;
    Actor* camera;
    Actor* ball;
};

TEST_F(StageDragTest, CameraTurnsAboutTheObjectItTracks)
{
    // The camera tracks BALL over frames 1 to 100, so the drag turns about the ball's position.
    add_bar(camera, BAR_TRACK | BAR_NAMED, 1, 100, "BALL");
    stage.editingPath = 1;
    ASSERT_EQ(tracker.BeginDrag(), 1);
    EXPECT_EQ(stage.pathSaves, 1);
    EXPECT_EQ(tracker.cameraObject, camera->object);
    EXPECT_EQ(tracker.fromList, 1) << "no actor selected: the first of the list";
    expect_vector(tracker.target, 0, 50, 0, "target");
    // 150 units from camera to ball over a viewDistance of 100 gives a ratio of 1.5.
    EXPECT_DOUBLE_EQ(tracker.distanceRatio, 1.5);

    tracker.BeginMode(200, 100, DRAG_TURN);
    tracker.MouseMoved(200 - W / 2, 100);
    tracker.QueueEmpty();
    // The view turned a quarter about the ball, at 1.5 x its distance; the
    // camera object itself only moves when the drag is accepted.
    expect_vector(view.camera.origin, 150, 50, 0, "view camera");
    expect_vector(camera->object->frame.origin, 0, -100, 0, "object during the drag");

    EXPECT_EQ(tracker.EndDrag(1), 1);
    // Accepting copies the view's camera into the camera object and records the change once.
    expect_vector(camera->object->frame.origin, 150, 50, 0, "object after the drag");
    EXPECT_FLOAT_EQ(camera->object->size.y, 100.0f);
    EXPECT_FLOAT_EQ(camera->object->size.x, W / 2.0f);
    EXPECT_FLOAT_EQ(camera->object->size.z, H / 2.0f);
    EXPECT_EQ(stage.records, 1);
}

TEST_F(StageDragTest, WithoutATargetTheCameraTurnsAboutThePointItLooksAt)
{
    stage.selected = ball;
    ASSERT_EQ(tracker.BeginDrag(), 1);
    EXPECT_EQ(tracker.cameraObject, ball->object);
    EXPECT_EQ(tracker.fromList, 0);
    // With no track bar, the target is the view origin plus viewDistance along forward: (0,-100,0)
    // + 100*(0,1,0) = (0,0,0), at ratio 1.0.
    expect_vector(tracker.target, 0, 0, 0, "view origin + distance along forward");
    EXPECT_DOUBLE_EQ(tracker.distanceRatio, 1.0);
    tracker.BeginMode(0, 0, DRAG_ZOOM);
    tracker.MouseMoved(W / 2, 0);
    tracker.LeftReleased();
    EXPECT_EQ(tracker.EndDrag(1), 1);
    EXPECT_FLOAT_EQ(ball->object->size.x, float(W / (2.0 * std::exp(1.0)) / 2));
}

TEST_F(StageDragTest, CancelLeavesTheCameraObjectAndViewAsTheyWere)
{
    ASSERT_EQ(tracker.BeginDrag(), 1);
    tracker.BeginMode(0, 0, DRAG_DISTANCE);
    tracker.MouseMoved(W, 0);
    tracker.QueueEmpty();
    // A cancel after a distance move leaves the object, the view camera and viewDistance
    // unchanged, and records nothing.
    EXPECT_EQ(tracker.EndDrag(0), 1);
    expect_vector(camera->object->frame.origin, 0, -100, 0, "object");
    expect_vector(view.camera.origin, 0, -100, 0, "view");
    EXPECT_EQ(view.viewDistance, 100);
    EXPECT_EQ(stage.records, 0);
}

TEST_F(StageDragTest, PlainViewDragWhenTheCameraViewIsOff)
{
    stage.cameraView = 0;
    ASSERT_EQ(tracker.BeginDrag(), 1);
    // With the camera view off, no object is tied to the drag even though actors exist.
    EXPECT_EQ(tracker.cameraObject, nullptr);
}

} // namespace
