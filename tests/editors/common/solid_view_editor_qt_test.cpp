// The solid view inside the editor base: the idle steps draw the perspective
// pane, the object routines drop an object's primitives through the editor's
// hooks, and a camera drag ends by starting the view again.
#include "core/kernel/message_sink.h"
#include "core/model/object_cache.h"
#include "display/pane_canvas.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/drag_tracker.h"
#include "editors/common/drag_tracker_stage.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/blob_field.h"
#include "tests/editors/common/fake_editor_host.h"
#include "tests/editors/common/fake_stage_drag_host.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr unsigned kIndicators[] = {0};
// This identity is passed to each C3DEditor built below.
const EditorIdentity kIdentity = {1, 131, 1000, 32776, kIndicators, 1, nullptr, 0};

// The pane is 40 by 30 pixels, so the centre pixel read by the tests is row 15, column 20.
constexpr int W = 40;
constexpr int H = 30;

// A frame with four panes without windows; the camera looks along +y from
// 100 units in front of the origin.
class PanesHost : public FakeEditorHost {
public:
    // The camera's Y axis is the direction it looks, and its origin is 100 units back along -y.
    // With scale 1, the 16-unit square at the origin covers the centre pixel of the perspective
    // pane.
    PanesHost()
    {
        view.viewScale = view.verticalViewScale = 1.0;
        view.viewDistance = 100;
        view.zoomRatio = 1;
        view.camera.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        view.camera.origin = Vector{0, -100, 0};
        for (int kind = 0; kind < 4; ++kind) {
            panes[kind] = std::make_unique<CPaneCanvas>();
            CPaneCanvas& p = *panes[kind];
            p.proj.kind = kind;
            p.proj.view = &view;
            p.counter = &counter;
            p.SetClientRect(Rect{0, 0, W, H});
            p.RebuildBuffers(W, H, nullptr, nullptr);
            p.SetupProjection();
            if (kind > 0)
                p.buffer.stateOwner = &panes[0]->buffer;
        }
    }
    int ViewsReady() const override { return 1; }
    // Only the window set in perspWindow counts as the perspective pane, kind 0. Any other widget,
    // or null, gives -1.
    int PaneKindOf(const QWidget* w) const override { return w && w == perspWindow ? 0 : -1; }
    const QWidget* perspWindow = nullptr;
    CPaneCanvas* PaneCanvas(int i) override { return i >= 0 && i < 4 ? panes[i].get() : nullptr; }

    std::unique_ptr<CPaneCanvas> panes[4];
    PrimitiveCounter counter;
};

// The same two-triangle layout as the square in the pick tests, but centred on the origin in the
// x-z plane. It faces the camera and has white faces: six bytes, three per face.
Object* make_square(float half)
{
    Object* o = new_object_geometry(4, 5, 2);
    vset(&o->points[0], -half, 0, -half);
    vset(&o->points[1], half, 0, -half);
    vset(&o->points[2], half, 0, half);
    vset(&o->points[3], -half, 0, half);
    o->edges[0] = Edge{{0, 1}};
    o->edges[1] = Edge{{1, 2}};
    o->edges[2] = Edge{{2, 3}};
    o->edges[3] = Edge{{3, 0}};
    o->edges[4] = Edge{{0, 2}};
    o->faces[0] = Face{{0, 1, 4}};
    o->faces[1] = Face{{4, 2, 3}};
    std::fill(o->face_colors, o->face_colors + 6, uint8_t(255));
    o->flags = OBJ_DEFAULT_FLAGS;
    return o;
}

struct EditorSolidTest : ::testing::Test {
    void SetUp() override
    {
        // The mode is set before Activate, so the first idle steps already run the shaded view.
        editor.perspMode = PERSP_SHADED;
        ASSERT_EQ(editor.Activate(host), 1);
        square = make_square(8);
        list_add_tail(&editor.objectList, &square->node);
        editor.UpdateObjectCache(square);
    }
    void TearDown() override { editor.Deactivate(); }
    // Idle steps until the editor wants no more.
    int RunIdle()
    {
        int steps = 0;
        while (editor.OnIdle(steps) && steps < 10000)
            ++steps;
        return steps;
    }
    uint8_t Centre() const
    {
        const CDisplayBuffer& b = host.panes[0]->buffer;
        return b.pixels[(H / 2) * b.Stride() + W / 2];
    }

    PanesHost host;
    C3DEditor editor{kIdentity};
    Object* square = nullptr;
};

