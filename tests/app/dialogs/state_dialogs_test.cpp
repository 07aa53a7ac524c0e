/*
 * Drives the state dialogs against an object with the states "Shape" and "All". The data dialog
 * enables only the kinds the selected state holds. The new-state dialog refuses an empty or
 * existing name and asks for confirmation when no kind is ticked. The delete dialog marks names
 * only as it goes, and Cancel clears the marks. The select dialog needs a selection before OK
 * succeeds. The properties dialog changes the state in place and enables Change only when the name
 * or kinds differ.
 */
#include "app/dialogs/state_dialogs.h"

#include "app/dialogs/state_dialog_rules.h"
#include "platform/ui/command_ids.h"
#include "tests/app/dialogs/dialog_fixtures.h"
#include "tests/support/message_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(StateDialogs, StateDataOffersOnlyTheKindsTheStateHolds)
{
    OwnedObject o = object_with_states();
    CStateDataDlg dialog(o.get(), false);
    dialog.show();
    ASSERT_EQ(dialog.list->count(), 2);
    EXPECT_EQ(dialog.list->currentRow(), 0); // "Shape"
    // When "Shape" is selected, only the box whose mask is STATE_SHAPE is enabled and ticked.
    for (int i = 0; i < 5; i++) {
        const bool shape = STATE_KIND_BOXES[i].mask == STATE_SHAPE;
        EXPECT_EQ(dialog.kinds.boxes[i]->isEnabled(), shape) << i;
        EXPECT_EQ(dialog.kinds.boxes[i]->isChecked(), shape) << i;
    }
    dialog.list->setCurrentRow(1);
    EXPECT_TRUE(dialog.kinds.boxes[2]->isEnabled()); // Face Colors
    dialog.kinds.boxes[2]->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.name, "All");
    EXPECT_EQ(dialog.mask & STATE_FACE_COLORS, 0);
    EXPECT_NE(dialog.mask & STATE_SHAPE, 0);
}

TEST(StateDialogs, NewStateRefusesAnExistingNameAndAsksAboutNoData)
{
    OwnedObject o = object_with_states();
    CNewStateDlg dialog(o.get(), false);
    dialog.show();
    MessageRecorder recorder;
    // Typing an existing name ticks the kinds that state holds.
    dialog.names->setEditText("Shape"); // ticks what "Shape" holds
    EXPECT_TRUE(dialog.kinds.boxes[0]->isChecked());
    dialog.kinds.boxes[2]->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(recorder.last_text(), "That name is already used");

    // An empty name gets its own message, because emptiness is checked before the other rules.
    dialog.names->setEditText("");
    dialog.accept();
    EXPECT_EQ(recorder.last_text(), "Please enter a state name");

    dialog.names->setEditText("Fresh");
    for (QCheckBox* box : dialog.kinds.boxes)
        box->setChecked(false);
    // A No answer keeps the dialog open. A Yes answer accepts with mask 0.
    recorder.answer(ANSWER_NO);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(recorder.last_text(), "The new state would have no data.  Create it anyway ?");
    recorder.answer(ANSWER_YES);
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.name, "Fresh");
    EXPECT_EQ(dialog.mask, 0);
}

TEST(StateDialogs, DeletingEveryStateThenCancelDeletesNothing)
{
    OwnedObject o = object_with_states();
    CDeleteStatesDlg dialog(o.get());
    dialog.show();
    // Two clicks delete both entries from the list. reject then clears the marks, so the object
    // keeps both states.
    QTest::mouseClick(dialog.delete_button, Qt::LeftButton);
    QTest::mouseClick(dialog.delete_button, Qt::LeftButton);
    EXPECT_EQ(dialog.list->count(), 0);
    dialog.reject();
    EXPECT_TRUE(dialog.marked.empty());
    EXPECT_EQ(state_list(o.get()).size(), 2u);

    CDeleteStatesDlg again(o.get());
    again.show();
    // Row 1 is "All", so only that name is marked when OK is pressed.
    again.list->setCurrentRow(1);
    QTest::mouseClick(again.delete_button, Qt::LeftButton);
    again.accept();
    EXPECT_EQ(again.marked, std::vector<std::string>{"All"});
}

TEST(StateDialogs, SelectStateNeedsASelection)
{
    OwnedObject o = object_with_states();
    CSelectStateDlg dialog(o.get());
    dialog.show();
    // With nothing selected, accept ends the dialog with IDCANCEL; the dialog is then shown again
    // for a second try.
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    dialog.show();
    dialog.list->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_STREQ(dialog.state->name, "All");
}

TEST(StateDialogs, PropertiesChangeRemovesUntickedFaceColours)
{
    OwnedObject o = object_with_states();
    CStatePropsDlg dialog(o.get(), false, find_state(o.get(), "All"));
    dialog.show();
    EXPECT_EQ(dialog.name_edit->text(), "All");
    // The name starts fully selected, so typing replaces it.
    EXPECT_EQ(dialog.name_edit->selectedText(), "All");
    EXPECT_FALSE(dialog.change_button->isEnabled());
    dialog.kinds.boxes[2]->setChecked(false);
    ASSERT_TRUE(dialog.change_button->isEnabled());
    QTest::mouseClick(dialog.change_button, Qt::LeftButton);
    State* all = find_state(o.get(), "All");
    EXPECT_FALSE(find_state_block(all, KIND_FACE_COLORS));
    EXPECT_TRUE(find_state_block(all, KIND_POINTS));
    // After a change the dialog rereads the state, so its boxes match again and Change turns off.
    EXPECT_FALSE(dialog.change_button->isEnabled()); // refreshed from the state

    MessageRecorder recorder;
    dialog.name_edit->setText("Shape");
    QTest::mouseClick(dialog.change_button, Qt::LeftButton);
    EXPECT_EQ(recorder.last_text(), "The new name is already in use");
    // The name edit accepts at most 17 characters.
    EXPECT_EQ(dialog.name_edit->maxLength(), 17);
}

} // namespace
