// A knot moved in Knot Control, then the transform tool on the object the
// knot belongs to, run through the main window as a user runs them: while
// the tool runs the flat panes show the outline as it is now, as
// View/Redraw does, and after the tool ends every pane does.
#include "tests/editors/sweep/spline_gestures.h"
#include "tests/support/sequence_walk.h"

#include <string>

namespace {

class SplineKnotTool : public SplineGestureTest {
public:
    SplineModeCommand KnotControl() const
    {
        for (const SplineModeCommand& mode : spline_mode_commands())
            if (mode.mode == PICK_KNOT_CONTROL)
                return mode;
        ADD_FAILURE() << "no Knot Control in the Mode menu";
        return spline_mode_commands().front();
    }
    std::string Differences(const std::string& label, bool flatOnly)
    {
        return walk_differences(
            frame, label, [this] { WakeAndSettle(); }, flatOnly, false);
    }
};

// The next knot dragged, Pick Object, then Move, Rotate or Scale by its key;
// the tool finished with Enter or cancelled with Esc.
TEST_F(SplineKnotTool, TheToolDrawsTheOutlineAsTheKnotDragLeftIt)
{
    const struct {
        const char* name;
        Qt::Key key;
    } tools[] = {{"Move", Qt::Key_M}, {"Rotate", Qt::Key_R}, {"Scale", Qt::Key_S}};
    const struct {
        const char* name;
        Qt::Key key;
    } ends[] = {{"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape}};
    for (const SplineSweepView& view : kSplineSweepViews)
        for (const auto& tool : tools)
            for (const auto& end : ends) {
                const std::string label =
                    std::string(view.name) + ", " + tool.name + ", " + end.name;
                SCOPED_TRACE(label);
                ASSERT_NO_FATAL_FAILURE(Prepare(KnotControl(), view.quad, view.perspMode));
                const int next = spline->knotControl.knots[CONTROL_NEXT];
                ASSERT_LT(next, square->knot_count);
                const Vector before = square->knots[next].frame.origin;
                ASSERT_NO_FATAL_FAILURE(DragControlItem(CONTROL_NEXT));
                ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_OBJECT));
                ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
                ASSERT_NE(square->knots[next].frame.origin.x, before.x) << "the drag moved no knot";
                ASSERT_NO_FATAL_FAILURE(Press(tool.key));
                ASSERT_NE(spline->transformTool, nullptr) << "the tool did not start";
                EXPECT_EQ(Differences(label + " (the tool runs)", true), "");
                ASSERT_NO_FATAL_FAILURE(Press(end.key));
                ASSERT_EQ(spline->transformTool, nullptr) << "the tool did not end";
                EXPECT_EQ(Differences(label, false), "");
            }
}

} // namespace