// When the idle run is over, the solid view has turned itself off. Its two primitives are the
// square's two triangles.
TEST_F(EditorSolidTest, IdleStepsShadeThePerspectivePane)
{
    RunIdle();
    EXPECT_FALSE(editor.solidView.On());
    EXPECT_EQ(Centre(), 255) << "a white face squarely seen";
    EXPECT_EQ(editor.solidView.PrimitiveCount(square), 2);
    // The front pane got the wireframe, not the shading.
    const CDisplayBuffer& front = host.panes[1]->buffer;
    EXPECT_NE(front.pixels[(H / 2) * front.Stride() + W / 2], 255);
}

TEST_F(EditorSolidTest, ObjectRoutinesDropThePrimitivesThroughTheHooks)
{
    RunIdle();
    ASSERT_NE(square->shade, nullptr);
    // Updating the cache drops the shaded primitives and marks the object stale.
    editor.UpdateObjectCache(square);
    EXPECT_EQ(square->shade, nullptr);
    EXPECT_TRUE(square->flags & OBJ_CACHE_STALE);
    // A freed object leaves nothing filed behind.
    editor.RestartSolidView();
    // A single step files the square's primitives, so the freed object still has some filed when
    // the scan resumes.
    editor.SolidViewIdleStep(); // files the square
    list_remove(&square->node);
    editor.FreeObject(square);
    square = nullptr;
    RunIdle(); // the scan goes on without the freed primitives
    // The object is gone, so the centre stays unshaded.
    EXPECT_EQ(Centre(), 0);
}

TEST_F(EditorSolidTest, EditModeLeavesThePaneToTheWireframe)
{
    editor.perspMode = PERSP_EDIT;
    RunIdle();
    EXPECT_EQ(editor.solidView.PrimitiveCount(square), 0);
    EXPECT_NE(Centre(), 255);
}

// The press is at x 20 and the release at x 0, which is half the 40-pixel width. That turns the
// camera a quarter turn, so the Y axis goes from +y to -x.
TEST_F(EditorSolidTest, AcceptedDragTurnsTheCameraAndStartsTheViewAgain)
{
    RunIdle();
    QWidget window;
    window.resize(W, H);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    editor.perspAdjustMode = DRAG_TURN;
    // The release is posted for later, so it arrives only once the drag loop is running the event
    // queue.
    QTimer::singleShot(0, &window,
                       [&] { QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(0, 10)); });
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(W / 2, 10));
    EXPECT_EQ(editor.RunDragTracker(&window, W / 2, 10), 1);
    EXPECT_EQ(editor.dragTracker, nullptr);
    // Half the pane's width: a quarter turn, now looking along -x.
    EXPECT_NEAR(host.view.camera.axes.Y.x, -1, 1e-5);
    EXPECT_NEAR(host.view.camera.axes.Y.y, 0, 1e-5);
    EXPECT_TRUE(editor.solidView.On()) << "the drag ends by starting the view again";
    EXPECT_EQ(square->shade, nullptr) << "the turned view files the objects again";
}

TEST_F(EditorSolidTest, ClickInThePerspectivePaneDragsWithTheAdjustMode)
{
    QWidget window;
    window.resize(W, H);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    host.perspWindow = &window;
    // The first press has no adjust mode set, and the editor hands it on to picking.
    EXPECT_EQ(editor.OnLButtonDown(&window, 1, 0, 10, 10), 0) << "no adjust mode: the editor picks";
    editor.perspAdjustMode = DRAG_ZOOM;
    QTimer::singleShot(0, &window, [&] {
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(10 + W / 2, 10));
    });
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(editor.OnLButtonDown(&window, 1, 0, 10, 10), 1);
    // Dragging half the pane width to the right takes the zoom ratio from 1 to e.
    EXPECT_NEAR(host.view.zoomRatio, std::exp(1.0), 1e-9);
}

// A drag whose press was released before its loop began: the release went
// elsewhere (to the box of a question the drag asked on its way in, here
// straight to the pane), so no release will come to the loop.
class ReleasedOnTheWayTracker : public CDragTracker {
public:
    // The button goes up inside BeginDrag, before the loop could wait for it.
    int BeginDrag() override
    {
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(W - 1, 10));
        return CDragTracker::BeginDrag();
    }
};

