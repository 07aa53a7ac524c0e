/*
 * Runs a modal dialog whose controls load at the first non-spontaneous show of each run, through
 * OnInitDialog, before the window is fitted. OK and Cancel reach OnOK and OnCancel through accept
 * and reject, and OnOK closes only when the save pass succeeds.
 */
#include "platform/ui/dialog.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/window_fit.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>

CDialogBase::CDialogBase(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Solvane");
}

int CDialogBase::DoModal()
{
    // Every run starts like a new dialog: its controls load from the values.
    initialized_ = false;
    int result = exec();
    // Any other result, such as a window closed by the user, counts as IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

bool CDialogBase::UpdateData(bool save)
{
    CDataExchange dx(this, save);
    DoDataExchange(dx);
    return !dx.failed();
}

bool CDialogBase::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialogBase::OnOK()
{
    // A failed check leaves the dialog open, and fail has already focused the control.
    if (!UpdateData(true))
        return;
    done(IDOK);
}

void CDialogBase::OnCancel()
{
    done(IDCANCEL);
}

QDialogButtonBox* CDialogBase::add_ok_cancel(QBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialogBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialogBase::reject);
    layout->addWidget(buttons);
    return buttons;
}

void CDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, which the window system sends when it shows the window again, does not
    // reload the controls over what the user has typed.
    if (!initialized_ && !event->spontaneous()) {
        initialized_ = true;
        OnInitDialog();
        fit_window(this);
    }
}
