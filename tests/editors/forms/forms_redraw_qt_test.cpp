// What the Forms editor's panes show after each thing a user does there, in
// the real main window offscreen: after every operation of a list, run one
// after another on one object, every pane shows what View/Redraw shows; so
// it does after Undo of each operation that Undo takes back (which Undo must
// then offer), and after a second Undo that takes the change back again.
#include "tests/editors/forms/forms_window_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Overrides ModelState with the three forms counts K, S and P followed by every edit-object
// point's x, y and z, so the list changes whenever a count or any coordinate changes.
class FormsRedraw : public FormsEditorWindowTest {
public:
    // The forms data and the edit object's points.
    std::vector<double> ModelState() override
    {
        // The counts go in as doubles so they share one vector with the coordinates; with the
        // fixture's new object, P is 16 and S is 8.
        std::vector<double> state = {double(forms->forms.K), double(forms->forms.S),
                                     double(forms->forms.P)};
        // With no edit object the state is just the three counts.
        if (const Object* o = forms->editObject)
            for (int i = 0; i < o->point_count; ++i)
                state.insert(state.end(), {o->points[i].x, o->points[i].y, o->points[i].z});
        // Each point adds three values in order, so 48 points give 3 + 144 = 147 values.
        return state;
    }
};

// One operation: its name, whether Undo takes it back, and what the user
// does.
struct FormsStep {
    const char* name;
    // Tells RunOperation whether Undo is expected to take this step back.
    Undoable undo;
    // Gets the fixture itself, so a step can use its pane helpers and read the forms editor
    // between actions.
    std::function<void(FormsRedraw&)> run;
};

using F = FormsRedraw;

// A box drag from corner to corner around two points.
void box_pick(F& t, int kind, int from, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The drag runs from 6 pixels above-left of the smaller corner to 6 pixels below-right of the
    // larger, so both points fall inside whichever way they lie; pixels (50,40) and (30,70) give a
    // drag from (24,34) to (56,76).
    const QPoint a = t.At(kind, from), b = t.At(kind, to);
    t.DragLine(kind, QPoint(std::min(a.x(), b.x()) - 6, std::min(a.y(), b.y()) - 6),
               QPoint(std::max(a.x(), b.x()) + 6, std::max(a.y(), b.y()) + 6), modifiers);
}

// A square of the pane around a point, for a lasso.
QRect point_surround(F& t, int kind, int point)
{
    // A 16-pixel square centred on the point: a point at (100,50) gives corners (92,42) and
    // (108,58).
    const QPoint p = t.At(kind, point);
    return QRect(p - QPoint(8, 8), p + QPoint(8, 8));
}

