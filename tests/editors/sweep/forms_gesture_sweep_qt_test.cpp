// The pointer gestures of the Forms editor's panes, run from each of its
// modes (Edit, Add, Delete, and each CrossSection pick waiting for its
// click) in the quad layout and in the front pane alone: clicks on empty
// space and on points, with Shift and with Ctrl, double clicks, boxes and
// lassos, drags of points, the Add and Delete drags, several Add clicks in a
// row, the right button's pop-up menu and the keys that end a state. After
// each every pane shows what View/Redraw shows. In Edit mode two former
// points of the front pane are picked, so that both layouts show the picks.
#include "tests/editors/sweep/forms_sweep_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/gesture_sweep.h"
#include "tests/support/pane_pixel.h"

#include <QMouseEvent>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FormsGestureSweep : public FormsSweepTest {
public:
    std::vector<int> EditPicks() override { return {Former(0, 2), Former(0, 5)}; }

    // The pane of that kind the layout shows: a pane of the quad layout, or
    // the single pane when it shows that kind; null when none does.
    CQuadView* PaneOf(int kind) const
    {
        if (frame->QuadLayout())
            return frame->QuadPane(kind);
        return kind == PANE_FRONT ? frame->SinglePane() : nullptr;
    }
    // The pixel of an edit-object point in the pane of that kind.
    QPoint At(int kind, int point)
    {
        return pane_pixel(PaneOf(kind), forms->editObject->points[point]);
    }
    // A spot of the pane far from every point.
    QPoint Empty(int kind) { return QPoint(12, PaneOf(kind)->height() - 12); }
    // The middle of the pane.
    QPoint Middle(int kind) { return PaneOf(kind)->rect().center(); }

    // A press at the first point, moves through the others and the release
    // at the last; the release comes from the event loop, so that it also
    // ends a drag that the press runs in a loop of its own. `whileDown` acts
    // before the release.
    void Press(int kind, const std::vector<QPoint>& path,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const std::function<void()>& whileDown = {})
    {
        CQuadView* pane = PaneOf(kind);
        ASSERT_NE(pane, nullptr);
        QApplication::setActiveWindow(frame);
        press_along(pane, path, modifiers, whileDown);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A click, the mouse moved there first.
    void Click(int kind, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseMove(PaneOf(kind), at);
        Press(kind, {at}, modifiers);
    }
    // A straight drag in a few steps.
    void DragLine(int kind, QPoint from, QPoint to,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        std::vector<QPoint> path;
        for (int i = 0; i <= 4; ++i)
            path.push_back(from + (to - from) * i / 4);
        Press(kind, path, modifiers);
    }
    // A box drag from corner to corner around two points (a point and
    // itself: around one).
    void BoxAround(int kind, int from, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint a = At(kind, from), b = At(kind, to);
        DragLine(kind, QPoint(std::min(a.x(), b.x()) - 6, std::min(a.y(), b.y()) - 6),
                 QPoint(std::max(a.x(), b.x()) + 6, std::max(a.y(), b.y()) + 6), modifiers);
    }
    // A closed lasso around a square of the pane.
    void Lasso(int kind, QPoint centre, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect r(centre - QPoint(8, 8), centre + QPoint(8, 8));
        Press(kind, {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()},
              modifiers);
    }
    // A click, then the second click of a double click; each press may run
    // a drag loop, so its release comes from the event loop.
    void DoubleClick(int kind, QPoint at)
    {
        Click(kind, at);
        CQuadView* pane = PaneOf(kind);
        QTimer::singleShot(0, pane, [=] { QTest::mouseRelease(pane, Qt::LeftButton, {}, at); });
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), pane->mapToGlobal(QPointF(at)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &second);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // The right button, which opens the editor's pop-up menu (closed again
    // by the sweep's answers).
    void RightClick(int kind, QPoint at)
    {
        CQuadView* pane = PaneOf(kind);
        QTest::mouseMove(pane, at);
        QTest::mousePress(pane, Qt::RightButton, {}, at);
        QTest::mouseRelease(pane, Qt::RightButton, {}, at);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    void Key(int kind, Qt::Key key)
    {
        QApplication::setActiveWindow(frame);
        QTest::keyClick(PaneOf(kind), key);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A pick method chosen through its command (Mode/Pick Method).
    void Method(unsigned id)
    {
        frame->Commands()->update_action(id);
        frame->Commands()->action(id)->trigger();
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    // The gestures of a state in the layout, and those it leaves out.
    std::vector<Gesture> Gestures(const FormsSweepState& state, bool quad,
                                  std::vector<GestureLeftOut>& leftOut);
};

using G = FormsGestureSweep;

// What every state takes: the click on nothing, the pop-up menu, the keys
// that end a state, and in the quad layout the perspective pane, which
// shows the mesh and takes no pick.
void add_common(G& t, bool quad, std::vector<Gesture>& out)
{
    out.push_back({"a click on empty space", [&t] { t.Click(PANE_FRONT, t.Empty(PANE_FRONT)); }});
    out.push_back({"Drag Box: a box from empty space", [&t] {
                       t.Method(ID_PICK_DRAG_BOX);
                       const QPoint at = t.Empty(PANE_FRONT);
                       t.DragLine(PANE_FRONT, at, at + QPoint(30, -30));
                   }});
    out.push_back({"Lasso: a lasso around empty space", [&t] {
                       t.Method(ID_PICK_LASSO);
                       t.Lasso(PANE_FRONT, t.Empty(PANE_FRONT) + QPoint(8, -8));
                   }});
    out.push_back({"the right button (pop-up menu)",
                   [&t] { t.RightClick(PANE_FRONT, t.Empty(PANE_FRONT)); }});
    out.push_back({"Esc", [&t] { t.Key(PANE_FRONT, Qt::Key_Escape); }});
    out.push_back({"Enter", [&t] { t.Key(PANE_FRONT, Qt::Key_Return); }});
    if (quad) {
        out.push_back({"a click in the perspective pane",
                       [&t] { t.Click(PANE_PERSPECTIVE, t.Middle(PANE_PERSPECTIVE)); }});
        out.push_back({"a drag in the perspective pane", [&t] {
                           const QPoint at = t.Middle(PANE_PERSPECTIVE);
                           t.DragLine(PANE_PERSPECTIVE, at, at + QPoint(20, 10));
                       }});
    }
}

void add_edit(G& t, bool quad, std::vector<Gesture>& out)
{
    // Former(0, 2) and Former(0, 5) are picked.
    out.push_back({"a click on a former point (picked and dragged nowhere)",
                   [&t] { t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 3))); }});
    out.push_back({"a double click on a former point",
                   [&t] { t.DoubleClick(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 3))); }});
    out.push_back({"Shift and a click on a former point", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 3)), Qt::ShiftModifier);
                       ASSERT_EQ(t.forms->picks.points.count, 3);
                   }});
    out.push_back({"Shift and a click on a picked point", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 2)), Qt::ShiftModifier);
                   }});
    out.push_back({"Shift and a click on empty space",
                   [&t] { t.Click(PANE_FRONT, t.Empty(PANE_FRONT), Qt::ShiftModifier); }});
    out.push_back({"Ctrl and a click (the picks dragged nowhere)", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 3)), Qt::ControlModifier);
                   }});
    out.push_back({"Ctrl and a drag of the picks", [&t] {
                       const Vector before = t.forms->editObject->points[t.Former(0, 2)];
                       const QPoint at = t.Empty(PANE_FRONT);
                       t.DragLine(PANE_FRONT, at, at + QPoint(10, -15), Qt::ControlModifier);
                       ASSERT_NE(t.forms->editObject->points[t.Former(0, 2)].x, before.x);
                   }});
    out.push_back({"a drag of a former point", [&t] {
                       const Vector before = t.forms->editObject->points[t.Former(0, 3)];
                       const QPoint p = t.At(PANE_FRONT, t.Former(0, 3));
                       t.DragLine(PANE_FRONT, p, p + QPoint(-15, 4));
                       ASSERT_NE(t.forms->editObject->points[t.Former(0, 3)].x, before.x);
                   }});
    out.push_back({"a drag given up with Esc", [&t] {
                       const QPoint p = t.At(PANE_FRONT, t.Former(1, 6));
                       CQuadView* pane = t.PaneOf(PANE_FRONT);
                       t.Press(PANE_FRONT, {p, p + QPoint(10, 10), p + QPoint(20, 20)},
                               Qt::NoModifier, [pane] { QTest::keyClick(pane, Qt::Key_Escape); });
                   }});
    out.push_back({"Drag Box: a box around two former points", [&t] {
                       t.Method(ID_PICK_DRAG_BOX);
                       t.BoxAround(PANE_FRONT, t.Former(1, 3), t.Former(1, 4));
                       ASSERT_EQ(t.forms->picks.points.count, 2);
                   }});
    out.push_back({"Drag Box: Shift and a box around a former point", [&t] {
                       t.Method(ID_PICK_DRAG_BOX);
                       t.BoxAround(PANE_FRONT, t.Former(0, 3), t.Former(0, 3), Qt::ShiftModifier);
                   }});
    out.push_back({"Lasso: a lasso around a former point", [&t] {
                       t.Method(ID_PICK_LASSO);
                       t.Lasso(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, 3)));
                       ASSERT_EQ(t.forms->picks.points.count, 1);
                   }});
    out.push_back({"Lasso: Shift and a lasso around a former point", [&t] {
                       t.Method(ID_PICK_LASSO);
                       t.Lasso(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 6)), Qt::ShiftModifier);
                   }});
    if (!quad)
        return;
    out.push_back(
        {"a click on a section point", [&t] { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(4))); }});
    out.push_back({"Shift and a click on a section point (another group than the picks)",
                   [&t] { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(4)), Qt::ShiftModifier); }});
    out.push_back({"a drag of a section point", [&t] {
                       const QPoint p = t.At(PANE_TOP, t.Section(4));
                       t.DragLine(PANE_TOP, p, p + QPoint(20, 6));
                   }});
    out.push_back({"a drag of a former point in the right pane", [&t] {
                       const QPoint p = t.At(PANE_RIGHT, t.Former(2, 5));
                       t.DragLine(PANE_RIGHT, p, p + QPoint(12, 0));
                   }});
    out.push_back({"Drag Box: a box around section points", [&t] {
                       t.Method(ID_PICK_DRAG_BOX);
                       t.BoxAround(PANE_TOP, t.Section(0), t.Section(3));
                   }});
}

