/*
 * Holds the Specify Range dialog and the rules behind it. The dialog writes start, end and step
 * straight into the SpecifyRange it is given, and refuses a range of several numbers with a zero
 * step. specify_range_elements turns a range into element numbers within 0..highest.
 * run_specify_range_dialog starts from a fresh SpecifyRange and copies it back only on OK.
 */
#include "editors/detail/dialogs/specify_range_dlg.h"

#include "platform/ui/command_ids.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdlib>

std::string specify_range_refusal(const SpecifyRange& range)
{
    // A single-number range needs no step: 4..4 with step 0 passes, while 4..9 with step 0 is
    // refused.
    if (range.start != range.end && range.step == 0)
        return "Please enter a non-zero step size";
    return {};
}

std::vector<int> specify_range_elements(const SpecifyRange& range, int highest)
{
    std::vector<int> elements;
    // The step's sign is ignored, and a step of 0 is taken as 1, so the loop always advances.
    const int step = std::abs(range.step) ? std::abs(range.step) : 1;
    // Direction comes from the endpoints. For example, start 9, end 2 and step 3 or -3 give 9, 6,
    // 3.
    const int direction = range.end >= range.start ? 1 : -1;
    for (long i = range.start; direction > 0 ? i <= range.end : i >= range.end;
         i += long(direction) * step) {
        // Numbers outside 0..highest are skipped rather than clamped, and the walk goes on.
        if (i >= 0 && i <= highest)
            elements.push_back(int(i));
    }
    return elements;
}

CSpecifyRangeDlg::CSpecifyRangeDlg(SpecifyRange* range, QWidget* parent)
    : CDialogBase(parent), range_(range)
{
    setWindowTitle("Specify Range");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    startEdit = new QLineEdit(this);
    endEdit = new QLineEdit(this);
    stepEdit = new QLineEdit(this);
    startEdit->setObjectName("start");
    endEdit->setObjectName("end");
    stepEdit->setObjectName("step");
    form->addRow("&Starting #", startEdit);
    form->addRow("&Ending #", endEdit);
    form->addRow("S&tep Size", stepEdit);
    column->addLayout(form);
    add_ok_cancel(column);
}

void CSpecifyRangeDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(startEdit, range_->start);
    // Start and end are checked against 0..32767 only on save.
    if (dx.save())
        dx.range(startEdit, long(range_->start), 0, 32767);
    dx.text(endEdit, range_->end);
    if (dx.save())
        dx.range(endEdit, long(range_->end), 0, 32767);
    dx.text(stepEdit, range_->step);
    // The step rule runs only after start and end have passed, so at most one message appears.
    if (dx.save() && !dx.failed()) {
        const std::string refusal = specify_range_refusal(*range_);
        if (!refusal.empty())
            dx.fail(stepEdit, refusal);
    }
}

int run_specify_range_dialog(SpecifyRange* range, QWidget* parent)
{
    SpecifyRange edited;
    CSpecifyRangeDlg dialog(&edited, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *range = edited;
    return 1;
}
