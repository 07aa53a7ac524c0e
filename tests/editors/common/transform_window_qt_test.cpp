// The interactive transform tool in the real main window on the offscreen
// platform: the transform keys M, R and S start it on a picked cube,
// a drag in the front pane moves, turns or scales it, Enter keeps the change
// and Esc during a drag brings the earlier drag back; the Transformation
// command moves it by the values typed into its dialog.
#include "app/dialogs/transform_params_dlg.h"
#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "app/shell/splash_wnd.h"
#include "app/views/quad_view.h"
#include "core/model/object_cache.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_params.h"
#include "editors/common/transform_tool.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "resources/menus/menu_tables.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

class TransformWindow : public DetailWindowTest {
protected:
    // The program with a picked 60-unit cube in Object mode.
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        cube = make_test_cube(60);
        ASSERT_NE(cube, nullptr);
        list_add_tail(&editor->objectList, &cube->node);
        editor->EnsureObjectCache(cube);
        cube->flags |= OBJ_PICKED;
        list_add_tail(&editor->picked_objects, &cube->pick_node);
        editor->picked_count = 1;
        editor->pick_mode = PICK_OBJECT;
    }
    void move(int x, int y) { drag_move(front, QPoint(x, y)); }
    // A drag in the front pane from (x0, 100) to (x1, 100), ended by end.
    void drag(int x0, int x1, std::function<void()> end)
    {
        QTimer::singleShot(0, front, [=, this] {
            move(x1, 100);
            end();
        });
        editor->OnLButtonDown(front, 1, 0, x0, 100);
    }
    void release(int x) { QTest::mouseRelease(front, Qt::LeftButton, {}, QPoint(x, 100)); }

    Object* cube = nullptr;
};

TEST_F(TransformWindow, MoveWithTheMouseAndEscapeBringsBackTheEarlierDrag)
{
    ASSERT_EQ(editor->StartTransformTool('M', 0), 1);
    ASSERT_NE(editor->transformTool, nullptr);
    drag(300, 340, [this] { release(340); });
    const float afterFirst = cube->cache->entries[CACHE_ORIGIN].world.x;
    EXPECT_GT(afterFirst, 0.0f);
    EXPECT_EQ(cube->frame.origin.x, 0.0f); // a preview until Finish
    drag(300, 400, [this] { QTest::keyClick(front, Qt::Key_Escape); });
    EXPECT_EQ(cube->cache->entries[CACHE_ORIGIN].world.x, afterFirst);
    EXPECT_EQ(editor->OnKeyDown(13, 1, 0), 1);
    EXPECT_EQ(editor->transformTool, nullptr);
    EXPECT_FLOAT_EQ(cube->frame.origin.x, afterFirst);
    EXPECT_FLOAT_EQ(cube->frame.origin.z, 0.0f);
}

TEST_F(TransformWindow, RotateAndScaleWithTheMouse)
{
    ASSERT_EQ(editor->StartTransformTool('R', 0), 1);
    drag(100, 250, [this] { release(250); }); // 150 pixels: 90 degrees about Z
    EXPECT_EQ(editor->OnKeyDown(' ', 1, 0), 1);
    EXPECT_NEAR(cube->frame.axes.X.y, 1.0, 1e-4);
    const float size = cube->size.x;
    ASSERT_EQ(editor->StartTransformTool('S', 0), 1);
    drag(100, 260, [this] { release(260); });          // 160 pixels: by e
    frame->Commands()->execute(ID_INTERACTIVE_FINISH); // the menu's and toolbar's way
    EXPECT_EQ(editor->transformTool, nullptr);
    EXPECT_NEAR(cube->size.x, size * std::exp(1.0), 1e-3);
}

// Edit Axes of the attribute sheet: a map entry's axes (in the object's
// frame) are moved in the panes with the transform tool on a temporary axis
// object; Finish writes them back, Cancel leaves them, and the user's picks
// come back either way.
TEST_F(TransformWindow, AxisToolMovesEntryAxesAndGivesThePicksBack)
{
    for (bool finish : {true, false}) {
        FrameSize axes{};
        axes.frame.origin = Vector{10, 0, 0};
        axes.frame.axes.X.x = axes.frame.axes.Y.y = axes.frame.axes.Z.z = 1;
        axes.size = Vector{5, 5, 5};
        bool ran = false;
        QTimer::singleShot(0, front, [&, finish] {
            ASSERT_NE(editor->transformTool, nullptr);
            Object* tool = pick_node_object(editor->picked_objects.head);
            EXPECT_STREQ(tool->name, "AXES");
            EXPECT_EQ(editor->picked_count, 1);
            drag(300, 340, [this] { release(340); });
            frame->Commands()->execute(finish ? ID_INTERACTIVE_FINISH : ID_INTERACTIVE_CANCEL);
            ran = true;
        });
        EXPECT_EQ(editor->RunAxisTool(cube, axes), finish);
        EXPECT_TRUE(ran);
        EXPECT_EQ(editor->transformTool, nullptr);
        if (finish) {
            EXPECT_GT(axes.frame.origin.x, 10.0f);
        } else {
            EXPECT_EQ(axes.frame.origin.x, 10.0f);
        }
        EXPECT_EQ(axes.size.x, 5.0f);
        // The temporary object is gone and the cube is picked again.
        EXPECT_EQ(node_object(editor->objectList.head), cube);
        EXPECT_EQ(cube->node.next->next, nullptr);
        EXPECT_EQ(pick_node_object(editor->picked_objects.head), cube);
        EXPECT_EQ(editor->picked_count, 1);
        EXPECT_TRUE(cube->flags & OBJ_PICKED);
        EXPECT_EQ(cube->frame.origin.x, 0.0f);
    }
}

