// The pointer gestures and keys a user makes in the Spline editor's panes,
// run from each of its modes (those of its Mode menu) in the quad layout,
// the quad layout with the perspective pane in Wireframe, and the front
// pane alone; after each one every pane shows what View/Redraw shows. The
// states are those of spline_sweep_fixture.h: a group holding a square and
// a circle outline.
#include "tests/editors/sweep/spline_gestures.h"
#include "tests/support/gesture_sweep.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace spline_places;

// Builds, for one mode, the list of gestures that sweep_gestures runs, and fills `leftOut` with
// the gestures the mode cannot run and why; it reads the member `quad`, so the caller must set it
// first.
class SplineGestureSweep : public SplineGestureTest {
public:
    // The gestures of a mode, and those it leaves out.
    std::vector<Gesture> Gestures(int mode, std::vector<GestureLeftOut>* leftOut)
    {
        std::vector<Gesture> g;
        // Each gesture is a name and a deferred action; `add` appends to `g` by reference, so
        // every call lands in the vector returned at the end.
        auto add = [&](const char* name, std::function<void()> run) {
            g.push_back({name, std::move(run)});
        };
        // Add Knots and Knot Control work on knots; Edit Path also targets knots, but it gets its
        // own trackers and drag checks below.
        const bool knots = mode == PICK_ADD_KNOT || mode == PICK_KNOT_CONTROL;
        // Knot modes aim at knots 2 and 3 of the square and the object modes at the square's edge
        // and the circle's right side; for example, in Pick Groups, Shift+click lands on
        // kCircleRight.
        const Vector item = mode == PICK_EDIT_PATH || knots ? kSquareKnot2 : kSquareEdge;
        const Vector other = mode == PICK_EDIT_PATH || knots ? kSquareKnot3 : kCircleRight;
        // `[=, this]` copies `item`, `other` and `mode` into each action, because the actions run
        // after Gestures has returned and its locals are gone.
        add("click on empty space", [=, this] { ClickAt(kEmpty); });
        add("click on an item", [=, this] { ClickAt(item); });
        add("Shift+click on another item", [=, this] { ClickAt(other, Qt::ShiftModifier); });
        add("Ctrl+click on another item", [=, this] { ClickAt(other, Qt::ControlModifier); });
        add("double click on an item", [=, this] {
            // A plain click first, then the double click at the same pixel of the front pane, so
            // the double click follows a press on the item.
            ClickAt(item);
            QTest::mouseDClick(Front(), Qt::LeftButton, Qt::NoModifier, At(item));
            WakeAndSettle();
        });
        // The trackers pick what they surround.
        add("Drag Box around the square", [=, this] {
            Box(kSquareLow, kSquareHigh);
            // In Edit Path the box must pick all four of the square's knots, and in the object
            // modes the square itself; the knot modes check nothing here.
            if (mode == PICK_EDIT_PATH)
                EXPECT_EQ(spline->path.picked_knot_count, 4);
            else if (!knots)
                EXPECT_TRUE(square->flags & OBJ_PICKED);
        });
        add("Lasso around the circle", [=, this] {
            Lasso(kCircleLow, kCircleHigh);
            // Only the object modes check that the lasso picked the circle.
            if (!knots && mode != PICK_EDIT_PATH)
                EXPECT_TRUE(circle->flags & OBJ_PICKED);
        });
        add("Esc", [this] { Press(Qt::Key_Escape); });
        add("Enter", [this] { Press(Qt::Key_Return); });
        // These pane clicks exist only in the quad layout; otherwise they are recorded as left
        // out, so the sweep can report them.
        if (quad) {
            add("click on an item in the top pane",
                [this] { ClickIn(Pane(PANE_TOP), pane_pixel(Pane(PANE_TOP), kSquareEdge)); });
            add("click in the middle of the perspective pane", [this] {
                ClickIn(Pane(PANE_PERSPECTIVE), Pane(PANE_PERSPECTIVE)->rect().center());
            });
        } else {
            leftOut->push_back({"clicks in the other panes", "only the front pane is shown"});
        }
        // Each mode adds its own drags; any mode not listed adds none.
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
            add("a drag from empty space",
                [this] { DragFrom(kEmpty, spline_plus(kEmpty, 20, 10)); });
            add("clicks adding knots", [this] {
                // In Add Knots, DrawOutline(4) clicks four points of the new outline, and the
                // checks below test the knot records this leaves behind.
                DrawOutline(4);
                // Two knots added and linked; the third is being placed.
                ASSERT_EQ(square->knot_count, 6);
                EXPECT_EQ(knot_next(&square->knots[4], 6), 5);
                EXPECT_EQ(spline->addKnots.step, ADD_PLACE);
            });
            // The next four gestures end the same outline in different ways: Esc, Enter, a click
            // closing it on its first point, and a switch to Pick Object.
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
                DragFrom(kNewOutline[1], spline_plus(kNewOutline[1], 6, 8));
                Command(ID_PICK_OBJECT);
                // The new axis is found as any object that is neither the group nor one of the two
                // outlines; if several qualify, the last one in list order is kept.
                const Object* axis = nullptr;
                for (Object* o = first_object(&spline->objectList); o;
                     o = next_object(o, &spline->objectList))
                    if (o != group && o != square && o != circle)
                        axis = o;
                ASSERT_NE(axis, nullptr);
                ASSERT_EQ(axis->knot_count, 2);
                // The drag moved knot 1 by 6 along x, so an x more than 3 past its clicked place
                // shows that the move was kept after leaving Knot Control.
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
                // The knot must still be moved after the switch to Pick Knots, not reset by the
                // mode change.
                EXPECT_GT(square->knots[0].frame.origin.x, -75 + 4);
            });
            break;
        default:
            break;
        }
        return g;
    }
};

TEST_F(SplineGestureSweep, EveryGestureInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SplineSweepView& view : kSplineSweepViews)
        for (const SplineModeCommand& mode : spline_mode_commands()) {
            // `quad` is set before Gestures is called, because Gestures reads it; `leftOut` starts
            // empty for each mode and view.
            quad = view.quad;
            std::vector<GestureLeftOut> leftOut;
            const std::vector<Gesture> gestures = Gestures(mode.mode, &leftOut);
            sweep_gestures(frame, ModeName(mode) + ", " + view.name,
                           Steps(mode, view.quad, view.perspMode), gestures, leftOut);
        }
}

} // namespace
