/*
 * Shows the Smoothing Parameters dialog, which exchanges the iteration count and the perimeter
 * flag directly with the SmoothingParams it is given. run_smoothing_dialog gives it a fresh struct
 * holding the defaults (5 passes, perimeter locked), not the caller's values, and copies the
 * result out only on OK.
 */
#include "editors/detail/dialogs/smoothing_dlg.h"

#include "platform/ui/command_ids.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CSmoothingDlg::CSmoothingDlg(SmoothingParams* params, QWidget* parent)
    : CDialogBase(parent), params_(params)
{
    setWindowTitle("Smoothing Parameters");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    iterationsEdit = new QLineEdit(this);
    iterationsEdit->setObjectName("iterations");
    form->addRow("&Number of Itterations", iterationsEdit);
    column->addLayout(form);
    lockBox = new QCheckBox("&Lock Perimeter Points", this);
    lockBox->setObjectName("lock_perimeter");
    column->addWidget(lockBox);
    add_ok_cancel(column);
}

void CSmoothingDlg::DoDataExchange(CDataExchange& dx)
{
    // The count has no range check, so any int, negative ones included, is accepted.
    dx.text(iterationsEdit, params_->iterations);
    // lockPerimeter is an int used as a flag.
    dx.check(lockBox, params_->lockPerimeter);
}

int run_smoothing_dialog(SmoothingParams* params, QWidget* parent)
{
    // A fresh struct means the caller's earlier values never seed the dialog.
    SmoothingParams edited;
    CSmoothingDlg dialog(&edited, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
