// Short series of user steps in the real main window while the interactive
// transform tool runs, from the sweeps' prepared states: after the last step
// the flat panes show what View/Redraw shows (the perspective pane follows
// the tool only in the wireframe of Edit mode, where it is compared too). A
// deformation's preview shows the drag just ended, not the deformation
// before it; Highlight First and Next draw the highlighted object as the
// running tool draws the scene, in the Detail and the Spline editor.
#include "editors/common/transform_tool.h"
#include "tests/editors/sweep/detail_sweep_scene.h"
#include "tests/editors/sweep/spline_sweep_fixture.h"
#include "tests/support/sequence_walk.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The flat panes against View/Redraw, with the tool still running.
void expect_flat_panes_as_redrawn(C3DFrame* frame, C3DEditor* editor, const std::string& label,
                                  const std::function<void()>& settle)
{
    ASSERT_NE(editor->transformTool, nullptr) << label << ": the tool does not run";
    EXPECT_EQ(walk_differences(frame, label, settle, /*flatOnly*/ true, false), "") << label;
    EXPECT_NE(editor->transformTool, nullptr) << label << ": View/Redraw ended the tool";
}

class DetailToolSeries : public DetailSweepTest {
protected:
    void TearDown() override
    {
        Finish();
        DetailSweepTest::TearDown();
    }

    void PrepareNamed(const std::string& name, int quad)
    {
        for (const DetailSweepMode& mode : detail_sweep_modes())
            if (mode.name == name) {
                ASSERT_NO_FATAL_FAILURE(Prepare(mode, quad, true));
                return;
            }
        FAIL() << "no mode " << name;
    }

    Object* Sphere() const
    {
        for (Object* o = first_object(&Detail()->objectList); o;
             o = next_object(o, &Detail()->objectList))
            if (std::string(o->name) == "SPHERE")
                return o;
        return nullptr;
    }

    CQuadView* Pane(int kind) const
    {
        return frame->QuadLayout() ? frame->QuadPane(kind) : frame->SinglePane();
    }

    void Run(unsigned id)
    {
        ASSERT_TRUE(command_enabled_now(frame, id)) << command_label(frame, id);
        frame->Commands()->action(id)->trigger();
        WakeAndSettle();
    }

    void Key(Qt::Key key)
    {
        walk_key(Pane(PANE_FRONT), key);
        WakeAndSettle();
    }

    // A drag of the running tool from the sphere's origin in the pane.
    void DragFromSphere(int kind, QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        CQuadView* pane = Pane(kind);
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(Sphere(), nullptr);
        const std::optional<QPoint> at = walk_pixel(pane, Sphere()->frame.origin);
        ASSERT_TRUE(at.has_value());
        walk_drag(pane, *at, by, modifiers);
        WakeAndSettle();
    }

    // Constrain on, then (with `paste`) Paste, then a tool key and perhaps a
    // drag: the flat panes must equal a redraw while the tool runs.
    struct ConstrainCase {
        const char* mode;
        int quad;
        Qt::Key tool;
        const char* key;
        bool drag;
    };
    void RunConstrainCase(const ConstrainCase& c, bool paste)
    {
        std::string label = std::string(c.mode) + (c.quad ? ", quad, " : ", front alone, ") +
                            command_label(frame, ID_CONSTRAIN) + ", ";
        if (paste)
            label += command_label(frame, ID_EDIT_PASTE) + ", ";
        label += std::string(c.key) + (c.drag ? ", a drag" : "");
        SCOPED_TRACE(label);
        ASSERT_NO_FATAL_FAILURE(PrepareNamed(c.mode, c.quad));
        ASSERT_NO_FATAL_FAILURE(Run(ID_CONSTRAIN));
        if (paste)
            ASSERT_NO_FATAL_FAILURE(Run(ID_EDIT_PASTE));
        ASSERT_NO_FATAL_FAILURE(Key(c.tool));
        ASSERT_NE(Detail()->transformTool, nullptr);
        // The sphere prepared picked moves as its group; a pasted one as a
        // group of one, or (S) as a plain pick.
        if (!paste)
            ASSERT_EQ(Detail()->transformTool->Target(), TT_TARGET_GROUP);
        if (c.drag)
            ASSERT_NO_FATAL_FAILURE(DragFromSphere(PANE_FRONT, QPoint(24, -16)));
        expect_flat_panes_as_redrawn(frame, Detail(), label, [this] { WakeAndSettle(); });
        Finish();
    }
};