void add_add(G& t, bool quad, std::vector<Gesture>& out)
{
    out.push_back({"a click on a former point (a slice added)", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 5)));
                       ASSERT_EQ(t.forms->forms.S, 9);
                   }});
    out.push_back({"three clicks adding slices", [&t] {
                       for (int slice : {1, 5, 7})
                           t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, slice)));
                       ASSERT_EQ(t.forms->forms.S, 11);
                   }});
    out.push_back({"a drag from a former point (added and dragged)", [&t] {
                       const QPoint p = t.At(PANE_FRONT, t.Former(0, 5));
                       t.DragLine(PANE_FRONT, p, p + QPoint(0, -12));
                       ASSERT_EQ(t.forms->forms.S, 9);
                       // The point added between the old slices 5 and 6 followed
                       // the cursor from the middle of its neighbours (each pixel
                       // rounded).
                       const QPoint middle =
                           (t.At(PANE_FRONT, t.Former(0, 5)) + t.At(PANE_FRONT, t.Former(0, 7))) /
                           2;
                       const QPoint moved = t.At(PANE_FRONT, t.Former(0, 6)) - middle;
                       ASSERT_LE((moved - QPoint(0, -12)).manhattanLength(), 4);
                   }});
    out.push_back({"a double click on a former point",
                   [&t] { t.DoubleClick(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 2))); }});
    out.push_back({"Shift and a click on a former point", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 3)), Qt::ShiftModifier);
                   }});
    out.push_back({"Ctrl and a click on a former point", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, 3)), Qt::ControlModifier);
                   }});
    if (!quad)
        return;
    out.push_back({"a click on a section point (section points added)",
                   [&t] { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(3))); }});
    out.push_back({"three clicks adding section points", [&t] {
                       for (int j : {1, 6, 12})
                           t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(j)));
                       ASSERT_EQ(t.forms->forms.P, 19);
                   }});
    out.push_back({"a drag from a section point (added and dragged)", [&t] {
                       const QPoint p = t.At(PANE_TOP, t.Section(8));
                       t.DragLine(PANE_TOP, p, p + QPoint(-10, 10));
                   }});
    out.push_back({"a click on a former point in the right pane",
                   [&t] { t.Click(PANE_RIGHT, t.At(PANE_RIGHT, t.Former(3, 6))); }});
}

