// The shaping dialogs run modally offscreen, played by a timer as a user
// would: clicks and typing, then OK or Cancel.
#include "editors/common/dialogs/object_list_dlg.h"
#include "editors/detail/dialogs/conform_dialogs.h"
#include "editors/detail/dialogs/deform_dialogs.h"
#include "editors/detail/dialogs/edge_filter_dlg.h"
#include "editors/detail/dialogs/freeze_dlg.h"
#include "editors/detail/dialogs/mold_dialogs.h"

#include "core/model/object.h"
#include "tests/support/dialog_play.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

TEST(FreezeDialog, AllBoxesAreThreeStateAndOkKeepsTheTopBits)
{
    // In the rule table, 0x0008 is row 0 axis 0. The 0xC000 bits are among the top four bits that
    // no box shows, so OK must carry them through unchanged.
    uint16_t word = 0xC000 | 0x0008; // movement local X, two hidden bits
    // The play is queued before DoModal and runs inside the modal loop once the dialog is showing,
    // so the expected values below are checked against the live widgets.
    in_dialog<CFreezeDlg>([](CFreezeDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Freeze Constraints");
        EXPECT_TRUE(d->boxes[0][0]->isChecked());
        EXPECT_EQ(d->all[0]->checkState(), Qt::Unchecked); // All boxes start clear
        // Checking Y and Z completes the row: its All box is checked.
        QTest::mouseClick(d->boxes[0][1], Qt::LeftButton);
        // With X and Y checked but Z clear, the All box turns partly checked, so the dialog
        // recomputes it after every box click.
        EXPECT_EQ(d->all[0]->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(d->boxes[0][2], Qt::LeftButton);
        EXPECT_EQ(d->all[0]->checkState(), Qt::Checked);
        // A checked All box clears the row.
        QTest::mouseClick(d->all[0], Qt::LeftButton);
        EXPECT_EQ(d->all[0]->checkState(), Qt::Unchecked);
        EXPECT_FALSE(d->boxes[0][0]->isChecked());
        // A clear one checks its row: rotation world.
        QTest::mouseClick(d->all[3], Qt::LeftButton);
        EXPECT_EQ(d->all[3]->checkState(), Qt::Checked);
        EXPECT_TRUE(d->boxes[3][2]->isChecked());
        press(d, QDialogButtonBox::Ok);
    });
    CFreezeDlg dialog(&word);
    ASSERT_EQ(dialog.DoModal(), 1);
    // Row 0 was cleared and row 3 filled with 0x0040|0x0080|0x0100 = 0x01C0, while the hidden
    // 0xC000 bits survive.
    EXPECT_EQ(word, 0xC000 | 0x01C0);

    in_dialog<CFreezeDlg>([](CFreezeDlg* d) {
        QTest::mouseClick(d->boxes[2][0], Qt::LeftButton);
        press(d, QDialogButtonBox::Cancel);
    });
    CFreezeDlg again(&word);
    again.DoModal();
    // Cancel discards the box click, so the word still holds the value from the first run.
    EXPECT_EQ(word, 0xC000 | 0x01C0);
}

TEST(DeformDialog, CaptionsFollowTheLengthAxisAndLimitsGateBeginEnd)
{
    in_dialog<CDeformDlg>([](CDeformDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Taper Controls");
        ASSERT_EQ(d->axis.size(), 3u);
        // Taper's defaults put the length on Z, so by the cyclic rule the captions read X, then Y.
        EXPECT_EQ(d->axis[0]->text(), "In &X"); // length Z by default
        EXPECT_EQ(d->axis[1]->text(), "In &Y");
        EXPECT_TRUE(d->axis[2]->isChecked()); // Both
        EXPECT_FALSE(d->begin->isEnabled());
        // Choosing length X moves the captions on to Y, then Z, as deform_axis_captions(0) gives.
        d->lengthAxis[0]->click();
        EXPECT_EQ(d->axis[0]->text(), "In &Y");
        EXPECT_EQ(d->axis[1]->text(), "In &Z");
        // limits[1] sets limits to 1, a value deform_begin_end_enabled accepts, so both the begin
        // field and the end label become enabled.
        d->limits[1]->click();
        EXPECT_TRUE(d->begin->isEnabled());
        EXPECT_TRUE(d->endLabel->isEnabled());
        type(d->amount, "0.25");
        type(d->end, "40");
        d->smooth->click();
        press(d, QDialogButtonBox::Ok);
    });
    DeformParams params = deform_defaults(DEFORM_TAPER);
    // A return of 1 means OK. The params now hold the typed amount and end and the clicked length,
    // limits and smooth, while axis stays at 2 (Both) from the defaults.
    ASSERT_EQ(run_deform_dialog(DEFORM_TAPER, &params, nullptr), 1);
    EXPECT_EQ(params.amount, 0.25);
    EXPECT_EQ(params.end, 40.0);
    EXPECT_EQ(params.length_axis, 0);
    EXPECT_EQ(params.limits, 1);
    EXPECT_EQ(params.smooth, 1);
    EXPECT_EQ(params.axis, 2);

    // A value that is not a number keeps the dialog open; Cancel then
    // leaves the parameters as they were.
    in_dialog<CDeformDlg>([](CDeformDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Stretch Controls");
        // Stretch has no axis buttons and no smooth box, which matches its layout row where those
        // labels are null.
        EXPECT_TRUE(d->axis.empty());
        EXPECT_EQ(d->smooth, nullptr);
        type(d->amount, "wide");
        press(d, QDialogButtonBox::Ok);
        // OK with a value that is not a number leaves the dialog showing instead of accepting it.
        EXPECT_TRUE(d->isVisible());
        press(d, QDialogButtonBox::Cancel);
    });
    DeformParams stretch = deform_defaults(DEFORM_STRETCH);
    EXPECT_EQ(run_deform_dialog(DEFORM_STRETCH, &stretch, nullptr), 0);
    // Cancel returns 0, and the default amount of 1.5 is left in place.
    EXPECT_EQ(stretch.amount, 1.5);
}

TEST(ObjectListDialog, ChoosesFromTheTreeAndOkWithoutSelectionIsCancel)
{
    List objects;
    list_new(&objects);
    Object* parent = new_object_geometry(3, 3, 1);
    std::strcpy(parent->name, "BODY");
    Object* child = new_object();
    std::strcpy(child->name, "ARM");
    list_add_tail(&objects, &parent->node);
    // The child is linked into the parent's children list, not the top list, so the tree shows one
    // top item with one child.
    list_add_tail(&parent->children, &child->node);
    child->parent = parent;

    in_dialog<CObjectListDlg>([](CObjectListDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Select Deformation Tool");
        press(d, QDialogButtonBox::Ok);
    });
    // Pressing OK with no current item makes choose_object return nullptr, the same result Cancel
    // gives.
    EXPECT_EQ(choose_object("Select Deformation Tool", &objects, nullptr), nullptr);

    in_dialog<CObjectListDlg>([](CObjectListDlg* d) {
        ASSERT_EQ(d->tree->topLevelItemCount(), 1);
        QTreeWidgetItem* body = d->tree->topLevelItem(0);
        EXPECT_EQ(body->text(0), "BODY");
        ASSERT_EQ(body->childCount(), 1);
        d->tree->setCurrentItem(body);
        // The info labels follow the current item and use the same texts as object_list_info: the
        // parent has one face and three points.
        EXPECT_EQ(d->info[0]->text(), "Faces: 1");
        EXPECT_EQ(d->info[2]->text(), "Points: 3");
        d->tree->setCurrentItem(body->child(0));
        // The child has no points, so its texts are empty.
        EXPECT_EQ(d->info[1]->text(), "");
        press(d, QDialogButtonBox::Ok);
    });
    // The title argument only sets the window caption; the result is the object behind the current
    // tree item.
    EXPECT_EQ(choose_object("Object List", &objects, nullptr), child);
    free_object_list(&objects, nullptr);
}

TEST(ConformPathDialog, BrowsePutsTheChosenNameIntoTheField)
{
    List objects;
    list_new(&objects);
    Object* path = new_object();
    std::strcpy(path->name, "ROUTE");
    list_add_tail(&objects, &path->node);
    in_dialog<CConformPathDlg>([](CConformPathDlg* d) {
        EXPECT_EQ(d->path->text(), "PATH");
        // Browse opens the list dialog while this one is still modal, so its play is queued before
        // the click that opens it.
        in_dialog<CObjectListDlg>([](CObjectListDlg* list) {
            list->tree->setCurrentItem(list->tree->topLevelItem(0));
            press(list, QDialogButtonBox::Ok);
        });
        d->browse->click();
        // Browse writes the chosen object's name over the default PATH.
        EXPECT_EQ(d->path->text(), "ROUTE");
        press(d, QDialogButtonBox::Ok);
    });
    ConformParams params = conform_defaults(CONFORM_PATH);
    ASSERT_EQ(run_conform_dialog(CONFORM_PATH, &params, &objects, nullptr), 1);
    EXPECT_EQ(params.path, "ROUTE");
    free_object_list(&objects, nullptr);
}

TEST(MoldDialogs, SpinDialogReturnsItsValues)
{
    in_dialog<CSpinDlg>([](CSpinDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Sweep Controls");
        EXPECT_EQ(d->angleLabel->text(), "Sweep &Angle");
        // Sections default to 12 and come back unchanged, since only the angle is typed.
        EXPECT_EQ(d->sections->text(), "12");
        type(d->angle, "180");
        press(d, QDialogButtonBox::Ok);
    });
    SpinParams spin;
    // Argument 1 opens the Sweep variant, as spin_dialog_caption(1) names it.
    ASSERT_EQ(run_spin_dialog(1, &spin, nullptr), 1);
    EXPECT_EQ(spin.angle, 180.0);
    EXPECT_EQ(spin.sections, 12);
}

TEST(EdgeFilterDialog, OpensWithTheDefaults)
{
    in_dialog<CEdgeFilterDlg>([](CEdgeFilterDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Edge Filter");
        EXPECT_FALSE(d->byAngle->isChecked());
        EXPECT_TRUE(d->byCount->isChecked());
        EXPECT_EQ(d->minAngle->text(), "30");
        EXPECT_EQ(d->maxCount->text(), "999");
        // By default the filter works by count, showing a minimum angle of 30 and a maximum count
        // of 999.
        EXPECT_TRUE(d->action[0]->isChecked());
        d->action[1]->click();
        d->shading[1]->click();
        press(d, QDialogButtonBox::Ok);
    });
    EdgeFilterSettings settings;
    ASSERT_EQ(run_edge_filter_dialog(&settings, nullptr), 1);
    EXPECT_EQ(settings.action, 1);
    EXPECT_EQ(settings.shading, 1);
    // min_count reads back as 2 even though the play never edits it.
    EXPECT_EQ(settings.min_count, 2);
}

} // namespace
