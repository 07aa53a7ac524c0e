// The pointer gestures and keys a user makes in the Spline editor's panes,
// for the sweeps that start from the states of spline_sweep_fixture.h (a
// group holding a square and a circle outline): where things are in the
// front view's plane, and the clicks, drags, boxes, lassos, tool drags and
// keys, in the front pane or in any pane the layout shows.
#pragma once

#include "tests/editors/sweep/spline_sweep_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/pane_pixel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Where things are, in the front view's plane (world X across, Z up).
namespace spline_places {
inline constexpr Vector kEmpty = {0, 0, 45};         // nothing drawn near it
inline constexpr Vector kSquareEdge = {-50, 0, -25}; // on the square's lower edge
inline constexpr Vector kCircleRight = {75, 0, 0};   // on the circle, a knot of it
inline constexpr Vector kSquareKnot2 = {-25, 0, 25}; // the square's third knot
inline constexpr Vector kSquareKnot3 = {-75, 0, 25}; // its fourth
inline constexpr Vector kSquareLow = {-85, 0, -35};  // a box around the square
inline constexpr Vector kSquareHigh = {-15, 0, 35};  //
inline constexpr Vector kCircleLow = {15, 0, -35};   // a box around the circle
inline constexpr Vector kCircleHigh = {85, 0, 35};   //
inline constexpr Vector kNewOutline[] = {
    {-10, 0, 40}, {10, 0, 55}, {30, 0, 40}, {10, 0, 25}, {-5, 0, 30}};
} // namespace spline_places

// The views each mode is swept in by the gesture sweep and the walk: the
// layout and the perspective pane's mode (-1: the one the editor starts
// with). The perspective pane in Wireframe is drawn from the objects'
// knots, not by the wireframe drawing of the other panes; the front pane
// alone shows no perspective pane.
struct SplineSweepView {
    const char* name;
    int quad;
    int perspMode;
};
inline constexpr SplineSweepView kSplineSweepViews[] = {
    {"quad", 1, -1},
    {"quad, perspective Wireframe", 1, PERSP_WIREFRAME},
    {"front alone", 0, -1},
};

inline Vector spline_plus(const Vector& a, double x, double z)
{
    Vector v;
    vset(&v, a.x + x, a.y, a.z + z);
    return v;
}

// Runs the moves and the release of a drag once: from the first event
// that comes while the pane holds the mouse, or else when called.
class SplineDragPump : public QObject {
public:
    SplineDragPump(QWidget* pane, std::function<void()> run) : pane_(pane), run_(std::move(run)) {}
    void Run()
    {
        if (done_)
            return;
        done_ = true;
        run_();
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (done_ || QWidget::mouseGrabber() != pane_)
            return false;
        Run();
        // The timer tick that woke the capture's loop was meant for it.
        return event->type() == QEvent::Timer;
    }

private:
    QWidget* pane_;
    std::function<void()> run_;
    bool done_ = false;
};

class SplineGestureTest : public SplineSweepTest {
public:
    // The front pane of the layout the state is in.
    CQuadView* Front() const { return Shown(PANE_FRONT); }
    // The pane of that kind shown now: a pane of the quad layout, or the
    // single pane when it shows that kind; null when none does.
    CQuadView* Shown(int kind) const
    {
        if (CQuadView* pane = frame->QuadPane(kind))
            return pane;
        CQuadView* single = frame->SinglePane();
        return single && single->kind() == kind ? single : nullptr;
    }
    QPoint At(const Vector& world) const { return pane_pixel(Front(), world); }