void add_delete(G& t, bool quad, std::vector<Gesture>& out)
{
    out.push_back({"a click on a former point (its slice deleted)", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 3)));
                       ASSERT_EQ(t.forms->forms.S, 7);
                   }});
    out.push_back({"a click on a key slice's former point (refused)", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 4)));
                       ASSERT_EQ(t.forms->forms.S, 8);
                       ASSERT_EQ(t.messages.last_text(),
                                 "You can't delete points defining key cross sections");
                   }});
    out.push_back({"a drag from a former point (deleted at the press)", [&t] {
                       const QPoint p = t.At(PANE_FRONT, t.Former(1, 6));
                       t.DragLine(PANE_FRONT, p, p + QPoint(10, 10));
                   }});
    out.push_back({"a double click on a former point",
                   [&t] { t.DoubleClick(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 2))); }});
    out.push_back({"Shift and a click on a former point (picked, kept)", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 3)), Qt::ShiftModifier);
                       ASSERT_EQ(t.forms->forms.S, 8);
                       ASSERT_GT(t.forms->picks.points.count, 0);
                   }});
    out.push_back({"Ctrl and a click on a former point", [&t] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, 3)), Qt::ControlModifier);
                   }});
    out.push_back({"Drag Box: a box around two former points (their slices deleted)", [&t] {
                       t.Method(ID_PICK_DRAG_BOX);
                       t.BoxAround(PANE_FRONT, t.Former(0, 2), t.Former(0, 3));
                       ASSERT_EQ(t.forms->forms.S, 6);
                   }});
    out.push_back({"Drag Box: Shift and a box around a former point", [&t] {
                       t.Method(ID_PICK_DRAG_BOX);
                       t.BoxAround(PANE_FRONT, t.Former(1, 5), t.Former(1, 5), Qt::ShiftModifier);
                   }});
    out.push_back({"Lasso: a lasso around a former point", [&t] {
                       t.Method(ID_PICK_LASSO);
                       t.Lasso(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, 2)));
                   }});
    if (!quad)
        return;
    out.push_back({"a click on a section point (deleted in every key section)",
                   [&t] { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(4))); }});
    out.push_back({"Shift and clicks on two section points", [&t] {
                       t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(5)), Qt::ShiftModifier);
                       t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(9)), Qt::ShiftModifier);
                   }});
    out.push_back({"a click on a former point in the right pane",
                   [&t] { t.Click(PANE_RIGHT, t.At(PANE_RIGHT, t.Former(3, 6))); }});
}

