// What the Spline editor's panes show after each thing a user does there, in
// the real main window offscreen: after every operation of a list, run one
// after another on one small scene, every pane shows what View/Redraw
// shows; so it does after Undo of each operation that Undo takes back
// (which Undo must then offer), and after a second Undo that takes the
// change back again. The interactive transform is compared once it has
// ended (its overlay is drawn on purpose while it runs).
#include "editors/spline/dialogs/bevel_extrude_dlg.h"
#include "tests/editors/spline/spline_window_fixture.h"
#include "tests/support/dialog_play.h"
#include "tests/support/prompt_script.h"

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The three tests run step lists from the tables below. Each step is done through RunOperation,
// and the steps run one after another, so each starts from the picks, mode and view that the
// previous step left.
class SplineRedraw : public SplineWindowTest {
public:
    // A tool of the Interactive toolbar, a drag in a pane, and the button
    // that ends the tool.
    void Transform(unsigned tool, int kind, QPoint from, QPoint by, unsigned end)
    {
        // The toolbar button must start a transform tool before the drag. The end button, Finish
        // or Cancel, must clear it, so the panes are compared only after the tool has ended.
        ASSERT_NO_FATAL_FAILURE(ToolbarButton(tool));
        ASSERT_NE(spline->transformTool, nullptr);
        ASSERT_NO_FATAL_FAILURE(DragLine(kind, from, from + by));
        ASSERT_NO_FATAL_FAILURE(ToolbarButton(end));
        ASSERT_EQ(spline->transformTool, nullptr);
    }
    // A box drag from corner to corner around a pixel.
    void BoxAround(int kind, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A 16 by 16 pixel box centred on at, with the modifiers passed on so Shift can add to the
        // picks.
        DragLine(kind, at - QPoint(8, 8), at + QPoint(8, 8), modifiers);
    }
    void LassoAround(int kind, QPoint at)
    {
        // The lasso follows an 18 by 18 pixel rectangle centred on at.
        Lasso(kind, QRect(at - QPoint(9, 9), at + QPoint(9, 9)));
    }
    // Every object with its frame and size, points and knots.
    std::vector<double> ModelState() override
    {
        // Every object the walk reaches goes into the state, children included. Each count is
        // stored before its list, so objects with different numbers of points or knots cannot give
        // the same sequence.
        std::vector<double> state;
        auto add = [&state](const Vector& v) { state.insert(state.end(), {v.x, v.y, v.z}); };
        for (Object* o = first_object(&spline->objectList); o;
             o = next_object(o, &spline->objectList)) {
            for (const Vector& v :
                 {o->frame.origin, o->frame.axes.X, o->frame.axes.Y, o->frame.axes.Z, o->size})
                add(v);
            state.push_back(o->point_count);
            for (int i = 0; i < o->point_count; ++i)
                add(o->points[i]);
            state.push_back(o->knot_count);
            for (int k = 0; k < o->knot_count; ++k) {
                add(o->knots[k].frame.origin);
                add(o->knots[k].frame.axes.X);
                add(o->knots[k].frame.axes.Z);
                // All of the knot's lengths are added in array order.
                state.insert(state.end(), std::begin(o->knots[k].lengths),
                             std::end(o->knots[k].lengths));
            }
        }
        return state;
    }
    // Number of picked objects, checked after each pick step.
    int Picked() const { return spline->picked_count; }
    // Number of picked knots of the current object, in the knot steps.
    int PickedKnots() const { return spline->path.picked_knot_count; }

    // The answers to the value prompts (Quickdraw Type).
    PromptScript prompts;
};

// One operation: its name, whether Undo takes it back, and what the user
// does.
struct SplineStep {
    // Label for this step's failure messages and redraw checks.
    const char* name;
    // Tells RunOperation whether the step must be undoable and so gets the Undo checks. Picks,
    // modes, cancelled tools and view changes are marked no.
    Undoable undo;
    // Plays the user's part. Its ASSERTs check that the action reached the state the next steps
    // depend on.
    std::function<void(SplineRedraw&)> run;
};

