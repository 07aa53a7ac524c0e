// "Set Frame Number For F/X": the range labels, the frame kept within the
// range whatever is typed, and the spin button and slider that step it.
#include "editors/common/dialogs/fx_frame_dlg.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"
#include "tests/support/dialog_play.h"

#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// Runs the dialog with the play as the user's part; the modal result.
int run(CFxFrameDlg& dialog, std::function<void(CFxFrameDlg*)> play)
{
    // The play is queued before DoModal, so it runs inside the modal call, whose result is
    // returned.
    in_dialog<CFxFrameDlg>(play);
    return dialog.DoModal();
}

void ok(CFxFrameDlg* dialog)
{
    press(dialog, QDialogButtonBox::Ok);
}

TEST(FxFrameDlg, StartsWithItsDefaults)
{
    // The constructor sets the range to 1 through 9999 and the frame to 1.
    CFxFrameDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Set Frame Number For F/X");
    EXPECT_EQ(dialog.lowest, 1);
    EXPECT_EQ(dialog.highest, 9999);
    EXPECT_EQ(dialog.frame, 1);
    QString lowest, highest;
    int shown = 0;
    EXPECT_EQ(run(dialog,
                  [&](CFxFrameDlg* d) {
                      lowest = d->lowestLabel->text();
                      highest = d->highestLabel->text();
                      // GetPos reads the number that the frame edit shows.
                      shown = d->frameEdit->GetPos();
                      ok(d);
                  }),
              int(IDOK));
    EXPECT_EQ(lowest, "1");
    EXPECT_EQ(highest, "9999");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialog.frame, 1);
}

TEST(FxFrameDlg, TheFrameTakenIsWithinTheRange)
{
    struct Case {
        const char* typed;
        int frame;
    } const cases[] = {{"15", 15}, {"10", 10}, {"20", 20}, {"3", 10}, {"250", 20}};
    for (const Case& c : cases) {
        CFxFrameDlg dialog;
        dialog.lowest = 10;
        dialog.highest = 20;
        // The starting frame 12 is replaced by what is typed.
        dialog.frame = 12;
        QString lowest, highest;
        EXPECT_EQ(run(dialog,
                      [&](CFxFrameDlg* d) {
                          lowest = d->lowestLabel->text();
                          highest = d->highestLabel->text();
                          type(d->frameEdit, c.typed);
                          ok(d);
                      }),
                  int(IDOK))
            << c.typed;
        EXPECT_EQ(lowest, "10");
        EXPECT_EQ(highest, "20");
        EXPECT_EQ(dialog.frame, c.frame) << c.typed;
    }
}

TEST(FxFrameDlg, TheSpinAndTheSliderStepTheFrame)
{
    CFxFrameDlg dialog;
    dialog.lowest = 1;
    dialog.highest = 100;
    dialog.frame = 40;
    int sliderAtOpen = 0;
    run(dialog, [&](CFxFrameDlg* d) {
        sliderAtOpen = d->frameSlider->value();
        // Moving the slider to 60 changes the frame that the dialog gives back.
        d->frameSlider->setValue(60);
        ok(d);
    });
    EXPECT_EQ(sliderAtOpen, 40);
    EXPECT_EQ(dialog.frame, 60);

    int afterSpin = 0;
    // The same dialog runs again and starts at the 60 kept from the first run. One spin step gives
    // 61 in the edit and in the result.
    run(dialog, [&](CFxFrameDlg* d) {
        d->frameSpin->StepBy(1);
        afterSpin = d->frameEdit->GetPos();
        ok(d);
    });
    EXPECT_EQ(afterSpin, 61);
    EXPECT_EQ(dialog.frame, 61);
}

TEST(FxFrameDlg, CancelLeavesTheFrame)
{
    CFxFrameDlg dialog;
    dialog.frame = 5;
    EXPECT_EQ(run(dialog,
                  [](CFxFrameDlg* d) {
                      type(d->frameEdit, "9");
                      // reject() ends the dialog with IDCANCEL, and the 9 typed is dropped.
                      d->reject();
                  }),
              int(IDCANCEL));
    EXPECT_EQ(dialog.frame, 5);
}

} // namespace