// A waiting CrossSection pick takes a former point of a key slice (Make Key:
// of another slice); other clicks leave it waiting.
void add_section_pick(G& t, bool quad, int pick, std::vector<Gesture>& out)
{
    const int fits = pick == SECTION_PICK_MAKE_KEY ? 2 : 0;
    const int other = pick == SECTION_PICK_MAKE_KEY ? 0 : 2;
    out.push_back({"a click on a former point that fits", [&t, fits] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, fits)));
                       ASSERT_EQ(t.forms->sectionPick, SECTION_PICK_NONE);
                   }});
    out.push_back({"a click on a former point that does not fit (still waiting)", [&t, other] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, other)));
                       ASSERT_NE(t.forms->sectionPick, SECTION_PICK_NONE);
                   }});
    out.push_back({"a double click on a former point that fits",
                   [&t, fits] { t.DoubleClick(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, fits))); }});
    out.push_back({"Shift and a click on a former point that fits", [&t, fits] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, fits)), Qt::ShiftModifier);
                   }});
    out.push_back({"Ctrl and a click on a former point that fits", [&t, fits] {
                       t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, fits)),
                               Qt::ControlModifier);
                   }});
    out.push_back({"a drag from a former point that fits", [&t, fits] {
                       const QPoint p = t.At(PANE_FRONT, t.Former(0, fits));
                       t.DragLine(PANE_FRONT, p, p + QPoint(12, -8));
                   }});
    out.push_back({"Drag Box: a box from a former point that fits", [&t, fits] {
                       t.Method(ID_PICK_DRAG_BOX);
                       const QPoint p = t.At(PANE_FRONT, t.Former(0, fits));
                       t.DragLine(PANE_FRONT, p, p + QPoint(20, 20));
                   }});
    if (!quad)
        return;
    out.push_back({"a click on a section point (still waiting)",
                   [&t] { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(4))); }});
    out.push_back({"a click on a former point that fits in the right pane",
                   [&t, fits] { t.Click(PANE_RIGHT, t.At(PANE_RIGHT, t.Former(2, fits))); }});
}

