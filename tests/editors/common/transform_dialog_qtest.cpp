// The Transformation command through its dialog: the dialog shows the
// defaults of the case, taking a choice fills in its default, and Perform
// moves, turns or scales the picked object; Cancel changes nothing.
#include "app/dialogs/transform_params_dlg.h"
#include "editors/common/transform_command.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "tests/editors/common/transform_tool_test_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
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
        EXPECT_EQ(d->choices[6]->text(), "With &Children");
        d->choices[2]->click(); // Translate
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
        d->choices[0]->click(); // Rotate: the edits start at 0
        EXPECT_EQ(d->edits[2]->GetValue(), 0.0);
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
        d->choices[4]->click(); // Size: the edits show the current size
        EXPECT_EQ(d->edits[0]->GetValue(), 2.0);
        EXPECT_EQ(d->edits[2]->GetValue(), 4.0);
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
        EXPECT_FALSE(d->choices[3]->isEnabled()); // Alignment
        EXPECT_FALSE(d->choices[4]->isEnabled()); // Size
        EXPECT_TRUE(d->choices[6]->isChecked());
        EXPECT_EQ(d->choices[6]->text(), "About &Centre");
        d->choices[5]->click(); // Position: the first picked point
        EXPECT_EQ(d->edits[0]->GetValue(), 11.0);
        type_values(d, 20, 0, 0);
        perform(d);
    });
    ASSERT_EQ(transform_objects(host, nullptr, runner), 1);
    EXPECT_EQ(object->points[1].x, 20);
    EXPECT_EQ(object->points[0].x, 10); // not picked
}

TEST_F(TransformDialogTest, DeclinedUndoChangesNothing)
{
    host.undoAnswer = 0;
    in_dialog([](CTransformParamsDlg* d) {
        d->choices[2]->click();
        type_values(d, 5, 0, 0);
        perform(d);
    });
    EXPECT_EQ(transform_objects(host, nullptr, runner), 0);
    EXPECT_EQ(object->frame.origin.x, 10);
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
            d->choices[2]->click(); // Translate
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
