/*
 * Builds the Spin Controls dialog, which shows the Sweep texts when asked. It edits a SpinParams
 * through a reference. run_spin_dialog gives it a copy and writes that copy back to the caller
 * only on OK.
 */
#include "editors/detail/dialogs/mold_dialogs.h"

#include "editors/common/dialogs/dialog_rows.h"
#include "editors/detail/dialogs/mold_dialog_rules.h"
#include "platform/ui/command_ids.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The bound, in either sign, for a real value typed in the dialog.
constexpr double VALUE_LIMIT = 1000000.0;

// Exchanges the text, then range-checks the value against plus or minus VALUE_LIMIT.
void exchange_value(CDataExchange& dx, QLineEdit* edit, double& value)
{
    dx.text(edit, value);
    dx.range(edit, value, -VALUE_LIMIT, VALUE_LIMIT);
}

} // namespace

CSpinDlg::CSpinDlg(SpinParams& params, int sweep, QWidget* parent)
    : CDialogBase(parent), params_(params)
{
    setWindowTitle(spin_dialog_caption(sweep));
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    angle = grid_edit_row(this, grid, 0, spin_angle_label(sweep), "angle", &angleLabel);
    sections = grid_edit_row(this, grid, 1, "Number of &Sections", "sections");
    column->addLayout(grid);
    add_ok_cancel(column);
}

void CSpinDlg::DoDataExchange(CDataExchange& dx)
{
    exchange_value(dx, angle, params_.angle);
    dx.text(sections, params_.sections);
    // The section count is checked through a long copy against 0..MOLD_MAX_SECTIONS, so 0 is
    // accepted.
    dx.range(sections, long(params_.sections), 0, MOLD_MAX_SECTIONS);
}

int run_spin_dialog(int sweep, SpinParams* params, QWidget* parent)
{
    // The dialog edits this copy, so Cancel leaves *params unchanged.
    SpinParams edited = *params;
    CSpinDlg dialog(edited, sweep, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