// Edit Axes starts the tool in the axes' own coordinates with the
// deformations greyed: the toolbar shows Local Coords checked and World
// Coords unchecked, and Twist, Bend and the other deformations cannot be
// chosen, while Move, Rotate and Scale can.
TEST_F(TransformWindow, AxisToolStartsLocalWithoutDeformations)
{
    FrameSize axes{};
    axes.frame.axes.X.x = axes.frame.axes.Y.y = axes.frame.axes.Z.z = 1;
    axes.size = Vector{5, 5, 5};
    bool ran = false;
    QTimer::singleShot(0, front, [&] {
        ASSERT_NE(editor->transformTool, nullptr);
        EXPECT_EQ(editor->transformTool->State().local, 1);
        EXPECT_EQ(editor->transformTool->State().noDeformations, 1);
        EXPECT_EQ(editor->transformTool->State().axesOnly, 0);
        EXPECT_EQ(editor->transformTool->State().mode, 1);
        CommandCenter* commands = frame->Commands();
        auto state = [commands](unsigned id) {
            commands->update_action(id);
            QAction* a = commands->action(id);
            return std::pair<bool, bool>{a->isEnabled(), a->isChecked()};
        };
        EXPECT_EQ(state(ID_INTERACTIVE_LOCAL), (std::pair<bool, bool>{true, true}));
        EXPECT_EQ(state(ID_INTERACTIVE_WORLD).second, false);
        for (unsigned id : {ID_INTERACTIVE_TWIST, ID_INTERACTIVE_TAPER, ID_INTERACTIVE_PINCH,
                            ID_INTERACTIVE_BEND, ID_INTERACTIVE_STRETCH, ID_INTERACTIVE_SHEAR})
            EXPECT_FALSE(state(id).first) << id;
        for (unsigned id : {ID_INTERACTIVE_MOVE, ID_INTERACTIVE_ROTATE, ID_INTERACTIVE_SCALE})
            EXPECT_TRUE(state(id).first) << id;
        frame->Commands()->execute(ID_INTERACTIVE_CANCEL);
        ran = true;
    });
    EXPECT_FALSE(editor->RunAxisTool(cube, axes));
    EXPECT_TRUE(ran);
}

TEST_F(TransformWindow, TheTransformationDialogMovesTheObject)
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<CTransformParamsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->operations[2]->click(); // Translate
        const char* values[3] = {"25", "0", "-5"};
        for (int i = 0; i < 3; ++i) {
            dialog->edits[i]->selectAll();
            QTest::keyClicks(dialog->edits[i], values[i]);
        }
        dialog->findChild<QPushButton*>("perform")->click();
    });
    frame->Commands()->execute(ID_TRANSFORMATION);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(cube->frame.origin.x, 25.0f);
    EXPECT_FLOAT_EQ(cube->frame.origin.z, -5.0f);
    EXPECT_FLOAT_EQ(cube->cache->entries[CACHE_ORIGIN].world.x, 25.0f);
}

// Object/Transformation in Points mode on a cube turned 90 degrees about Z:
// Scale 2, 1, 1 about the cube's origin doubles a picked point's world X
// with World Coords and its world Y (the cube's own X) with Local Coords.
TEST_F(TransformWindow, PointsScaleAlongTheChosenAxes)
{
    const double turn[3] = {0, 0, 90};
    zxy_angles_to_axes(&cube->frame.axes, turn);
    editor->SetPickMode(PICK_POINTS);
    ASSERT_EQ(editor->pick_mode, PICK_POINTS);
    ASSERT_EQ(pick_point(editor, 0), 1);
    const Vector start = cube->points[0];
    ASSERT_GT(std::fabs(start.x), 1.0f);
    ASSERT_GT(std::fabs(start.y), 1.0f);
    for (bool world : {true, false}) {
        cube->points[0] = start;
        bool shown = false;
        QTimer::singleShot(0, [&shown, world] {
            auto* dialog = qobject_cast<CTransformParamsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            dialog->seventh->click();       // about the cube's origin
            dialog->operations[1]->click(); // Scale
            (world ? dialog->world : dialog->local)->click();
            const char* values[3] = {"2", "1", "1"};
            for (int i = 0; i < 3; ++i) {
                dialog->edits[i]->selectAll();
                QTest::keyClicks(dialog->edits[i], values[i]);
            }
            dialog->findChild<QPushButton*>("perform")->click();
        });
        frame->Commands()->execute(ID_TRANSFORMATION);
        EXPECT_TRUE(shown);
        EXPECT_NEAR(cube->points[0].x, world ? 2 * start.x : start.x, 1e-3) << world;
        EXPECT_NEAR(cube->points[0].y, world ? start.y : 2 * start.y, 1e-3) << world;
        EXPECT_NEAR(cube->points[0].z, start.z, 1e-3) << world;
    }
}

} // namespace