// The operations, one after another on the object: points dragged and
// picked in every way, the pick methods, the highlight, the modes with their
// Add and Delete, the symmetries, the cross-section picks and the shaded
// view.
const std::vector<FormsStep> kSteps = {
    {"a click on a section point", Undoable::no,
     [](F& t) { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(4))); }},
    {"a drag of a section point", Undoable::yes,
     [](F& t) {
         const QPoint p = t.At(PANE_TOP, t.Section(4));
         t.DragLine(PANE_TOP, p, p + QPoint(20, 6));
     }},
    {"a drag of a former point in the front pane", Undoable::yes,
     [](F& t) {
         const QPoint p = t.At(PANE_FRONT, t.Former(0, 3));
         t.DragLine(PANE_FRONT, p, p + QPoint(-15, 4));
     }},
    {"a drag of a former point in the right pane", Undoable::yes,
     [](F& t) {
         const QPoint p = t.At(PANE_RIGHT, t.Former(2, 5));
         t.DragLine(PANE_RIGHT, p, p + QPoint(12, 0));
     }},
    {"a drag given up with Esc", Undoable::no,
     [](F& t) {
         const QPoint p = t.At(PANE_TOP, t.Section(6));
         // Kept so that the assertion below can show that the drag given up with Escape left the
         // point's x where it was.
         const Vector before = t.forms->editObject->points[t.Section(6)];
         CQuadView* top = t.Pane(PANE_TOP);
         t.Drag(PANE_TOP, {p, p + QPoint(10, 10), p + QPoint(20, 20)}, Qt::NoModifier,
                [top] { QTest::keyClick(top, Qt::Key_Escape); });
         ASSERT_EQ(t.forms->editObject->points[t.Section(6)].x, before.x);
     }},
    {"Shift and a click pick a section point", Undoable::no,
     [](F& t) { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(2)), Qt::ShiftModifier); }},
    {"Shift and a click pick another", Undoable::no,
     [](F& t) { t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(7)), Qt::ShiftModifier); }},
    {"Ctrl and a drag move the picked points", Undoable::yes,
     [](F& t) {
         // The two Shift-clicks just before this step picked sections 2 and 7, so exactly two
         // points must be picked here.
         ASSERT_EQ(t.forms->picks.points.count, 2);
         // The Ctrl drag starts on an empty spot, so no point lies under the cursor when it
         // begins.
         const QPoint from = t.Empty(PANE_TOP);
         t.DragLine(PANE_TOP, from, from + QPoint(10, -15), Qt::ControlModifier);
     }},
    {"Shift and a click pick a former point", Undoable::no,
     [](F& t) { t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(1, 2)), Qt::ShiftModifier); }},
    {"a click on nothing unpicks", Undoable::no,
     [](F& t) { t.Click(PANE_FRONT, t.Empty(PANE_FRONT)); }},
    {"F8 and a box pick", Undoable::no,
     [](F& t) {
         t.Key(PANE_TOP, Qt::Key_F8);
         // F8 turns box picking on.
         ASSERT_EQ(t.forms->pickByBox, 1);
         box_pick(t, PANE_TOP, t.Section(0), t.Section(3));
         ASSERT_GT(t.forms->picks.points.count, 0);
     }},
    {"a box around nothing unpicks", Undoable::no,
     [](F& t) {
         const QPoint from = t.Empty(PANE_TOP);
         // A 6-pixel box from the empty corner spot encloses no point, so nothing stays picked.
         t.DragLine(PANE_TOP, from, from + QPoint(6, -6));
         ASSERT_EQ(t.forms->picks.points.count, 0);
     }},
    {"a box with Shift adds former points", Undoable::no,
     [](F& t) {
         box_pick(t, PANE_FRONT, t.Former(0, 1), t.Former(0, 2));
         const int picked = t.forms->picks.points.count;
         // A box with the same point at both corners is a 12-pixel square around slice 4 alone;
         // with Shift the count must rise above the earlier one.
         box_pick(t, PANE_FRONT, t.Former(0, 4), t.Former(0, 4), Qt::ShiftModifier);
         ASSERT_GT(t.forms->picks.points.count, picked);
     }},
    {"F9 and a lasso pick", Undoable::no,
     [](F& t) {
         t.Key(PANE_TOP, Qt::Key_F9);
         // F9 turns lasso picking on.
         ASSERT_EQ(t.forms->pickByLasso, 1);
         t.Lasso(PANE_TOP, point_surround(t, PANE_TOP, t.Section(10)));
         ASSERT_GT(t.forms->picks.points.count, 0);
     }},
    {"a lasso around nothing unpicks", Undoable::no,
     [](F& t) {
         const QPoint at = t.Empty(PANE_TOP);
         // An 8-pixel square whose lower-left corner is the empty spot, so it encloses no point.
         t.Lasso(PANE_TOP, QRect(at - QPoint(0, 8), at + QPoint(8, 0)));
         ASSERT_EQ(t.forms->picks.points.count, 0);
     }},
    {"F6 back to clicks", Undoable::no, [](F& t) { t.Key(PANE_TOP, Qt::Key_F6); }},
    {"Highlight First", Undoable::no,
     [](F& t) { t.Key(PANE_TOP, Qt::Key_Z, Qt::ControlModifier); }},
    {"Highlight Next", Undoable::no, [](F& t) { t.Key(PANE_TOP, Qt::Key_N, Qt::ControlModifier); }},
    {"F1 picks the highlighted point", Undoable::no,
     [](F& t) {
         // F1 picks the point that the Highlight steps above left highlighted, so the count must
         // be above zero.
         t.Key(PANE_TOP, Qt::Key_F1);
         ASSERT_GT(t.forms->picks.points.count, 0);
     }},
    {"Highlight Prev", Undoable::no, [](F& t) { t.Key(PANE_TOP, Qt::Key_B, Qt::ControlModifier); }},
    {"Pick Highlighted", Undoable::no, [](F& t) { t.Menu({"Pick"}, ID_PICK_HIGHLIGHTED); }},
    {"Unpick Highlighted", Undoable::no,
     [](F& t) {
         // Highlight First lands on the first former point, picked.
         t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 0)), Qt::ShiftModifier);
         // Highlight First must land on Former(0, 0), which is 0 * S + 0 = 0.
         t.Key(PANE_FRONT, Qt::Key_Z, Qt::ControlModifier);
         ASSERT_EQ(t.forms->picks.highlight_point, 0);
         t.Menu({"Pick"}, ID_UNPICK_HIGHLIGHTED);
     }},
    {"Unpick Last Picked", Undoable::no,
     [](F& t) {
         // Picks section 5 so that Unpick Last Picked has a point to unpick.
         t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(5)), Qt::ShiftModifier);
         t.Menu({"Pick"}, ID_UNPICK_LAST);
     }},
    {"Snap to Grid", Undoable::yes,
     [](F& t) {
         // Picks section 9 so that Snap to Grid has a picked point to act on.
         t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(9)), Qt::ShiftModifier);
         t.Menu({"Object"}, ID_SNAP_TO_GRID);
     }},
    {"Mode Add", Undoable::no, [](F& t) { t.Menu({"Mode"}, ID_FORMS_ADD); }},
    {"Add on a former point, dragged", Undoable::yes,
     [](F& t) {
         const QPoint p = t.At(PANE_FRONT, t.Former(0, 5));
         t.DragLine(PANE_FRONT, p, p + QPoint(0, -12));
         // In Add mode the drag on a former point adds a slice: S goes from 8 to 9.
         ASSERT_EQ(t.forms->forms.S, 9);
     }},
    {"Add on a section point", Undoable::yes,
     [](F& t) {
         t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(3)));
         // A click on a section point in Add mode adds a section point: P goes from 16 to 17.
         ASSERT_EQ(t.forms->forms.P, 17);
     }},
    {"Mode Delete", Undoable::no, [](F& t) { t.Menu({"Mode"}, ID_FORMS_DELETE); }},
    {"Delete a section point", Undoable::yes,
     [](F& t) {
         t.Click(PANE_TOP, t.At(PANE_TOP, t.Section(4)));
         // In Delete mode P goes back from 17 to 16.
         ASSERT_EQ(t.forms->forms.P, 16);
     }},
    {"Delete a slice", Undoable::yes,
     [](F& t) {
         t.Click(PANE_RIGHT, t.At(PANE_RIGHT, t.Former(2, 3)));
         // A click on a former point in the Right pane deletes that slice: S goes back from 9 to
         // 8.
         ASSERT_EQ(t.forms->forms.S, 8);
     }},
    {"Mode Edit", Undoable::no, [](F& t) { t.Menu({"Mode"}, ID_FORMS_EDIT); }},
    {"Symmetry Front View", Undoable::no, [](F& t) { t.Menu({"Symmetry"}, ID_SYMMETRY_FRONT); }},
    {"a drag under Front View symmetry", Undoable::yes,
     [](F& t) {
         const QPoint p = t.At(PANE_FRONT, t.Former(0, 2));
         // The point is dragged 10 pixels left while Front View symmetry is on.
         t.DragLine(PANE_FRONT, p, p + QPoint(-10, 0));
     }},
    {"Symmetry Right View", Undoable::no, [](F& t) { t.Menu({"Symmetry"}, ID_SYMMETRY_RIGHT); }},
    {"Symmetry Both", Undoable::no, [](F& t) { t.Menu({"Symmetry"}, ID_SYMMETRY_BOTH); }},
    {"Symmetry 90 Degree", Undoable::no, [](F& t) { t.Menu({"Symmetry"}, ID_SYMMETRY_90); }},
    {"a drag under 90 Degree symmetry", Undoable::yes,
     [](F& t) {
         const QPoint p = t.At(PANE_RIGHT, t.Former(2, 6));
         // The point is dragged 8 pixels right while 90 Degree symmetry is on.
         t.DragLine(PANE_RIGHT, p, p + QPoint(8, 0));
     }},
    {"Symmetry Off", Undoable::no, [](F& t) { t.Menu({"Symmetry"}, ID_SYMMETRY_OFF); }},
    {"CrossSection Make Key", Undoable::yes,
     [](F& t) {
         t.Menu({"CrossSection"}, ID_CROSS_MAKE_KEY);
         t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 4)));
         // The click at slice 4 makes a second key section, so K goes from 1 to 2.
         ASSERT_EQ(t.forms->forms.K, 2);
     }},
    {"CrossSection Select", Undoable::no,
     [](F& t) {
         t.Menu({"CrossSection"}, ID_CROSS_SELECT);
         t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 0)));
         // The click at slice 0 selects the first key as the current one.
         ASSERT_EQ(t.forms->currentKey, 0);
     }},
    {"CrossSection Copy From", Undoable::yes,
     [](F& t) {
         t.Menu({"CrossSection"}, ID_CROSS_COPY_FROM);
         // The click at slice 4 picks the key to copy from, which Make Key created above.
         t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 4)));
     }},
    {"CrossSection Cancel", Undoable::no,
     [](F& t) {
         t.Menu({"CrossSection"}, ID_CROSS_SELECT);
         // Starts a section pick and cancels it at once.
         t.Menu({"CrossSection"}, ID_CROSS_CANCEL);
     }},
    {"CrossSection Select, then Esc", Undoable::no,
     [](F& t) {
         t.Menu({"CrossSection"}, ID_CROSS_SELECT);
         t.Key(PANE_TOP, Qt::Key_Escape);
         // Escape ends the section pick that Select started.
         ASSERT_EQ(t.forms->sectionPick, 0);
     }},
    {"CrossSection Unmake Key", Undoable::yes,
     [](F& t) {
         t.Menu({"CrossSection"}, ID_CROSS_UNMAKE_KEY);
         t.Click(PANE_FRONT, t.At(PANE_FRONT, t.Former(0, 4)));
         // The click at slice 4 unmakes the key made above, so K goes back to 1.
         ASSERT_EQ(t.forms->forms.K, 1);
     }},
    {"a shaded perspective view", Undoable::no,
     [](F& t) {
         // The steps that follow drag a point under the shaded view, then go back to the wireframe
         // view.
         t.Menu({"View", "Perspective"}, ID_PERSP_SHADED);
     }},
    {"a drag under the shaded view", Undoable::yes,
     [](F& t) {
         const QPoint p = t.At(PANE_TOP, t.Section(12));
         t.DragLine(PANE_TOP, p, p + QPoint(-10, -10));
     }},
    {"the wireframe perspective view", Undoable::no,
     [](F& t) {
         t.Menu({"View", "Perspective"}, ID_PERSP_WIREFRAME);
     }},
};

TEST_F(FormsRedraw, EveryPaneAsRedrawnAfterEachOperation)
{
    // The steps share one object and run in list order, each building on what the earlier ones
    // left behind. For example, the Ctrl drag needs the two picks made before it, and Delete needs
    // the points that Add made. ASSERT_NO_FATAL_FAILURE stops the loop at the first step that
    // fails fatally.
    for (const FormsStep& step : kSteps)
        ASSERT_NO_FATAL_FAILURE(RunOperation(step.name, step.undo, [&] { step.run(*this); }));
}

} // namespace
