// The Transformation command through its dialog: the dialog shows the
// defaults of the case, taking a choice fills in its default, and Perform
// moves, turns or scales the picked object; Cancel changes nothing.
#include "app/dialogs/transform_params_dlg.h"
#include "editors/common/transform_command.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/focus_button.h"
#include "platform/ui/controls/num_char_edit.h"
#include "tests/editors/common/transform_tool_test_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Plays the user's part in the dialog once it runs.
void in_dialog(std::function<void(CTransformParamsDlg*)> play)
{
    QTimer::singleShot(0, [play] {
        auto* dialog = qobject_cast<CTransformParamsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        play(dialog);
    });
}

void type_values(CTransformParamsDlg* d, double x, double y, double z)
{
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        d->edits[i]->selectAll();
        QTest::keyClicks(d->edits[i], QString::number(v[i]));
    }
}

double shown(CTransformParamsDlg* d, int i)
{
    return d->edits[i]->text().toDouble();
}

void perform(CTransformParamsDlg* d)
{
    d->findChild<QPushButton*>("perform")->click();
}

struct TransformDialogTest : ::testing::Test {
    ToolTestHost host;
    void clear_picks()
    {
        while (Node* n = list_rem_head(&host.picked))
            (void)n;
    }
    Object* object = nullptr;
    TransformParamsRunner runner = [](TransformParams* p) {
        return run_transform_params_dialog(p, nullptr);
    };
    void SetUp() override
    {
        object = host.add({10, 0, 0});
        host.pick(object);
    }
};

TEST_F(TransformDialogTest, TranslateMovesThePickedObject)
{
    in_dialog([](CTransformParamsDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Transformation Parameters");
        EXPECT_EQ(d->seventh->text(), "Transform Axes &Only");
        d->operations[2]->click(); // Translate
        type_values(d, 5, 0, -2);
        perform(d);
    });
    EXPECT_EQ(transform_objects(host, nullptr, runner), 1);
    EXPECT_EQ(object->frame.origin.x, 15);
    EXPECT_EQ(object->frame.origin.z, -2);
    EXPECT_EQ(object->points[1].x, 16);
    EXPECT_EQ(host.undoAsked, 1);
}

TEST_F(TransformDialogTest, RotateTurnsAboutTheObjectsOrigin)
{
    in_dialog([](CTransformParamsDlg* d) {
        d->operations[0]->click(); // Rotate: the edits start at 0
        EXPECT_EQ(d->edits[2]->text(), " 0");
        type_values(d, 0, 0, 90);
        perform(d);
    });
    ASSERT_EQ(transform_objects(host, nullptr, runner), 1);
    EXPECT_NEAR(object->frame.origin.x, 10, 1e-5);
    EXPECT_NEAR(object->frame.axes.X.y, 1, 1e-5);
    EXPECT_NEAR(object->points[1].x, 10, 1e-4);
    EXPECT_NEAR(object->points[1].y, 1, 1e-4);
}

TEST_F(TransformDialogTest, AbsoluteSizeShowsAndReplacesTheSize)
{
    object->size = {2, 3, 4};
    in_dialog([](CTransformParamsDlg* d) {
        d->operations[4]->click(); // Size: the edits show the current size
        EXPECT_EQ(shown(d, 0), 2.0);
        EXPECT_EQ(shown(d, 2), 4.0);
        type_values(d, 4, 3, 4);
        perform(d);
    });
    ASSERT_EQ(transform_objects(host, nullptr, runner), 1);
    EXPECT_NEAR(object->size.x, 4, 1e-5);
    EXPECT_NEAR(object->size.y, 3, 1e-5);
    EXPECT_NEAR(object->points[1].x, 12, 1e-4); // one unit out along X is now two
}

TEST_F(TransformDialogTest, CancelOrNoChoiceChangesNothing)
{
    for (bool cancel : {true, false}) {
        in_dialog([cancel](CTransformParamsDlg* d) {
            type_values(d, 5, 5, 5);
            if (cancel)
                d->findChild<QPushButton*>("cancel")->click();
            else
                perform(d);
        });
        EXPECT_EQ(transform_objects(host, nullptr, runner), 0);
        EXPECT_EQ(object->frame.origin.x, 10);
    }
    EXPECT_EQ(host.undoAsked, 0);
}