using S = SplineRedraw;

// Groups and objects: picks, the transform tool, the clipboard, grouping,
// quickdraw.
const std::vector<SplineStep> kObjectSteps = {
    {"a click picks the group", Undoable::no,
     [](S& t) {
         // The list starts in Pick Group mode, so a click at the group's origin picks the group as
         // one pick.
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "OUTLINES"));
         ASSERT_EQ(t.Picked(), 1);
     }},
    {"a click on nothing unpicks", Undoable::no,
     [](S& t) {
         // Empty gives a pane pixel with nothing under it, and a click there clears the picks.
         t.Click(PANE_FRONT, t.Empty(PANE_FRONT));
         ASSERT_EQ(t.Picked(), 0);
     }},
    {"a click picks the square", Undoable::no,
     [](S& t) { t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "SQUARE")); }},
    {"Shift and a click pick the circle", Undoable::no,
     [](S& t) {
         // Shift adds to the picks, from a different pane.
         t.Click(PANE_TOP, t.OriginOf(PANE_TOP, "CIRCLE"), Qt::ShiftModifier);
         ASSERT_EQ(t.Picked(), 2);
     }},
    {"F8 and a box pick", Undoable::no,
     [](S& t) {
         // F8 switches to box picking. A box without Shift replaces the picks, so only one object
         // is left picked.
         t.Key(PANE_FRONT, Qt::Key_F8);
         ASSERT_EQ(t.spline->pickByBox, 1);
         t.BoxAround(PANE_FRONT, t.OriginOf(PANE_FRONT, "SQUARE"));
         ASSERT_EQ(t.Picked(), 1);
     }},
    {"a box with Shift adds", Undoable::no,
     [](S& t) { t.BoxAround(PANE_RIGHT, t.OriginOf(PANE_RIGHT, "OUTLINES"), Qt::ShiftModifier); }},
    {"a box around nothing unpicks", Undoable::no,
     [](S& t) {
         // In box mode, a box with nothing inside clears the picks.
         t.BoxAround(PANE_FRONT, t.Empty(PANE_FRONT));
         ASSERT_EQ(t.Picked(), 0);
     }},
    {"F9 and a lasso pick", Undoable::no,
     [](S& t) {
         // F9 switches to lasso picking. The lasso in the top pane picks the circle alone.
         t.Key(PANE_FRONT, Qt::Key_F9);
         ASSERT_EQ(t.spline->pickByLasso, 1);
         t.LassoAround(PANE_TOP, t.OriginOf(PANE_TOP, "CIRCLE"));
         ASSERT_EQ(t.Picked(), 1);
     }},
    {"a lasso around nothing unpicks", Undoable::no,
     [](S& t) {
         // A lasso shifted off the empty pixel must still catch nothing and clear the picks.
         t.LassoAround(PANE_TOP, t.Empty(PANE_TOP) + QPoint(10, -10));
         ASSERT_EQ(t.Picked(), 0);
     }},
    {"F6 back to clicks", Undoable::no, [](S& t) { t.Key(PANE_FRONT, Qt::Key_F6); }},
    {"Highlight First, Next and F1", Undoable::no,
     [](S& t) {
         // Each highlight key is checked against View/Redraw right away. F1 then picks the
         // highlighted object.
         t.Key(PANE_FRONT, Qt::Key_Z, Qt::ControlModifier);
         t.ExpectAsRedrawn("Highlight First");
         t.Key(PANE_FRONT, Qt::Key_N, Qt::ControlModifier);
         t.ExpectAsRedrawn("Highlight Next");
         t.Key(PANE_FRONT, Qt::Key_F1);
         ASSERT_EQ(t.Picked(), 1);
     }},
    {"Highlight Prev and Pick Highlighted", Undoable::no,
     [](S& t) {
         // The click on empty space clears the picks first, so Pick Highlighted leaves exactly
         // one.
         t.Click(PANE_FRONT, t.Empty(PANE_FRONT));
         t.Key(PANE_FRONT, Qt::Key_B, Qt::ControlModifier);
         t.ExpectAsRedrawn("Highlight Prev");
         t.Menu({"Pick"}, ID_PICK_HIGHLIGHTED);
         ASSERT_EQ(t.Picked(), 1);
     }},
    {"Unpick Highlighted", Undoable::no,
     [](S& t) {
         // Ctrl+Z highlights the picked object again, so Unpick Highlighted leaves no picks.
         t.Key(PANE_FRONT, Qt::Key_Z, Qt::ControlModifier);
         t.Menu({"Pick"}, ID_UNPICK_HIGHLIGHTED);
         ASSERT_EQ(t.Picked(), 0);
     }},
    {"Unpick Last Picked", Undoable::no,
     [](S& t) {
         // Picks the circle and takes it back with Unpick Last.
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "CIRCLE"));
         t.Menu({"Pick"}, ID_UNPICK_LAST);
         ASSERT_EQ(t.Picked(), 0);
     }},
    {"Pick All", Undoable::no,
     [](S& t) {
         // Pick All gives a single pick here, in Pick Group mode.
         t.Menu({"Pick"}, ID_PICK_ALL);
         ASSERT_EQ(t.Picked(), 1);
     }},
    {"Move of the group in the front pane, Finish", Undoable::yes,
     [](S& t) {
         // The click makes the group the only pick before the move. The rotate and scale steps
         // after it keep that pick.
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "OUTLINES"));
         t.Transform(ID_INTERACTIVE_MOVE, PANE_FRONT, t.OriginOf(PANE_FRONT, "OUTLINES"),
                     QPoint(30, -20), ID_INTERACTIVE_FINISH);
     }},
    {"Rotate of the group in the top pane, Finish", Undoable::yes,
     [](S& t) {
         t.Transform(ID_INTERACTIVE_ROTATE, PANE_TOP, t.OriginOf(PANE_TOP, "OUTLINES"),
                     QPoint(40, 0), ID_INTERACTIVE_FINISH);
     }},
    {"Scale of the group in the right pane, Finish", Undoable::yes,
     [](S& t) {
         t.Transform(ID_INTERACTIVE_SCALE, PANE_RIGHT, t.OriginOf(PANE_RIGHT, "OUTLINES"),
                     QPoint(-40, 0), ID_INTERACTIVE_FINISH);
     }},
    {"Move of the group, Cancel", Undoable::no,
     [](S& t) {
         // Cancel puts the group back, so there is nothing for Undo to take back.
         t.Transform(ID_INTERACTIVE_MOVE, PANE_TOP, t.OriginOf(PANE_TOP, "OUTLINES"),
                     QPoint(-30, 25), ID_INTERACTIVE_CANCEL);
     }},
    {"Move, a drag given up with Esc, Finish", Undoable::no,
     [](S& t) {
         // Esc is sent from inside the drag. Finish afterwards must leave the group where it was,
         // which the x check confirms, so the step is not undoable.
         t.ToolbarButton(ID_INTERACTIVE_MOVE);
         const QPoint from = t.OriginOf(PANE_FRONT, "OUTLINES");
         const Vector before = t.Named("OUTLINES")->frame.origin;
         CQuadView* front = t.Pane(PANE_FRONT);
         t.Drag(PANE_FRONT, {from, from + QPoint(15, 15), from + QPoint(30, 30)}, Qt::NoModifier,
                [front] { QTest::keyClick(front, Qt::Key_Escape); });
         t.ToolbarButton(ID_INTERACTIVE_FINISH);
         ASSERT_EQ(t.spline->transformTool, nullptr);
         ASSERT_EQ(t.Named("OUTLINES")->frame.origin.x, before.x);
     }},
    {"M, a drag in the top pane, Enter", Undoable::yes,
     [](S& t) {
         // M starts the move tool from the keyboard, and Return finishes it as the Finish button
         // would, so the move can be undone.
         t.Key(PANE_TOP, Qt::Key_M);
         ASSERT_NE(t.spline->transformTool, nullptr);
         const QPoint from = t.OriginOf(PANE_TOP, "OUTLINES");
         t.DragLine(PANE_TOP, from, from + QPoint(-20, -10));
         t.Key(PANE_TOP, Qt::Key_Return);
         ASSERT_EQ(t.spline->transformTool, nullptr);
     }},
    {"R, a drag, Esc", Undoable::no,
     [](S& t) {
         // R starts a rotation and Esc cancels it, clearing the tool.
         t.Key(PANE_FRONT, Qt::Key_R);
         ASSERT_NE(t.spline->transformTool, nullptr);
         const QPoint from = t.OriginOf(PANE_FRONT, "OUTLINES");
         t.DragLine(PANE_FRONT, from, from + QPoint(25, 0));
         t.Key(PANE_FRONT, Qt::Key_Escape);
         ASSERT_EQ(t.spline->transformTool, nullptr);
     }},
    {"Mode Pick Object", Undoable::no, [](S& t) { t.Menu({"Mode"}, ID_PICK_OBJECT); }},
    {"a click picks the square alone", Undoable::no,
     [](S& t) {
         // In Pick Object mode the same click picks the square alone rather than its group.
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "SQUARE"));
         ASSERT_EQ(t.Picked(), 1);
     }},
    {"Move of the square in the right pane, Finish", Undoable::yes,
     [](S& t) {
         t.Transform(ID_INTERACTIVE_MOVE, PANE_RIGHT, t.OriginOf(PANE_RIGHT, "SQUARE"),
                     QPoint(0, -25), ID_INTERACTIVE_FINISH);
     }},
    {"Scale of the square in the front pane, Finish", Undoable::yes,
     [](S& t) {
         t.Transform(ID_INTERACTIVE_SCALE, PANE_FRONT, t.OriginOf(PANE_FRONT, "SQUARE"),
                     QPoint(30, 0), ID_INTERACTIVE_FINISH);
     }},
    {"Copy and Paste", Undoable::yes,
     [](S& t) {
         // Copies the picked square and pastes it back.
         t.Key(PANE_FRONT, Qt::Key_C, Qt::ControlModifier);
         t.Key(PANE_FRONT, Qt::Key_V, Qt::ControlModifier);
     }},
    {"Cut", Undoable::yes,
     [](S& t) {
         // Cut removes the circle from the scene, and Named must no longer find it. The next step
         // pastes it back.
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "CIRCLE"));
         t.Key(PANE_FRONT, Qt::Key_X, Qt::ControlModifier);
         ASSERT_EQ(t.Named("CIRCLE"), nullptr);
     }},
    {"Paste", Undoable::yes,
     [](S& t) {
         t.Key(PANE_FRONT, Qt::Key_V, Qt::ControlModifier);
         ASSERT_NE(t.Named("CIRCLE"), nullptr);
     }},
    {"Delete", Undoable::yes,
     [](S& t) {
         // Delete removes the circle again. The following step's Undo brings it back for the
         // grouping steps.
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "CIRCLE"));
         t.Key(PANE_FRONT, Qt::Key_Delete);
         ASSERT_EQ(t.Named("CIRCLE"), nullptr);
     }},
    {"Undo of Delete", Undoable::no,
     [](S& t) {
         // Uses the Editor menu's Undo as a step of its own.
         t.Menu({"Editor"}, ID_EDIT_UNDO);
         ASSERT_NE(t.Named("CIRCLE"), nullptr);
     }},
    {"Group", Undoable::yes,
     [](S& t) {
         // Shift-click makes both objects the picks that Group works on. Ungroup then takes the
         // same group apart.
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "SQUARE"));
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "CIRCLE"), Qt::ShiftModifier);
         t.Menu({"Object"}, ID_GROUP);
     }},
    {"Ungroup", Undoable::yes, [](S& t) { t.Menu({"Object"}, ID_UNGROUP); }},
    {"Quickdraw All as bounding boxes", Undoable::no,
     [](S& t) {
         // The answer is queued before the menu command so it is ready when the Quickdraw Type
         // prompt appears.
         t.prompts.answer("0");
         t.Menu({"Mode"}, ID_QUICKDRAW_ALL);
     }},
    {"Quickdraw Toggle of the square as quick edges", Undoable::no,
     [](S& t) {
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "SQUARE"));
         // Clicking first makes the square the pick the toggle applies to, with the queued answer
         // "1".
         t.prompts.answer("1");
         t.Menu({"Mode"}, ID_QUICKDRAW_TOGGLE);
     }},
    {"Quickdraw None", Undoable::no, [](S& t) { t.Menu({"Mode"}, ID_QUICKDRAW_NONE); }},
    {"Mode Pick Group", Undoable::no, [](S& t) { t.Menu({"Mode"}, ID_PICK_GROUPS); }},
};