TEST_F(DetailToolSeries, ADeformationDraggedWithTheToolShowsAsARedrawShowsIt)
{
    struct Case {
        const char* mode;
        int quad;
        unsigned deformation;
        int pane;
        QPoint by;
    };
    const Case cases[] = {
        {"Pick Group", 1, ID_INTERACTIVE_BEND, PANE_FRONT, QPoint(24, -16)},
        {"Pick Group", 1, ID_INTERACTIVE_BEND, PANE_TOP, QPoint(-20, 12)},
        {"Pick Object", 0, ID_INTERACTIVE_STRETCH, PANE_FRONT, QPoint(30, 0)},
        {"Pick Group", 0, ID_INTERACTIVE_TWIST, PANE_FRONT, QPoint(40, 0)},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.mode) + (c.quad ? ", quad, " : ", front alone, ") +
                                  command_label(frame, c.deformation) + ", a drag";
        SCOPED_TRACE(label);
        ASSERT_NO_FATAL_FAILURE(PrepareNamed(c.mode, c.quad));
        // The tool starts with Move; the deformation is chosen from its
        // toolbar before anything changed.
        ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_M));
        ASSERT_NO_FATAL_FAILURE(Run(c.deformation));
        ASSERT_NO_FATAL_FAILURE(DragFromSphere(c.pane, c.by));
        ASSERT_NE(Detail()->transformTool, nullptr);
        ASSERT_TRUE(Detail()->transformTool->State().deformation);
        expect_flat_panes_as_redrawn(frame, Detail(), label, [this] { WakeAndSettle(); });
        Finish();
    }
}

TEST_F(DetailToolSeries, HighlightStepsWhileTheToolRunsDrawAsARedraw)
{
    struct Case {
        const char* mode;
        int quad;
        unsigned pickMode;
        Qt::Key tool;
        unsigned highlight;
    };
    const Case cases[] = {
        {"Add Faces", 1, ID_PICK_OBJECT, Qt::Key_S, ID_HIGHLIGHT_NEXT},
        {"Pick Group", 0, ID_PICK_GROUPS, Qt::Key_M, ID_HIGHLIGHT_NEXT},
        {"Add Faces", 1, ID_PICK_OBJECT, Qt::Key_R, ID_HIGHLIGHT_FIRST},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.mode) + (c.quad ? ", quad, " : ", front alone, ") +
                                  command_label(frame, c.pickMode) + ", tool, " +
                                  command_label(frame, c.highlight);
        SCOPED_TRACE(label);
        ASSERT_NO_FATAL_FAILURE(PrepareNamed(c.mode, c.quad));
        ASSERT_NO_FATAL_FAILURE(Run(c.pickMode));
        ASSERT_NO_FATAL_FAILURE(Key(c.tool));
        ASSERT_NO_FATAL_FAILURE(Run(c.highlight));
        expect_flat_panes_as_redrawn(frame, Detail(), label, [this] { WakeAndSettle(); });
        Finish();
    }
}

// After a deformation's drag, a command of the tool that clears the amounts
// or changes the axes or the smooth flag changes the deformation: the box
// shows it as a redraw draws it, not as the drag left it.
TEST_F(DetailToolSeries, ACommandAfterADeformationsDragShowsTheDeformationItLeaves)
{
    struct Case {
        int quad;
        unsigned deformation;
        unsigned command;
    };
    const Case cases[] = {
        {0, ID_INTERACTIVE_PINCH, ID_INTERACTIVE_LOCAL},
        {1, ID_INTERACTIVE_TAPER, ID_INTERACTIVE_SMOOTH},
        {0, ID_INTERACTIVE_PINCH, ID_INTERACTIVE_X},
        {1, ID_INTERACTIVE_STRETCH, ID_INTERACTIVE_WORLD},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::string(c.quad ? "Pick Object, quad, " : "Pick Object, front alone, ") +
            command_label(frame, c.deformation) + ", a drag, " + command_label(frame, c.command);
        SCOPED_TRACE(label);
        ASSERT_NO_FATAL_FAILURE(PrepareNamed("Pick Object", c.quad));
        ASSERT_NO_FATAL_FAILURE(Run(c.deformation));
        ASSERT_NO_FATAL_FAILURE(DragFromSphere(PANE_FRONT, QPoint(40, 0)));
        ASSERT_NE(Detail()->transformTool, nullptr);
        ASSERT_TRUE(Detail()->transformTool->State().deformation);
        ASSERT_NO_FATAL_FAILURE(Run(c.command));
        expect_flat_panes_as_redrawn(frame, Detail(), label, [this] { WakeAndSettle(); });
        Finish();
    }
}

