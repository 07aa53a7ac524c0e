/*
 * Asks for a frame count and looping. DoDataExchange moves both between the members and the
 * controls and refuses counts outside 1..MOST_FRAMES.
 */
#include "editors/stage/dialogs/frame_count_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr long MOST_FRAMES = 9999;

} // namespace

CFrameCountDlg::CFrameCountDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Frame Count");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    frameCountEdit = new QLineEdit(this);
    frameCountEdit->setObjectName("frameCount");
    form->addRow("Frame &Count", frameCountEdit);
    loopingBox = new QCheckBox("&Looping Animation", this);
    loopingBox->setObjectName("looping");
    form->addRow(loopingBox);
    column->addLayout(form);
    add_ok_cancel(column);
}

void CFrameCountDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(frameCountEdit, frameCount);
    // The range check runs on the converted number, so 9999 passes and 10000 is refused.
    dx.range(frameCountEdit, long(frameCount), 1L, MOST_FRAMES);
    dx.check(loopingBox, looping);
}