// The knots of the square: picks, the transform tool, the knot functions,
// Knot Control and Add Knots.
const std::vector<SplineStep> kKnotSteps = {
    {"Mode Pick Knots", Undoable::no,
     [](S& t) {
         // Pick Knots needs a current object, so Pick Object and a click make the square current
         // first. The Pick Knots menu item sets PICK_EDIT_PATH.
         t.Menu({"Mode"}, ID_PICK_OBJECT);
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "SQUARE"));
         t.Menu({"Mode"}, ID_PICK_KNOTS);
         ASSERT_EQ(t.spline->pick_mode, PICK_EDIT_PATH);
         ASSERT_EQ(t.spline->current_object, t.Named("SQUARE"));
     }},
    {"a click picks a knot", Undoable::no,
     [](S& t) {
         // KnotAt gives the pixel of the current object's knot with that index in the pane.
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 0));
         ASSERT_EQ(t.PickedKnots(), 1);
     }},
    {"Shift and a click pick another knot", Undoable::no,
     [](S& t) {
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 1), Qt::ShiftModifier);
         ASSERT_EQ(t.PickedKnots(), 2);
     }},
    {"Move of the knots in the front pane, Finish", Undoable::yes,
     [](S& t) {
         // The move starts on knot 0 and drags both picked knots.
         t.Transform(ID_INTERACTIVE_MOVE, PANE_FRONT, t.KnotAt(PANE_FRONT, 0), QPoint(-15, 10),
                     ID_INTERACTIVE_FINISH);
     }},
    {"Rotate of the knots, Finish", Undoable::yes,
     [](S& t) {
         t.Transform(ID_INTERACTIVE_ROTATE, PANE_FRONT, t.KnotAt(PANE_FRONT, 0), QPoint(30, 0),
                     ID_INTERACTIVE_FINISH);
     }},
    {"Scale of the knots, Cancel", Undoable::no,
     [](S& t) {
         // A cancelled scale leaves the knots as they were, so it is not undoable.
         t.Transform(ID_INTERACTIVE_SCALE, PANE_FRONT, t.KnotAt(PANE_FRONT, 1), QPoint(40, 0),
                     ID_INTERACTIVE_CANCEL);
     }},
    {"Scale of the knots, Finish", Undoable::yes,
     [](S& t) {
         t.Transform(ID_INTERACTIVE_SCALE, PANE_FRONT, t.KnotAt(PANE_FRONT, 1), QPoint(-30, 0),
                     ID_INTERACTIVE_FINISH);
     }},
    {"Pick All of the knots", Undoable::no,
     [](S& t) {
         // Pick All in this mode picks all four of the square's knots.
         t.Menu({"Pick"}, ID_PICK_ALL);
         ASSERT_EQ(t.PickedKnots(), 4);
     }},
    {"a click on nothing unpicks the knots", Undoable::no,
     [](S& t) {
         t.Click(PANE_FRONT, t.Empty(PANE_FRONT));
         ASSERT_EQ(t.PickedKnots(), 0);
     }},
    {"F8 and a box pick of a knot", Undoable::no,
     [](S& t) {
         // F8 box picking applies to knots as well: a box around knot 2 picks only that knot.
         t.Key(PANE_FRONT, Qt::Key_F8);
         t.BoxAround(PANE_FRONT, t.KnotAt(PANE_FRONT, 2));
         ASSERT_EQ(t.PickedKnots(), 1);
     }},
    {"a box around nothing unpicks the knots", Undoable::no,
     [](S& t) {
         t.BoxAround(PANE_FRONT, t.Empty(PANE_FRONT));
         ASSERT_EQ(t.PickedKnots(), 0);
     }},
    {"F9 and a lasso pick of a knot", Undoable::no,
     [](S& t) {
         // F9 lasso picking of knot 3 in the front pane.
         t.Key(PANE_FRONT, Qt::Key_F9);
         t.LassoAround(PANE_FRONT, t.KnotAt(PANE_FRONT, 3));
         ASSERT_EQ(t.PickedKnots(), 1);
     }},
    {"F6, Highlight Next and F1", Undoable::no,
     [](S& t) {
         // Going back to clicks is checked on its own before the highlight.
         t.Key(PANE_FRONT, Qt::Key_F6);
         t.ExpectAsRedrawn("F6");
         // The first knot's highlight, over the knot it hides in the top
         // and right panes.
         t.Key(PANE_FRONT, Qt::Key_N, Qt::ControlModifier);
         t.ExpectAsRedrawn("Highlight Next of a knot");
         t.Key(PANE_FRONT, Qt::Key_F1);
         ASSERT_EQ(t.PickedKnots(), 1);
     }},
    {"Highlight Next, Shift and a click on the highlighted knot, Unpick Highlighted", Undoable::no,
     [](S& t) {
         t.Key(PANE_FRONT, Qt::Key_N, Qt::ControlModifier);
         // The click goes to the knot named by picks.highlight_knot, so Shift adds whichever knot
         // Highlight Next chose.
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, t.spline->picks.highlight_knot),
                 Qt::ShiftModifier);
         ASSERT_EQ(t.PickedKnots(), 2);
         t.ExpectAsRedrawn("Shift and a click on the highlighted knot");
         t.Menu({"Pick"}, ID_UNPICK_HIGHLIGHTED);
         ASSERT_EQ(t.PickedKnots(), 1);
     }},
    {"Unpick Last Picked of a knot", Undoable::no,
     [](S& t) {
         // Unpick Last takes back the one knot that was left.
         t.Menu({"Pick"}, ID_UNPICK_LAST);
         ASSERT_EQ(t.PickedKnots(), 0);
     }},
    {"Pick Forward", Undoable::no,
     [](S& t) {
         // Each pick-along step starts from a single clicked knot, 1, 2 or 3, so the result
         // depends only on that knot and the chain.
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 1));
         t.Menu({"Pick"}, ID_PICK_FORWARD);
     }},
    {"Pick Backwards", Undoable::no,
     [](S& t) {
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 2));
         t.Menu({"Pick"}, ID_PICK_BACKWARDS);
     }},
    {"Pick More", Undoable::no,
     [](S& t) {
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 3));
         t.Menu({"Pick"}, ID_SPLINE_PICK_MORE);
     }},
    {"Make Continuous", Undoable::yes,
     [](S& t) {
         // Make Continuous acts on knot 0 alone, and the two steps after it work on the same pick.
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 0));
         t.Menu({"Functions"}, ID_SPLINE_MAKE_CONTINUOUS);
     }},
    {"Make Discontinuous", Undoable::yes,
     [](S& t) { t.Menu({"Functions"}, ID_SPLINE_MAKE_DISCONTINUOUS); }},
    {"Make Line", Undoable::yes, [](S& t) { t.Menu({"Functions"}, ID_SPLINE_MAKE_LINE); }},
    {"Fracture", Undoable::yes,
     [](S& t) {
         // Fracture and Break each start from their own clicked knot.
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 2));
         t.Menu({"Functions"}, ID_OBJECT_FRACTURE);
     }},
    {"Break", Undoable::yes,
     [](S& t) {
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 3));
         t.Menu({"Functions"}, ID_SPLINE_BREAK);
     }},
    {"Delete of a knot", Undoable::yes,
     [](S& t) {
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 1));
         // The count is taken before the key, so the check is relative to however many knots the
         // earlier steps left.
         const int knots = t.spline->current_object->knot_count;
         t.Key(PANE_FRONT, Qt::Key_Delete);
         ASSERT_EQ(t.spline->current_object->knot_count, knots - 1);
     }},
    {"Mode Knot Control", Undoable::no,
     [](S& t) {
         // Knot Control is entered while the square is still current.
         t.Menu({"Mode"}, ID_KNOT_CONTROL);
         ASSERT_EQ(t.spline->pick_mode, PICK_KNOT_CONTROL);
     }},
    {"Knot Control: a click takes a knot, its drag, a drag of its handle, Make Continuous "
     "and Make Discontinuous",
     Undoable::yes,
     [](S& t) {
         // Undo lets go of the knot: the steps under control are one case.
         t.Click(PANE_FRONT, t.KnotAt(PANE_FRONT, 0));
         // The click takes knot 0 under control and must make the control active. Each stage after
         // it is checked against View/Redraw inside this one step.
         ASSERT_TRUE(knot_control_active(t.spline->knotControl));
         t.ExpectAsRedrawn("a click that takes a knot under control");
         const KnotControlState& control = t.spline->knotControl;
         // The drag starts where the working copy of the knot is drawn, which is read from the
         // control state.
         const QPoint at = t.PanePixel(PANE_FRONT, control.copy[CONTROL_KNOT].frame.origin);
         t.DragLine(PANE_FRONT, at, at + QPoint(-20, -12));
         t.ExpectAsRedrawn("a drag of the controlled knot");
         // knot_control_item_point gives the outgoing handle's end after the knot's drag, so the
         // second drag grabs the handle.
         const QPoint handle =
             t.PanePixel(PANE_FRONT, knot_control_item_point(control, CONTROL_KNOT_OUT));
         t.DragLine(PANE_FRONT, handle, handle + QPoint(10, 15));
         t.ExpectAsRedrawn("a drag of its outgoing handle");
         // The continuity commands act on the knot under control.
         t.Menu({"Functions"}, ID_SPLINE_MAKE_CONTINUOUS);
         t.ExpectAsRedrawn("Make Continuous under Knot Control");
         t.Menu({"Functions"}, ID_SPLINE_MAKE_DISCONTINUOUS);
     }},
    {"Mode Add Knots", Undoable::no,
     [](S& t) {
         // Add Knots is entered with the square still current.
         t.Menu({"Mode"}, ID_ADD_KNOTS);
         ASSERT_EQ(t.spline->pick_mode, PICK_ADD_KNOT);
     }},
    {"Add Knots: a knot, its handle, the next knot, its handle, Esc", Undoable::yes,
     [](S& t) {
         // Clicks alternate between a knot and its handle: knot, handle, next knot, handle,
         // starting from the pane pixel of a model point. Esc then ends the drawing, and Add Knots
         // must be idle.
         const QPoint at = t.PanePixel(PANE_FRONT, Vector{-120, 0, 60});
         t.Click(PANE_FRONT, at);
         t.Click(PANE_FRONT, at + QPoint(20, 0));
         t.Click(PANE_FRONT, at + QPoint(30, 40));
         t.Click(PANE_FRONT, at + QPoint(50, 40));
         t.Key(PANE_FRONT, Qt::Key_Escape);
         ASSERT_EQ(t.spline->addKnots.step, ADD_IDLE);
     }},
    {"Mode Pick Group", Undoable::no, [](S& t) { t.Menu({"Mode"}, ID_PICK_GROUPS); }},
};