// A deformation chosen before any drag, by its key or from the tool's
// toolbar, shows each picked object's box through the deformation at once:
// the perspective pane of Edit mode, where the box's far edges do not hide
// behind its near ones, shows it as a redraw draws it. The toolbar case
// comes first, before any deformation was drawn in this window.
TEST_F(DetailToolSeries, ADeformationChosenBeforeADragShowsItsBoxInThePerspectivePane)
{
    struct Case {
        const char* mode;
        Qt::Key key;
        const char* keyName;
        unsigned deformation; // chosen from the toolbar after the key, when given
    };
    const Case cases[] = {
        {"Pick Object", Qt::Key_M, "M", ID_INTERACTIVE_TWIST},
        {"Pick Group", Qt::Key_T, "T", 0},
        {"Pick Group", Qt::Key_B, "B", 0},
        {"Pick Group", Qt::Key_C, "C", 0},
        {"Pick Object", Qt::Key_P, "P", 0},
    };
    for (const Case& c : cases) {
        std::string label = std::string(c.mode) + ", quad, key " + c.keyName;
        if (c.deformation)
            label += ", " + command_label(frame, c.deformation);
        SCOPED_TRACE(label);
        ASSERT_NO_FATAL_FAILURE(PrepareNamed(c.mode, 1));
        ASSERT_EQ(Detail()->perspMode, PERSP_EDIT);
        ASSERT_NO_FATAL_FAILURE(Key(c.key));
        if (c.deformation)
            ASSERT_NO_FATAL_FAILURE(Run(c.deformation));
        ASSERT_NE(Detail()->transformTool, nullptr);
        ASSERT_TRUE(Detail()->transformTool->State().deformation);
        EXPECT_EQ(walk_differences(
                      frame, label, [this] { WakeAndSettle(); }, /*perspective*/ true, false),
                  "")
            << label;
        EXPECT_NE(Detail()->transformTool, nullptr) << label << ": View/Redraw ended the tool";
        Finish();
    }
}

