// The Specify Range dialog offscreen: a range of several numbers without a
// step keeps the dialog open on the step field with its message; a good
// range closes it with the values.
#include "editors/detail/dialogs/specify_range_dlg.h"
#include "platform/ui/command_ids.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(SpecifyRangeDialog, AStepIsNeededForSeveralNumbers)
{
    MessageRecorder messages;
    SpecifyRange range;
    bool stayedOpen = false;
    in_dialog<CSpecifyRangeDlg>([&](CSpecifyRangeDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Specify Range");
        type(dialog->startEdit, "2");
        type(dialog->endEdit, "9");
        type(dialog->stepEdit, "0");
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ok->click();
        stayedOpen = dialog->isVisible();
        type(dialog->stepEdit, "3");
        ok->click();
    });
    ASSERT_EQ(run_specify_range_dialog(&range, nullptr), 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.last_text(), "Please enter a non-zero step size");
    EXPECT_EQ(range.start, 2);
    EXPECT_EQ(range.end, 9);
    EXPECT_EQ(range.step, 3);
}

} // namespace
