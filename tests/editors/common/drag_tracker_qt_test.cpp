// The camera drag's modal loop on an offscreen pane: real mouse and key
// events reach the tracker through the application's event loop.
#include "display/pane_projection.h"
#include "editors/common/drag_tracker.h"
#include "tests/support/drag_move.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Counts the key presses that reach the pane, so a key the tracker's loop swallows leaves keys at
// 0.
class KeyCountingPane : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

struct DragLoopTest : ::testing::Test {
    void SetUp() override
    {
        // The widget is the same 200 by 100 pixels as paneWidth and paneHeight below, so the pixel
        // distances of the real events use the tracker's own scale.
        pane.resize(200, 100);
        pane.show();
        pane.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        view.viewDistance = 100;
        view.zoomRatio = 1;
        view.camera.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        view.camera.origin = Vector{0, -100, 0};
        tracker.window = &pane;
        tracker.view = &view;
        tracker.paneWidth = 200;
        tracker.paneHeight = 100;
    }
    // A zero-delay single shot runs the script only once the event loop turns, which happens
    // inside Track, so the events arrive while the modal loop is running.
    void script(std::function<void()> play) { QTimer::singleShot(0, &pane, std::move(play)); }
    void move(int x, int y) { drag_move(&pane, QPoint(x, y)); }
    int Run(int x, int y, int mode)
    {
        EXPECT_EQ(tracker.BeginDrag(), 1);
        tracker.BeginMode(x, y, mode);
        // Track returns 1 when the drag is accepted and 0 when it is cancelled, as the two tests
        // show.
        return tracker.Track();
    }

    KeyCountingPane pane;
    PaneViewSetup view;
    CDragTracker tracker;
};

TEST_F(DragLoopTest, RightButtonSwitchesTheTurnAndTheReleaseKeepsTheCamera)
{
    int modeWhileHeld = 0, modeAfter = 0;
    script([&] {
        move(150, 50);
        QTest::mousePress(&pane, Qt::RightButton, {}, QPoint(150, 50));
        modeWhileHeld = tracker.mode;
        QTest::keyClick(&pane, Qt::Key_A); // swallowed
        QTest::mouseRelease(&pane, Qt::RightButton, {}, QPoint(150, 50));
        modeAfter = tracker.mode;
        // Back from x 150 to 50: the turn resumes where the right button was released, so these
        // -100 pixels undo the first +100.
        move(50, 50);
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(50, 50));
    });
    EXPECT_EQ(Run(50, 50, DRAG_TURN), 1);
    EXPECT_EQ(modeWhileHeld, DRAG_TURN_OTHER);
    EXPECT_EQ(modeAfter, DRAG_TURN);
    EXPECT_EQ(pane.keys, 0);
    // Half the width turned, the other half turned back: facing +y again.
    EXPECT_NEAR(view.camera.axes.Y.y, 1.0, 1e-5);
    // No widget keeps the mouse grab once Track has returned.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(tracker.looping, 0);
}

TEST_F(DragLoopTest, EscapeAndTheRightButtonWhileZoomingCancel)
{
    script([&] {
        move(150, 50);
        QTest::keyClick(&pane, Qt::Key_Escape);
    });
    EXPECT_EQ(Run(50, 50, DRAG_TURN), 0);

    // In zoom mode the right button ends the loop with 0 rather than switching mode.
    script([&] {
        move(150, 50);
        QTest::mousePress(&pane, Qt::RightButton, {}, QPoint(150, 50));
    });
    EXPECT_EQ(Run(50, 50, DRAG_ZOOM), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
