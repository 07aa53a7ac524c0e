// The pointer gestures and keys a user makes in the Spline editor's panes,
// run from each of its modes (those of its Mode menu) in the quad layout,
// the quad layout with the perspective pane in Wireframe, and the front
// pane alone; after each one every pane shows what View/Redraw shows. The
// states are those of spline_sweep_fixture.h: a group holding a square and
// a circle outline.
#include "tests/editors/sweep/spline_sweep_fixture.h"
#include "tests/support/gesture_sweep.h"

#include <QMouseEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The views each mode is swept in: the layout and the perspective pane's
// mode (-1: the one the editor starts with). The perspective pane in
// Wireframe is drawn from the objects' knots, not by the wireframe drawing
// of the other panes; the front pane alone shows no perspective pane.
struct GestureView {
    const char* name;
    int quad;
    int perspMode;
};
constexpr GestureView kViews[] = {
    {"quad", 1, -1},
    {"quad, perspective Wireframe", 1, PERSP_WIREFRAME},
    {"front alone", 0, -1},
};

// Where things are, in the front view's plane (world X across, Z up).
const Vector kEmpty = {0, 0, 45};         // nothing drawn near it
const Vector kSquareEdge = {-50, 0, -25}; // on the square's lower edge
const Vector kCircleRight = {75, 0, 0};   // on the circle, a knot of it
const Vector kSquareKnot2 = {-25, 0, 25}; // the square's third knot
const Vector kSquareKnot3 = {-75, 0, 25}; // its fourth
const Vector kSquareLow = {-85, 0, -35};  // a box around the square
const Vector kSquareHigh = {-15, 0, 35};  //
const Vector kCircleLow = {15, 0, -35};   // a box around the circle
const Vector kCircleHigh = {85, 0, 35};   //
const Vector kNewOutline[] = {{-10, 0, 40}, {10, 0, 55}, {30, 0, 40}, {10, 0, 25}, {-5, 0, 30}};

Vector plus(const Vector& a, double x, double z)
{
    Vector v;
    vset(&v, a.x + x, a.y, a.z + z);
    return v;
}