std::vector<Gesture> G::Gestures(const FormsSweepState& state, bool quad,
                                 std::vector<GestureLeftOut>& leftOut)
{
    std::vector<Gesture> gestures;
    add_common(*this, quad, gestures);
    const int pick = forms_section_pick_of_command(state.command);
    switch (pick > 0 ? -1 : forms_edit_mode_of_command(state.command)) {
    case FORMS_EDIT:
        add_edit(*this, quad, gestures);
        break;
    case FORMS_ADD:
        add_add(*this, quad, gestures);
        leftOut.push_back({"a drag of picked points",
                           "Add picks only the point it adds, and the press that adds it drags "
                           "it (run above)"});
        break;
    case FORMS_DELETE:
        add_delete(*this, quad, gestures);
        leftOut.push_back({"a drag of picked points",
                           "Delete drags nothing: a click deletes the point at the press"});
        break;
    default:
        add_section_pick(*this, quad, pick, gestures);
        leftOut.push_back({"a drag of picked points",
                           "nothing is picked while a section pick waits, and the click on a "
                           "point ends the pick instead"});
        break;
    }
    if (!quad) {
        leftOut.push_back({"the gestures on section points and in the right, top and "
                           "perspective panes",
                           "the front pane alone shows only the front view's former points"});
    }
    leftOut.push_back({"the middle button", "no pane handler takes it"});
    return gestures;
}

TEST_F(FormsGestureSweep, EveryGestureInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SweepLayout& layout : kSweepLayouts)
        for (const FormsSweepState& state : States()) {
            std::vector<GestureLeftOut> leftOut;
            const std::vector<Gesture> gestures = Gestures(state, layout.quad != 0, leftOut);
            sweep_gestures(frame, state.name + ", " + layout.name, Steps(state, layout), gestures,
                           leftOut);
        }
}

} // namespace