// The circle extruded, in the shaded perspective view.
const std::vector<SplineStep> kShadedSteps = {
    {"a shaded perspective view", Undoable::no,
     [](S& t) {
         // The extrusion steps below are drawn in the shaded perspective view.
         t.Menu({"View", "Perspective"}, ID_PERSP_SHADED);
     }},
    {"Add Points", Undoable::yes,
     [](S& t) {
         // Pick Object and a click make the circle the only pick.
         t.Menu({"Mode"}, ID_PICK_OBJECT);
         t.Click(PANE_FRONT, t.OriginOf(PANE_FRONT, "CIRCLE"));
         // Queued before the menu command so OK is pressed on the Bevel/Extrude dialog that Add
         // Points opens. The circle must come out with faces.
         in_dialog<CBevelExtrudeDlg>([](CBevelExtrudeDlg* d) { press(d, QDialogButtonBox::Ok); });
         t.Menu({"Object"}, ID_ADD_POINTS);
         ASSERT_GT(t.Named("CIRCLE")->face_count, 0);
     }},
    {"Move of the extruded circle, Finish", Undoable::yes,
     [](S& t) {
         // Moves the extruded circle, so its faces are redrawn in the shaded view.
         t.Transform(ID_INTERACTIVE_MOVE, PANE_FRONT, t.OriginOf(PANE_FRONT, "CIRCLE"),
                     QPoint(0, 20), ID_INTERACTIVE_FINISH);
     }},
    {"Rotate of the extruded circle, Cancel", Undoable::no,
     [](S& t) {
         // A cancelled rotation leaves the circle unchanged, so the step is not undoable.
         t.Transform(ID_INTERACTIVE_ROTATE, PANE_FRONT, t.OriginOf(PANE_FRONT, "CIRCLE"),
                     QPoint(30, 0), ID_INTERACTIVE_CANCEL);
     }},
    {"Remove Points", Undoable::yes, [](S& t) { t.Menu({"Object"}, ID_REMOVE_POINTS); }},
    {"the wireframe perspective view", Undoable::no,
     [](S& t) {
         // Switches back to the wireframe perspective view.
         t.Menu({"View", "Perspective"}, ID_PERSP_WIREFRAME);
     }},
};

// Runs the steps in order on one scene, passing each step's name and undo flag to RunOperation.
// ASSERT_NO_FATAL_FAILURE stops at the first fatal failure, because the later steps need the state
// the earlier ones leave.
void run_steps(SplineRedraw& t, const std::vector<SplineStep>& steps)
{
    for (const SplineStep& step : steps)
        ASSERT_NO_FATAL_FAILURE(t.RunOperation(step.name, step.undo, [&] { step.run(t); }));
}

// The group, pick, transform, clipboard, grouping and quickdraw steps.
TEST_F(SplineRedraw, EveryPaneAsRedrawnAfterEachObjectOperation)
{
    run_steps(*this, kObjectSteps);
}

// The steps that pick and edit the square's knots, followed by Knot Control and Add Knots.
TEST_F(SplineRedraw, EveryPaneAsRedrawnAfterEachKnotOperation)
{
    run_steps(*this, kKnotSteps);
}

// The circle extruded and moved in the shaded view, its points removed, then the view set back to
// wireframe.
TEST_F(SplineRedraw, EveryPaneAsRedrawnInTheShadedView)
{
    run_steps(*this, kShadedSteps);
}

} // namespace