// Runs the moves and the release of a drag once: from the first event
// that comes while the pane holds the mouse, or else when called.
class DragPump : public QObject {
public:
    DragPump(QWidget* pane, std::function<void()> run) : pane_(pane), run_(std::move(run)) {}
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

class SplineGestureSweep : public SplineSweepTest {
public:
    // The front pane of the layout the state is in.
    CQuadView* Front() const { return quad ? Pane(PANE_FRONT) : frame->SinglePane(); }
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
        ASSERT_FALSE(path.empty());
        auto pump = std::make_shared<DragPump>(pane, [=] {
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
    void DragFrom(const Vector& from, const Vector& to)
    {
        const QPoint a = At(from), b = At(to);
        std::vector<QPoint> path;
        for (int i = 0; i <= 4; ++i)
            path.push_back(a + (b - a) * i / 4);
        ASSERT_NO_FATAL_FAILURE(DragIn(Front(), path));
    }
    void Press(Qt::Key key)
    {
        QApplication::setActiveWindow(frame);
        QTest::keyClick(Front(), key);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A box or a lasso around the world rectangle, with that pick method.
    void Box(const Vector& low, const Vector& high)
    {
        ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_DRAG_BOX));
        ASSERT_NO_FATAL_FAILURE(DragFrom(high, low));
    }
    void Lasso(const Vector& low, const Vector& high)
    {
        ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_LASSO));
        const QRect r = QRect(At(low), At(high)).normalized();
        ASSERT_NO_FATAL_FAILURE(DragIn(
            Front(), {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()}));
    }
    // The Move tool started with its key, a drag in the front pane, and
    // Enter to finish it.
    void MoveToolDrag(const Vector& from)
    {
        const Vector before = square->knots[0].frame.origin;
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_M));
        ASSERT_NO_FATAL_FAILURE(DragFrom(from, plus(from, 10, 15)));
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
        EXPECT_NE(square->knots[0].frame.origin.x, before.x) << "the drag moved nothing";
    }
    // Clicks that draw an outline in Add Knots, a move before each click
    // after the first pulling the handle or placing the knot, and a last
    // move that leaves the next segment rubber-banded.
    void DrawOutline(int knots)
    {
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
    // A drag of an item of Knot Control's working copy by an offset.
    void DragControlItem(int item)
    {
        ASSERT_TRUE((spline->knotControl.shown >> item) & 1) << item;
        const Vector at = knot_control_item_point(spline->knotControl, item);
        ASSERT_NO_FATAL_FAILURE(DragFrom(at, plus(at, 8, -12)));
    }

    // The gestures of a mode, and those it leaves out.
    std::vector<Gesture> Gestures(int mode, std::vector<GestureLeftOut>* leftOut)
    {
        std::vector<Gesture> g;
        auto add = [&](const char* name, std::function<void()> run) {
            g.push_back({name, std::move(run)});
        };
        const bool knots = mode == PICK_ADD_KNOT || mode == PICK_KNOT_CONTROL;
        const Vector item = mode == PICK_EDIT_PATH || knots ? kSquareKnot2 : kSquareEdge;
        const Vector other = mode == PICK_EDIT_PATH || knots ? kSquareKnot3 : kCircleRight;
        add("click on empty space", [=, this] { ClickAt(kEmpty); });
        add("click on an item", [=, this] { ClickAt(item); });
        add("Shift+click on another item", [=, this] { ClickAt(other, Qt::ShiftModifier); });
        add("Ctrl+click on another item", [=, this] { ClickAt(other, Qt::ControlModifier); });
        add("double click on an item", [=, this] {
            ClickAt(item);
            QTest::mouseDClick(Front(), Qt::LeftButton, Qt::NoModifier, At(item));
            WakeAndSettle();
        });
        // The trackers pick what they surround.
        add("Drag Box around the square", [=, this] {
            Box(kSquareLow, kSquareHigh);
            if (mode == PICK_EDIT_PATH)
                EXPECT_EQ(spline->path.picked_knot_count, 4);
            else if (!knots)
                EXPECT_TRUE(square->flags & OBJ_PICKED);
        });
        add("Lasso around the circle", [=, this] {
            Lasso(kCircleLow, kCircleHigh);
            if (!knots && mode != PICK_EDIT_PATH)
                EXPECT_TRUE(circle->flags & OBJ_PICKED);
        });
        add("Esc", [this] { Press(Qt::Key_Escape); });
        add("Enter", [this] { Press(Qt::Key_Return); });
        if (quad) {
            add("click on an item in the top pane",
                [this] { ClickIn(Pane(PANE_TOP), pane_pixel(Pane(PANE_TOP), kSquareEdge)); });
            add("click in the middle of the perspective pane", [this] {
                ClickIn(Pane(PANE_PERSPECTIVE), Pane(PANE_PERSPECTIVE)->rect().center());
            });
        } else {
            leftOut->push_back({"clicks in the other panes", "only the front pane is shown"});
        }
        switch (mode) {
        case PICK_GROUPS:
        case PICK_OBJECT:
            add("Move tool drag of the picked objects", [this] { MoveToolDrag(kSquareEdge); });
            leftOut->push_back({"drag of a knot", "no knots are shown in this mode"});
            break;
        case PICK_EDIT_PATH:
            add("Move tool drag of the picked knots",
                [this] { MoveToolDrag(square->knots[0].frame.origin); });
            leftOut->push_back({"drag of a knot without the Move tool",
                                "a press in Pick Knots picks the knot, it does not drag it"});
            break;
        case PICK_ADD_KNOT:
            add("a drag from empty space", [this] { DragFrom(kEmpty, plus(kEmpty, 20, 10)); });
            add("clicks adding knots", [this] {
                DrawOutline(4);
                // Two knots added and linked; the third is being placed.
                ASSERT_EQ(square->knot_count, 6);
                EXPECT_EQ(knot_next(&square->knots[4], 6), 5);
                EXPECT_EQ(spline->addKnots.step, ADD_PLACE);
            });
            add("clicks adding knots, Esc", [this] {
                DrawOutline(4);
                Press(Qt::Key_Escape);
            });
            add("clicks adding knots, Enter", [this] {
                DrawOutline(4);
                Press(Qt::Key_Return);
            });
            add("clicks adding knots, closed on the first", [this] {
                DrawOutline(4);
                ClickAt(kNewOutline[0]);
            });
            add("clicks adding knots, Pick Object", [this] {
                DrawOutline(4);
                Command(ID_PICK_OBJECT);
            });
            add("four clicks on a new axis", [this] {
                AddKnotsOnNewAxis();
                DrawOutline(4);
            });
            add("knots on a new axis, one moved in Knot Control, Pick Object", [this] {
                AddKnotsOnNewAxis();
                DrawOutline(4);
                ClickAt(kNewOutline[0]);
                Command(ID_KNOT_CONTROL);
                WakeAndSettle();
                ClickAt(kNewOutline[1]);
                DragFrom(kNewOutline[1], plus(kNewOutline[1], 6, 8));
                Command(ID_PICK_OBJECT);
                const Object* axis = nullptr;
                for (Object* o = first_object(&spline->objectList); o;
                     o = next_object(o, &spline->objectList))
                    if (o != group && o != square && o != circle)
                        axis = o;
                ASSERT_NE(axis, nullptr);
                ASSERT_EQ(axis->knot_count, 2);
                EXPECT_GT(axis->knots[1].frame.origin.x, kNewOutline[1].x + 3);
            });
            leftOut->push_back({"drag of a newly added knot",
                                "in Add Knots a drag pulls the handle of the knot it placed; "
                                "knots are moved in Knot Control"});
            break;
        case PICK_KNOT_CONTROL:
            add("drag of the controlled knot", [this] { DragControlItem(CONTROL_KNOT); });
            add("drag of its outgoing handle", [this] { DragControlItem(CONTROL_KNOT_OUT); });
            add("drag of its incoming handle", [this] { DragControlItem(CONTROL_KNOT_IN); });
            add("drag of the next knot", [this] { DragControlItem(CONTROL_NEXT); });
            add("drag of the controlled knot, Pick Knots", [this] {
                DragControlItem(CONTROL_KNOT);
                Command(ID_PICK_KNOTS);
                EXPECT_GT(square->knots[0].frame.origin.x, -75 + 4);
            });
            break;
        default:
            break;
        }
        return g;
    }

    int quad = 1;
};

TEST_F(SplineGestureSweep, EveryGestureInEveryModeLeavesThePanesAsRedrawn)
{
    for (const GestureView& view : kViews)
        for (const SplineModeCommand& mode : spline_mode_commands()) {
            quad = view.quad;
            std::vector<GestureLeftOut> leftOut;
            const std::vector<Gesture> gestures = Gestures(mode.mode, &leftOut);
            sweep_gestures(frame, ModeName(mode) + ", " + view.name,
                           Steps(mode, view.quad, view.perspMode), gestures, leftOut);
        }
}

} // namespace
