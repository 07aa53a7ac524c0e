/*
 * Builds the Frame Number dialog: a labelled number edit with its spin button, a slider under
 * them, and OK and Cancel below. The range and the starting frame are fixed at construction. The
 * data exchange ties the three controls together and moves the frame in and out within
 * minimum..maximum. ask_frame_number_dialog wraps one modal run and writes the frame back only on
 * OK.
 */
#include "editors/common/dialogs/frame_number_dlg.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

CFrameNumberDlg::CFrameNumberDlg(int minimum_, int maximum_, int value_, QWidget* parent)
    : CDialogBase(parent), minimum(minimum_), maximum(maximum_), value(value_)
{
    setWindowTitle("Frame Number");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    frameEdit = new CNumEdit(this);
    frameSpin = new CSpinButtonCtrl(this);
    frameSlider = new QSlider(Qt::Horizontal, this);
    frameEdit->setObjectName("frame");
    frameSlider->setObjectName("frameSlider");
    auto* caption = new QLabel("Frame &Number", this);
    // The buddy makes the caption's mnemonic move the focus to the number edit.
    caption->setBuddy(frameEdit);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(frameEdit, 0, 1);
    grid->addWidget(frameSpin, 0, 2);
    grid->addWidget(frameSlider, 1, 0, 1, 3);
    column->addLayout(grid);
    add_ok_cancel(column);
}

void CFrameNumberDlg::DoDataExchange(CDataExchange& dx)
{
    // The edit steps with its own spin and slider and clamps what is typed,
    // so the frame read back lies within the range.
    DDX_NumEdit(*frameEdit, frameSpin, frameSlider);
    DDX_NumEditInt(dx.save(), *frameEdit, minimum, maximum, value);
}

int ask_frame_number_dialog(int minimum, int maximum, int* value, QWidget* parent)
{
    CFrameNumberDlg dialog(minimum, maximum, *value, parent);
    if (dialog.DoModal() != int(IDOK))
        return 0;
    *value = dialog.value;
    return 1;
}
