/*
 * Builds the F/X frame dialog: a number edit with its spin button and slider. Under the slider,
 * the ends of the range are shown as text, the lowest at the left and the highest right-aligned.
 * The caller sets lowest, highest and frame on the public fields between construction and the run.
 * OnInitDialog then writes the two end labels from them before the base class's init.
 */
#include "editors/common/dialogs/fx_frame_dlg.h"

#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

CFxFrameDlg::CFxFrameDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Set Frame Number For F/X");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    frameEdit = new CNumEdit(this);
    frameSpin = new CSpinButtonCtrl(this);
    frameSlider = new QSlider(Qt::Horizontal, this);
    lowestLabel = new QLabel(this);
    highestLabel = new QLabel(this);
    frameEdit->setObjectName("frame");
    frameSlider->setObjectName("frameSlider");
    lowestLabel->setObjectName("lowest");
    highestLabel->setObjectName("highest");
    highestLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* caption = new QLabel("&Frame", this);
    caption->setBuddy(frameEdit);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(frameEdit, 0, 1);
    grid->addWidget(frameSpin, 0, 2);
    grid->addWidget(frameSlider, 1, 0, 1, 3);
    grid->addWidget(lowestLabel, 2, 0);
    // The highest label spans the edit and spin columns, so its right alignment lines up with the
    // slider's right end.
    grid->addWidget(highestLabel, 2, 1, 1, 2);
    column->addLayout(grid);
    add_ok_cancel(column);
}

bool CFxFrameDlg::OnInitDialog()
{
    lowestLabel->setText(QString::asprintf("%d", lowest));
    highestLabel->setText(QString::asprintf("%d", highest));
    return CDialogBase::OnInitDialog();
}

void CFxFrameDlg::DoDataExchange(CDataExchange& dx)
{
    // The edit keeps its spin and slider in step and clamps what is typed,
    // so the frame read back always lies within the range.
    DDX_NumEdit(*frameEdit, frameSpin, frameSlider);
    DDX_NumEditInt(dx.save(), *frameEdit, lowest, highest, frame);
}
