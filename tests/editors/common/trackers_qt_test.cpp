// The box and lasso trackers driven by injected mouse and key events on an
// offscreen pane whose own painting stands for its buffer.
#include "editors/common/box_tracker.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/lasso_tracker.h"
#include "tests/support/drag_move.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A pane that paints its "buffer": all black.
class BufferPane : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }
};

QRgb pixel(QWidget& w, int x, int y)
{
    return w.grab().toImage().pixel(x, y) & 0xffffff;
}

struct TrackerTest : ::testing::Test {
    BufferPane pane;

    void SetUp() override
    {
        pane.resize(200, 100);
        pane.show();
        pane.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }

    // Plays the user's part once the drag's loop runs.
    void script(std::function<void()> play) { QTimer::singleShot(0, &pane, std::move(play)); }
    // Sent straight to the pane, so that points beyond the screen's edge
    // arrive as they are.
    void move(int x, int y) { drag_move(&pane, QPoint(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(x, y)); }
};

std::vector<int> box(const CBoxTracker& t)
{
    return {t.rect[0], t.rect[1], t.rect[2], t.rect[3]};
}

TEST_F(TrackerTest, BoxClickWithoutMotionIsOnePixel)
{
    CBoxTracker tracker;
    script([&] { release(40, 30); });
    EXPECT_EQ(tracker.Track(&pane, 40, 30), 1);
    EXPECT_EQ(box(tracker), (std::vector<int>{40, 30, 41, 31}));
    EXPECT_EQ(tracker.tracking, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TrackerTest, BoxIsClampedToThePaneAndTheLimit)
{
    CBoxTracker tracker;
    script([&] {
        move(300, -20);
        release(300, -20);
    });
    EXPECT_EQ(tracker.Track(&pane, 50, 50), 1);
    EXPECT_EQ(box(tracker), (std::vector<int>{50, 0, 200, 51}));

    const QRect limit(10, 10, 40, 40); // 10..49
    script([&] { release(90, 90); });
    EXPECT_EQ(tracker.Track(&pane, 0, 0, &limit), 1);
    EXPECT_EQ(box(tracker), (std::vector<int>{10, 10, 50, 50}));

    const QRect elsewhere(500, 500, 10, 10);
    EXPECT_EQ(tracker.Track(&pane, 0, 0, &elsewhere), 0);
}

TEST_F(TrackerTest, BoxOutlineIsPaintedOverThePaneAndErased)
{
    CBoxTracker tracker;
    QRgb during_edge = 0, during_inside = 0;
    script([&] {
        move(60, 40);
        during_edge = pixel(pane, 35, 20);   // on the top edge
        during_inside = pixel(pane, 40, 30); // inside the box
        release(60, 40);
    });
    EXPECT_EQ(tracker.Track(&pane, 20, 20), 1);
    EXPECT_EQ(during_edge, 0xffffffu);
    EXPECT_EQ(during_inside, 0u);
    EXPECT_EQ(pixel(pane, 35, 20), 0u) << "the pane repainted its buffer";
    EXPECT_EQ(box(tracker), (std::vector<int>{20, 20, 61, 41}));
}

// A pane with an edge (the single pane's sunken border) gives its handlers
// the press from inside the edge: the box, its outline and its limit take
// the moves in the same coordinates, so the box spans the pixels from the
// press to the release exactly.
TEST_F(TrackerTest, BoxOnAPaneWithAnEdgeSpansFromThePressToTheRelease)
{
    constexpr int kEdge = 2;
    pane.setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    CBoxTracker tracker;
    QRgb during_edge = 0, during_outside = 0;
    script([&] {
        move(60 + kEdge, 40 + kEdge);
        during_edge = pixel(pane, 35 + kEdge, 20 + kEdge); // on the top edge
        during_outside = pixel(pane, 35 + kEdge, 20 + kEdge + 1);
        release(60 + kEdge, 40 + kEdge);
    });
    EXPECT_EQ(tracker.Track(&pane, 20, 20), 1);
    EXPECT_EQ(box(tracker), (std::vector<int>{20, 20, 61, 41}));
    EXPECT_EQ(during_edge, 0xffffffu);
    EXPECT_EQ(during_outside, 0u);

    // A press and a release on one pixel: that pixel alone.
    script([&] { release(40 + kEdge, 30 + kEdge); });
    EXPECT_EQ(tracker.Track(&pane, 40, 30), 1);
    EXPECT_EQ(box(tracker), (std::vector<int>{40, 30, 41, 31}));

    // Clamped to the contents, not to the widget with its edge.
    script([&] {
        move(300, -20);
        release(300, -20);
    });
    EXPECT_EQ(tracker.Track(&pane, 50, 50), 1);
    EXPECT_EQ(box(tracker), (std::vector<int>{50, 0, 200 - 2 * kEdge, 51}));
}

TEST_F(TrackerTest, BoxCancelledByEscAndTheRightButton)
{
    CBoxTracker tracker;
    script([&] {
        move(60, 40);
        QTest::keyClick(&pane, Qt::Key_Escape);
    });
    EXPECT_EQ(tracker.Track(&pane, 20, 20), 0);
    EXPECT_EQ(pixel(pane, 35, 20), 0u);

    script([&] {
        move(60, 40);
        QTest::mousePress(&pane, Qt::RightButton, {}, QPoint(60, 40));
    });
    EXPECT_EQ(tracker.Track(&pane, 20, 20), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TrackerTest, BoxRefusedWhileAnotherWindowHoldsTheCapture)
{
    QWidget other;
    other.resize(20, 20);
    other.show();
    other.grabMouse();
    CBoxTracker box_tracker;
    CLassoTracker lasso_tracker;
    EXPECT_EQ(box_tracker.Track(&pane, 5, 5), 0);
    EXPECT_EQ(lasso_tracker.Track(&pane, 5, 5), 0);
    other.releaseMouse();
}

constexpr unsigned kIndicators[] = {0};
const EditorIdentity kDetail = {1, 131, 1000, 32776, kIndicators, 1, nullptr, 0};

// The editor's rubber-band box (Zone Set) is this tracker, recorded as the
// editor's running box tracker while it runs.
TEST_F(TrackerTest, EditorRunsTheBoxTracker)
{
    C3DEditor editor(kDetail);
    bool running = false;
    script([&] {
        running = editor.boxTracker != nullptr;
        move(60, 40);
        release(60, 40);
    });
    Rect r;
    EXPECT_EQ(editor.RunBoxTracker(&pane, 20, 20, &r), 1);
    EXPECT_TRUE(running);
    EXPECT_EQ(editor.boxTracker, nullptr);
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{20, 20, 61, 41}));
}

// Counts the segments drawn.
class CountingLasso : public CLassoTracker {
public:
    void DrawSegment(int x1, int y1, int x2, int y2) override
    {
        ++segments;
        CLassoTracker::DrawSegment(x1, y1, x2, y2);
    }
    int segments = 0;
};

TEST_F(TrackerTest, LassoClickWithoutMotionGivesNoLasso)
{
    CLassoTracker tracker;
    script([&] { release(40, 30); });
    EXPECT_EQ(tracker.Track(&pane, 40, 30), 0);
    EXPECT_EQ(tracker.table.row_count, 0);
}

TEST_F(TrackerTest, LassoTriangleBuildsTheTable)
{
    CountingLasso tracker;
    QRgb during = 0;
    script([&] {
        move(80, 80);
        move(80, 80);                      // the same position adds nothing
        QTest::keyClick(&pane, Qt::Key_A); // swallowed
        move(20, 80);
        during = pixel(pane, 50, 80);
        release(20, 80);
    });
    EXPECT_EQ(tracker.Track(&pane, 50, 20), 1);
    EXPECT_EQ(tracker.segments, 2);
    EXPECT_EQ(pane.keys, 0);
    QTest::keyClick(&pane, Qt::Key_A);
    EXPECT_EQ(pane.keys, 1) << "keys reach the pane again after the lasso";
    EXPECT_EQ(during, 0xffffffu);
    EXPECT_EQ(pixel(pane, 50, 80), 0u) << "the outline is erased";
    EXPECT_EQ(tracker.table.first_row, 0);
    EXPECT_EQ(tracker.table.row_count, 100);
    EXPECT_TRUE(lasso_contains(tracker.table, 50, 60));
    EXPECT_FALSE(lasso_contains(tracker.table, 25, 30));
    EXPECT_FALSE(lasso_contains(tracker.table, 50, 90));
}

TEST_F(TrackerTest, LassoIsClampedToThePane)
{
    CLassoTracker tracker;
    script([&] {
        move(-50, 300);
        move(300, 300);
        release(300, 300);
    });
    EXPECT_EQ(tracker.Track(&pane, 100, 10), 1);
    EXPECT_TRUE(lasso_contains(tracker.table, 100, 99));
    EXPECT_TRUE(lasso_contains(tracker.table, 0, 99));
    EXPECT_TRUE(lasso_contains(tracker.table, 199, 99));
    EXPECT_FALSE(lasso_contains(tracker.table, 100, 100));
}

// On a pane with an edge the lasso runs through the press and the moves in
// the coordinates of the pane's contents.
TEST_F(TrackerTest, LassoOnAPaneWithAnEdgeTakesThePointsFromInsideTheEdge)
{
    constexpr int kEdge = 2;
    pane.setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    CLassoTracker tracker;
    script([&] {
        move(80 + kEdge, 80 + kEdge);
        move(20 + kEdge, 80 + kEdge);
        release(20 + kEdge, 80 + kEdge);
    });
    EXPECT_EQ(tracker.Track(&pane, 50, 20), 1);
    EXPECT_EQ(tracker.table.row_count, 100 - 2 * kEdge);
    // The bottom side runs along row 80.
    EXPECT_TRUE(lasso_contains(tracker.table, 50, 78));
    EXPECT_FALSE(lasso_contains(tracker.table, 50, 81));
    // The slanted sides end at columns 20 and 80.
    EXPECT_FALSE(lasso_contains(tracker.table, 81, 78));
    EXPECT_FALSE(lasso_contains(tracker.table, 19, 78));
}

TEST_F(TrackerTest, LassoCancelledByEscAndTheRightButton)
{
    CLassoTracker tracker;
    script([&] {
        move(80, 80);
        move(20, 80);
        QTest::keyClick(&pane, Qt::Key_Escape);
    });
    EXPECT_EQ(tracker.Track(&pane, 50, 20), 0);
    EXPECT_EQ(tracker.table.row_count, 0);
    EXPECT_EQ(pixel(pane, 50, 80), 0u);

    script([&] {
        move(80, 80);
        QTest::mousePress(&pane, Qt::RightButton, {}, QPoint(80, 80));
    });
    EXPECT_EQ(tracker.Track(&pane, 50, 20), 0);
    EXPECT_EQ(tracker.tracking, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