// With Constrain on, the tool moves the picked object's group at its
// joints: from its start the group shows as its boxes, axes and links alone,
// as a redraw draws the members of the tool's overlay, before a drag and
// after one.
TEST_F(DetailToolSeries, AGroupMovedAtItsJointsShowsAsItsBoxesAlone)
{
    const ConstrainCase cases[] = {
        {"Pick Object", 1, Qt::Key_M, "M", false},
        {"Pick Object", 1, Qt::Key_R, "R", false},
        {"Pick Object", 0, Qt::Key_M, "M", true},
    };
    for (const ConstrainCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(RunConstrainCase(c, false));
}

// Paste picks the clipboard's sphere alone, at the origin of the sphere
// that stays highlighted; with Constrain on, M and R move the pasted sphere
// as a group of one. Its box and axes show over the highlighted sphere's
// lines, from the tool's start and after a drag, and a redraw draws them
// so too. S moves it as a plain pick, and Pick Group has no group motion.
TEST_F(DetailToolSeries, AGroupMovedOverAHighlightedObjectShowsOverItAsARedrawShowsIt)
{
    const ConstrainCase cases[] = {
        {"Pick Object", 1, Qt::Key_R, "R", false}, {"Pick Object", 1, Qt::Key_M, "M", false},
        {"Pick Object", 1, Qt::Key_S, "S", false}, {"Pick Object", 0, Qt::Key_R, "R", false},
        {"Pick Object", 0, Qt::Key_M, "M", false}, {"Pick Group", 1, Qt::Key_R, "R", false},
        {"Pick Group", 1, Qt::Key_M, "M", false},  {"Pick Object", 1, Qt::Key_R, "R", true},
        {"Pick Object", 0, Qt::Key_M, "M", true},
    };
    for (const ConstrainCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(RunConstrainCase(c, true));
}

// Undo taken back to an object mode from an element mode (Taper saved the
// copy in Pick Group, Drag Points edited the sphere's points): the tool
// started then shows the picked sphere as its box alone, as a redraw
// draws it.
TEST_F(DetailToolSeries, TheToolAfterAnUndoBackToAnObjectModeShowsThePicksAsARedraw)
{
    struct Case {
        const char* mode;
        unsigned elementMode;
        unsigned tool;
    };
    const Case cases[] = {
        {"Pick Group", ID_DRAG_POINTS, ID_INTERACTIVE_ROTATE},
        {"Pick Object", ID_PICK_FACES, ID_INTERACTIVE_MOVE},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::string(c.mode) + ", quad, " + command_label(frame, ID_DEFORM_TAPER) + ", " +
            command_label(frame, c.elementMode) + ", Undo, " + command_label(frame, c.tool);
        SCOPED_TRACE(label);
        ASSERT_NO_FATAL_FAILURE(PrepareNamed(c.mode, 1));
        const int objectMode = Detail()->pick_mode;
        {
            DefaultAnswers answers;
            ASSERT_NO_FATAL_FAILURE(Run(ID_DEFORM_TAPER));
        }
        ASSERT_NO_FATAL_FAILURE(Run(c.elementMode));
        ASSERT_NO_FATAL_FAILURE(Run(ID_EDIT_UNDO));
        ASSERT_EQ(Detail()->pick_mode, objectMode);
        ASSERT_NO_FATAL_FAILURE(Run(c.tool));
        expect_flat_panes_as_redrawn(frame, Detail(), label, [this] { WakeAndSettle(); });
        Finish();
    }
}

// A click that does not move, while the tool runs in the front pane alone
// (a pane with a sunken edge), is a drag of no pixels: the tool's amounts
// stay zero and finishing leaves the sphere where it was.
TEST_F(DetailToolSeries, AClickWithoutMotionWhileTheToolRunsChangesNothing)
{
    const std::pair<Qt::Key, const char*> tools[] = {
        {Qt::Key_M, "M"}, {Qt::Key_R, "R"}, {Qt::Key_S, "S"}, {Qt::Key_T, "T"}};
    for (const auto& [key, name] : tools) {
        SCOPED_TRACE(std::string("Pick Object, front alone, ") + name + ", a click, Enter");
        ASSERT_NO_FATAL_FAILURE(PrepareNamed("Pick Object", 0));
        CQuadView* pane = Pane(PANE_FRONT);
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->borderWidth(), 0);
        Object* sphere = Sphere();
        ASSERT_NE(sphere, nullptr);
        const Vector origin = sphere->frame.origin;
        const std::vector<Vector> points(sphere->points, sphere->points + sphere->point_count);
        const std::optional<QPoint> at = walk_pixel(pane, origin);
        ASSERT_TRUE(at.has_value());
        ASSERT_NO_FATAL_FAILURE(Key(key));
        ASSERT_NE(Detail()->transformTool, nullptr);
        walk_press(pane, {*at + QPoint(20, 10)});
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_NE(Detail()->transformTool, nullptr);
        EXPECT_EQ(Detail()->transformTool->State().amount, 0.0);
        ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
        ASSERT_EQ(Detail()->transformTool, nullptr);
        ASSERT_EQ(Sphere(), sphere);
        EXPECT_EQ(sphere->frame.origin.x, origin.x);
        EXPECT_EQ(sphere->frame.origin.y, origin.y);
        EXPECT_EQ(sphere->frame.origin.z, origin.z);
        int moved = 0;
        for (int i = 0; i < sphere->point_count && i < int(points.size()); ++i)
            moved += sphere->points[i].x != points[i].x || sphere->points[i].y != points[i].y ||
                     sphere->points[i].z != points[i].z;
        EXPECT_EQ(moved, 0) << "points moved by a click";
    }
}

// In the front pane alone a box drawn from one pixel to another picks what
// lies in that rectangle: a box that ends on a point's pixel takes the
// point, one that ends two pixels short of it (the width of the pane's edge)
// does not.
TEST_F(DetailToolSeries, ABoxInThePaneAlonePicksTheRectangleFromThePressToTheRelease)
{
    struct Case {
        QPoint end; // from the point's pixel
        bool picked;
    };
    const Case cases[] = {{QPoint(0, 0), true},
                          {QPoint(-2, -2), false},
                          {QPoint(0, -2), false},
                          {QPoint(-2, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Pick Point, front alone, Drag Box, a box ending at " +
                     std::to_string(c.end.x()) + "," + std::to_string(c.end.y()) + " from a point");
        ASSERT_NO_FATAL_FAILURE(PrepareNamed("Pick Point", 0));
        CQuadView* pane = Pane(PANE_FRONT);
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->borderWidth(), 0);
        Object* o = Detail()->current_object;
        ASSERT_NE(o, nullptr);
        // An unpicked point alone near its pixel, its pixel inside the pane.
        int point = -1;
        std::optional<QPoint> at;
        for (int i = 0; i < o->point_count && point < 0; ++i) {
            if ((o->point_marks[i] & ELEMENT_PICKED) || !(o->point_marks[i] & ELEMENT_VIEWS))
                continue;
            at = walk_pixel(pane, o->points[i], 20);
            bool alone = at.has_value();
            for (int j = 0; alone && j < o->point_count; ++j) {
                const std::optional<QPoint> other = walk_pixel(pane, o->points[j], 0);
                alone = j == i || !other ||
                        (other->x() < at->x() - 12 || other->x() > at->x() ||
                         other->y() < at->y() - 12 || other->y() > at->y());
            }
            if (alone)
                point = i;
        }
        ASSERT_GE(point, 0) << "no point alone";
        ASSERT_NO_FATAL_FAILURE(Run(ID_PICK_DRAG_BOX));
        // The pane's handlers count from inside its edge.
        const QPoint edge(pane->borderWidth(), pane->borderWidth());
        walk_press(pane, {*at - QPoint(10, 10) + edge, *at + c.end + edge});
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        EXPECT_EQ(bool(o->point_marks[point] & ELEMENT_PICKED), c.picked);
        const ElementPicks& picks = Detail()->picks.points;
        EXPECT_EQ(std::count(picks.items, picks.items + picks.count, point), c.picked ? 1 : 0);
    }
}

class SplineToolSeries : public SplineSweepTest {
protected:
    void TearDown() override
    {
        EndWork();
        SplineSweepTest::TearDown();
    }
};

// The outlines picked with a lasso round a knot of the square in the right
// pane (the lasso leaves nothing highlighted), Move, then Highlight First:
// the group comes first, its axis links to its children included.
TEST_F(SplineToolSeries, HighlightFirstWhileTheToolRunsDrawsAsARedraw)
{
    const SplineModeCommand* pickObject = nullptr;
    for (const SplineModeCommand& mode : spline_mode_commands())
        if (mode.mode == PICK_OBJECT)
            pickObject = &mode;
    ASSERT_NE(pickObject, nullptr);
    ASSERT_NO_FATAL_FAILURE(Prepare(*pickObject, 1));
    CQuadView* right = frame->QuadPane(PANE_RIGHT);
    ASSERT_NE(right, nullptr);
    ASSERT_GE(square->knot_count, 4);
    const std::optional<QPoint> at = walk_pixel(right, square->knots[3].frame.origin);
    ASSERT_TRUE(at.has_value());
    ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_LASSO));
    walk_press(right, lasso_path(QRect(*at - QPoint(20, 20), *at + QPoint(20, 20))));
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    walk_key(right, Qt::Key_M);
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    ASSERT_NO_FATAL_FAILURE(Command(ID_HIGHLIGHT_FIRST));
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    expect_flat_panes_as_redrawn(frame, spline, "Pick Object, quad, Lasso, M, Highlight First",
                                 [this] { WakeAndSettle(); });
}

} // namespace