    // The mouse moved over a pane with no button held.
    void Hover(CQuadView* pane, QPoint at)
    {
        const QPointF local(at);
        QMouseEvent event(QEvent::MouseMove, local, pane->mapToGlobal(local), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &event);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A press at the first point, moves through the others with the button
    // held and the release at the last. A press that captures the mouse
    // (a box, a lasso, the transform tool) gets them from inside its own
    // loop, before anything else that loop delivers: the sweep's answers
    // end a capture they find with Esc, as a user who gave up would.
    void DragIn(CQuadView* pane, const std::vector<QPoint>& path,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(pane, nullptr);
        ASSERT_FALSE(path.empty());
        auto pump = std::make_shared<SplineDragPump>(pane, [=] {
            for (size_t i = 1; i < path.size(); ++i) {
                drag_move(pane, path[i]);
                if (!QWidget::mouseGrabber())
                    for (int pass = 0; pass < 3; ++pass)
                        QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            QTest::mouseRelease(pane, Qt::LeftButton, modifiers, path.back());
        });
        qApp->installEventFilter(pump.get());
        QTimer::singleShot(0, pane, [pump] { pump->Run(); });
        QTest::mousePress(pane, Qt::LeftButton, modifiers, path.front());
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        qApp->removeEventFilter(pump.get());
    }
    void ClickIn(CQuadView* pane, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NO_FATAL_FAILURE(Hover(pane, at));
        ASSERT_NO_FATAL_FAILURE(DragIn(pane, {at}, modifiers));
    }
    void ClickAt(const Vector& world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NO_FATAL_FAILURE(ClickIn(Front(), At(world), modifiers));
    }
    void DoubleClickIn(CQuadView* pane, QPoint at)
    {
        ASSERT_NO_FATAL_FAILURE(ClickIn(pane, at));
        QTest::mouseDClick(pane, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A straight drag in a few steps between two pixels of a pane.
    void DragLineIn(CQuadView* pane, QPoint a, QPoint b)
    {
        std::vector<QPoint> path;
        for (int i = 0; i <= 4; ++i)
            path.push_back(a + (b - a) * i / 4);
        ASSERT_NO_FATAL_FAILURE(DragIn(pane, path));
    }
    void DragFrom(const Vector& from, const Vector& to)
    {
        ASSERT_NO_FATAL_FAILURE(DragLineIn(Front(), At(from), At(to)));
    }
    void PressIn(CQuadView* pane, Qt::Key key)
    {
        ASSERT_NE(pane, nullptr);
        QApplication::setActiveWindow(frame);
        QTest::keyClick(pane, key);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    void Press(Qt::Key key) { ASSERT_NO_FATAL_FAILURE(PressIn(Front(), key)); }
    // A box or a lasso around the world rectangle, with that pick method,
    // in a pane.
    void BoxIn(CQuadView* pane, const Vector& low, const Vector& high)
    {
        ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_DRAG_BOX));
        ASSERT_NO_FATAL_FAILURE(DragLineIn(pane, pane_pixel(pane, high), pane_pixel(pane, low)));
    }
    void LassoIn(CQuadView* pane, const Vector& low, const Vector& high)
    {
        ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_LASSO));
        const QRect r = QRect(pane_pixel(pane, low), pane_pixel(pane, high)).normalized();
        ASSERT_NO_FATAL_FAILURE(DragIn(
            pane, {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()}));
    }
    void Box(const Vector& low, const Vector& high) { BoxIn(Front(), low, high); }
    void Lasso(const Vector& low, const Vector& high) { LassoIn(Front(), low, high); }
    // The Move tool started with its key, a drag in the front pane, and
    // Enter to finish it.
    void MoveToolDrag(const Vector& from)
    {
        const Vector before = square->knots[0].frame.origin;
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_M));
        ASSERT_NO_FATAL_FAILURE(DragFrom(from, spline_plus(from, 10, 15)));
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
        EXPECT_NE(square->knots[0].frame.origin.x, before.x) << "the drag moved nothing";
    }
    // Clicks that draw an outline in Add Knots, a move before each click
    // after the first pulling the handle or placing the knot, and a last
    // move that leaves the next segment rubber-banded.
    void DrawOutline(int knots)
    {
        using namespace spline_places;
        for (int i = 0; i < knots; ++i) {
            if (i > 0)
                ASSERT_NO_FATAL_FAILURE(Hover(Front(), At(kNewOutline[i])));
            ASSERT_NO_FATAL_FAILURE(ClickAt(kNewOutline[i]));
        }
        ASSERT_NO_FATAL_FAILURE(Hover(Front(), At(kNewOutline[knots])));
    }
    // A new axis picked in Pick Object, then Add Knots on it.
    void AddKnotsOnNewAxis()
    {
        ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_OBJECT));
        ASSERT_NO_FATAL_FAILURE(Command(ID_NEW_AXIS));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_NO_FATAL_FAILURE(ClickAt(Vector{0, 0, 0}));
        ASSERT_EQ(spline->picked_count, 1);
        ASSERT_NO_FATAL_FAILURE(Command(ID_ADD_KNOTS));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A drag of an item of Knot Control's working copy by an offset, in a
    // pane.
    void DragControlItemIn(CQuadView* pane, int item)
    {
        ASSERT_TRUE((spline->knotControl.shown >> item) & 1) << item;
        const Vector at = knot_control_item_point(spline->knotControl, item);
        ASSERT_NO_FATAL_FAILURE(
            DragLineIn(pane, pane_pixel(pane, at), pane_pixel(pane, spline_plus(at, 8, -12))));
    }
    void DragControlItem(int item) { DragControlItemIn(Front(), item); }

    int quad = 1;
};