TEST_F(EditorSolidTest, DragReleasedBeforeItsLoopEndsAtOnceAndKeepsTheCamera)
{
    QWidget window;
    window.resize(W, H);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Had the drag waited for a release, this move and Esc would end it.
    bool waited = false;
    // The lambda acts only if the window holds the mouse grab, that is, while a drag loop waits.
    // Leaving waited false shows the drag ended without one.
    QTimer::singleShot(0, &window, [&] {
        if (QWidget::mouseGrabber() != &window)
            return;
        waited = true;
        QTest::mouseMove(&window, QPoint(W - 1, 10));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(W / 2, 10));
    ReleasedOnTheWayTracker tracker;
    tracker.StartDrag(&editor, &window, W / 2, 10, DRAG_TURN);
    QCoreApplication::processEvents();
    EXPECT_FALSE(waited) << "the drag waited for a release after its button was up";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(tracker.started, 0);
    EXPECT_NEAR(host.view.camera.axes.Y.y, 1.0, 1e-9) << "the camera is as it was";
}

class RefusingUndoEditor : public C3DEditor {
public:
    RefusingUndoEditor() : C3DEditor(kIdentity) {}
    // This refuses every request and counts the calls, so the test can see that EndDrag asked
    // once.
    int AskUndoMemory() override
    {
        ++asked;
        return 0;
    }
    int asked = 0;
};

TEST(StageCameraDrag, RefusedUndoLeavesTheCameraObjectWhereItWas)
{
    PanesHost host;
    RefusingUndoEditor editor;
    ASSERT_EQ(editor.Activate(host), 1);
    FakeStage stage;
    Actor* camera = stage.Add("CAMERA", Vector{0, -100, 0});
    CStageDragTracker tracker(stage);
    tracker.editor = &editor;
    tracker.view = &host.view;
    tracker.pane = host.panes[0].get();
    tracker.paneWidth = W;
    tracker.paneHeight = H;
    // BeginDrag picks the camera actor's object, which the next check counts.
    ASSERT_EQ(tracker.BeginDrag(), 1);
    EXPECT_EQ(editor.picked_count, 1) << "the camera object is picked for the drag";
    tracker.BeginMode(0, 0, DRAG_TURN);
    tracker.MouseMoved(W / 2, 0);
    // The turn from the queued move shows only after QueueEmpty: the half-width move to the right
    // swings Y to +x.
    tracker.QueueEmpty();
    EXPECT_NEAR(host.view.camera.axes.Y.x, 1.0, 1e-5);
    // The undo request is refused, so nothing is recorded, and both the camera object and the view
    // camera go back to where they started.
    EXPECT_EQ(tracker.EndDrag(1), 1);
    EXPECT_EQ(editor.asked, 1);
    EXPECT_EQ(stage.records, 0);
    EXPECT_EQ(camera->object->frame.origin.y, -100.0f);
    EXPECT_NEAR(host.view.camera.axes.Y.y, 1.0, 1e-5) << "the view camera is put back too";
    editor.Deactivate();
}

TEST(DetailSolidView, BlobsAreMeshedBeforeTheyAreShaded)
{
    std::vector<std::string> messages;
    // Messages are collected so that the test can check that meshing reported nothing. The
    // previous sink is put back at the end.
    MessageSink previous = set_message_sink([&](const MessageRequest& r) {
        messages.push_back(r.text);
        return 0;
    });
    PanesHost host;
    CDetailEditor editor;
    editor.perspMode = PERSP_SHADED;
    ASSERT_EQ(editor.Activate(host), 1);
    Object* blob = new_object();
    blob->type = SHAPE_SPHERE;
    blob->size = Vector{8, 8, 8};
    blob->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    blob->blob = new_blob_attributes();
    blob->blob->strength = 1.0f;
    // The pending flag, with blobsDirty cleared, leaves the mesh to be built during the idle
    // steps. The checks then want more than 100 faces, some primitives and a shaded centre.
    blob->state_flags |= STATE_FLAG_BLOB_PENDING;
    blob->flags = OBJ_DEFAULT_FLAGS;
    ASSERT_TRUE(alloc_object_cache(blob));
    list_add_tail(&editor.objectList, &blob->node);
    editor.UpdateObjectCache(blob);
    editor.blobsDirty = 0; // the meshes are not current
    int steps = 0;
    while (editor.OnIdle(steps) && steps < 10000)
        ++steps;
    EXPECT_EQ(editor.blobsDirty, 1);
    EXPECT_FALSE(blob->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_GT(blob->face_count, 100);
    EXPECT_EQ(editor.solidView.PrimitiveCount(blob) > 0, true);
    const CDisplayBuffer& b = host.panes[0]->buffer;
    EXPECT_NE(b.pixels[(H / 2) * b.Stride() + W / 2], 0) << "the meshed blob is shaded";
    EXPECT_TRUE(messages.empty());
    editor.Deactivate();
    set_message_sink(previous);
}

} // namespace