TEST_F(TransformDialogTest, PointsModeOffersItsOwnChoices)
{
    host.pickMode = 4;
    host.current = object;
    object->point_marks[1] |= OBJ_PICKED;
    in_dialog([](CTransformParamsDlg* d) {
        EXPECT_FALSE(d->operations[3]->isEnabled()); // Alignment
        EXPECT_FALSE(d->operations[4]->isEnabled()); // Size
        EXPECT_TRUE(d->seventh->isChecked());
        EXPECT_EQ(d->seventh->text(), "Auto &Center on Points");
        d->operations[5]->click(); // Position: the first picked point
        EXPECT_EQ(shown(d, 0), 11.0);
        type_values(d, 20, 0, 0);
        perform(d);
    });
    ASSERT_EQ(transform_objects(host, nullptr, runner), 1);
    EXPECT_EQ(object->points[1].x, 20);
    EXPECT_EQ(object->points[0].x, 10); // not picked
}

// Scale in Points mode follows the World or Local choice: on an object
// turned 90 degrees about Z, Scale 2, 1, 1 about its origin doubles a
// point's world X offset with World, its local X offset (world Y) with
// Local. An object's size runs along its own axes, so for whole objects
// World is greyed.
TEST_F(TransformDialogTest, ScaleFollowsWorldOrLocalForPoints)
{
    in_dialog([](CTransformParamsDlg* d) {
        d->operations[1]->click(); // Scale
        EXPECT_TRUE(d->local->isChecked());
        EXPECT_FALSE(d->world->isEnabled());
        d->findChild<QPushButton*>("cancel")->click();
    });
    EXPECT_EQ(transform_objects(host, nullptr, runner), 0);

    host.pickMode = 4;
    host.current = object;
    object->point_marks[1] |= OBJ_PICKED;
    const double turn[3] = {0, 0, 90};
    zxy_angles_to_axes(&object->frame.axes, turn);
    for (bool world : {true, false}) {
        object->points[1] = Vector{11, 0, 0};
        in_dialog([world](CTransformParamsDlg* d) {
            d->seventh->click(); // no Auto Center: about the object's origin
            d->operations[1]->click();
            EXPECT_TRUE(d->world->isEnabled());
            EXPECT_TRUE(d->local->isEnabled());
            (world ? d->world : d->local)->click();
            EXPECT_EQ(d->world->isChecked(), world);
            type_values(d, 2, 1, 1);
            perform(d);
        });
        ASSERT_EQ(transform_objects(host, nullptr, runner), 1);
        EXPECT_NEAR(object->points[1].x, world ? 12 : 11, 1e-4) << world;
        EXPECT_NEAR(object->points[1].y, 0, 1e-4) << world;
        EXPECT_EQ(object->points[0].x, 10); // not picked
    }
}

TEST_F(TransformDialogTest, DeclinedUndoChangesNothing)
{
    host.undoAnswer = 0;
    in_dialog([](CTransformParamsDlg* d) {
        d->operations[2]->click();
        type_values(d, 5, 0, 0);
        perform(d);
    });
    EXPECT_EQ(transform_objects(host, nullptr, runner), 0);
    EXPECT_EQ(object->frame.origin.x, 10);
}

// Each operation keeps its own values: Rotate's zeros and Translate's
// (10, 0, 0) move only; Rotate 10 about Z with Translate unchecked turns only.
TEST_F(TransformDialogTest, EachOperationActsWithItsOwnValues)
{
    struct Case {
        bool rotate, translate;
        Vector origin;
        double turnY; // the X axis's Y component
    };
    // rotate: Rotate keeps its zeros; translate: Translate stays checked.
    const Case cases[] = {{true, true, {20, 0, 0}, 0.0},
                          {false, false, {10, 0, 0}, std::sin(10 * TP_DEG_TO_RAD)}};
    for (const Case& c : cases) {
        object->frame = identity_frame();
        object->frame.origin = {10, 0, 0};
        in_dialog([c](CTransformParamsDlg* d) {
            d->operations[2]->click(); // Translate
            type_values(d, 10, 0, 0);
            if (!c.translate)
                d->operations[2]->click(); // unchecked: back to its zeros
            d->operations[0]->click();     // Rotate: its own zeros
            EXPECT_EQ(shown(d, 0), 0.0);
            if (!c.rotate)
                type_values(d, 0, 0, 10);
            perform(d);
        });
        ASSERT_EQ(transform_objects(host, nullptr, runner), 1);
        EXPECT_NEAR(object->frame.origin.x, c.origin.x, 1e-4);
        EXPECT_NEAR(object->frame.axes.X.y, c.turnY, 1e-5);
    }
}

// The pairs: checking Alignment unchecks Rotate; the current operation's
// caption, values and coordinates follow the focus and the clicks.
TEST_F(TransformDialogTest, PairsCaptionsAndCoordinates)
{
    object->size = {2, 3, 4};
    in_dialog([](CTransformParamsDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Transformation Parameters");
        // The first enabled operation has the focus and is current.
        EXPECT_EQ(d->caption->text(), "Rotation &Values");
        EXPECT_FALSE(d->edits[0]->isEnabled()) << "unchecked";
        EXPECT_TRUE(d->local->isChecked());
        d->operations[0]->click();
        EXPECT_TRUE(d->edits[0]->isEnabled());
        type_values(d, 0, 0, 45);
        d->operations[3]->click(); // Alignment
        EXPECT_FALSE(d->operations[0]->isChecked());
        EXPECT_TRUE(d->operations[3]->isChecked());
        EXPECT_EQ(d->caption->text(), "Alignment &Values");
        EXPECT_TRUE(d->local->isChecked());
        EXPECT_FALSE(d->world->isEnabled());
        d->operations[5]->click(); // Position
        EXPECT_TRUE(d->world->isChecked());
        EXPECT_FALSE(d->local->isEnabled());
        EXPECT_EQ(shown(d, 0), 10.0);
        // Back to Rotate by the focus alone: its 45 is kept, nothing checked.
        d->operations[0]->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(d->caption->text(), "Rotation &Values");
        EXPECT_EQ(shown(d, 2), 45.0);
        EXPECT_FALSE(d->operations[0]->isChecked());
        // Size is Local only; Translate starts World and takes Local.
        d->operations[2]->click();
        EXPECT_TRUE(d->world->isChecked());
        d->local->click();
        EXPECT_TRUE(d->local->isChecked());
        EXPECT_FALSE(d->world->isChecked());
        d->findChild<QPushButton*>("cancel")->click();
    });
    EXPECT_EQ(transform_objects(host, nullptr, runner), 0);
}

// With group motion on, the hierarchy bends at its joints: a child asked to
// move sideways swings about its parent, whose origin is the fixed base, and
// keeps its distance from it.
TEST_F(TransformDialogTest, GroupMotionSwingsTheChildAboutItsParent)
{
    for (int undo : {1, 0}) {
        Object* root = host.add({0, 0, 0});
        Object* child = new_object_geometry(2, 1, 0);
        child->type = SHAPE_PLAIN;
        child->frame.origin = {10, 0, 0};
        child->frame.axes.X.x = child->frame.axes.Y.y = child->frame.axes.Z.z = 1;
        child->size = {1, 1, 1};
        child->parent = root;
        list_add_tail(&root->children, &child->node);
        update_object_cache(child, nullptr);
        root->frame.axes.X.x = root->frame.axes.Y.y = root->frame.axes.Z.z = 1;
        clear_picks();
        host.pick(child);
        host.groupOn = 1;
        host.undoAnswer = undo;
        host.groupBegun.clear();
        host.groupEnded = 0;
        in_dialog([](CTransformParamsDlg* d) {
            d->operations[2]->click(); // Translate
            type_values(d, 0, 10, 0);
            perform(d);
        });
        EXPECT_EQ(transform_objects(host, nullptr, runner), undo);
        EXPECT_EQ(host.groupBegun, (std::vector<std::pair<int, int>>{{1, 0}}));
        EXPECT_EQ(host.groupEnded, 1);
        EXPECT_EQ(host.chain, nullptr);
        const Vector& c = child->frame.origin;
        if (undo) {
            EXPECT_NEAR(std::hypot(c.x, c.y), 10.0, 1e-2);
            EXPECT_GT(c.y, 5.0);
            EXPECT_NEAR(root->frame.origin.x, 0.0, 1e-4);
            EXPECT_NEAR(root->frame.origin.y, 0.0, 1e-4);
        } else {
            EXPECT_EQ(c.x, 10.0f);
            EXPECT_EQ(c.y, 0.0f);
        }
    }
}

} // namespace
