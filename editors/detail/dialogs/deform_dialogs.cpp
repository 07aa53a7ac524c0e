/*
 * Builds one dialog for any deformation kind from its DeformDialogLayout. It holds amount, Begin
 * and End edits, Length Axis and Limits groups, and, where the layout asks, an axis group and a
 * Smooth box. Clicks on the length-axis and limits buttons rerun the two update methods, and
 * OnInitDialog runs both once so the first view matches the checked buttons. run_deform_dialog
 * edits a copy and writes it back only on OK.
 */
#include "editors/detail/dialogs/deform_dialogs.h"

#include "editors/common/dialogs/dialog_rows.h"
#include "editors/detail/dialogs/deform_dialog_rules.h"
#include "platform/ui/command_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Entered values may be any coordinate, angle or factor the model holds.
constexpr double VALUE_LIMIT = 1000000.0;

} // namespace

CDeformDlg::CDeformDlg(int kind, DeformParams& params, QWidget* parent)
    : CDialogBase(parent), kind_(kind), params_(params)
{
    const DeformDialogLayout& layout = deform_dialog_layout(kind);
    setWindowTitle(layout.caption);
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    amount = grid_edit_row(this, grid, 0, layout.amount_label, "amount");
    begin = grid_edit_row(this, grid, 1, "&Begin At", "begin", &beginLabel);
    end = grid_edit_row(this, grid, 2, "E&nd At", "end", &endLabel);
    column->addLayout(grid);

    auto* row = new QHBoxLayout;
    lengthAxis =
        radio_group_box(this, "&Length Axis", {"Local &X", "Local &Y", "Local &Z"}, row, "length");
    limits = radio_group_box(this, "Limits", {"&Entire Axis", "Begin/End &Values"}, row, "limits");
    // Stretch and twist have no axis label, so axis stays empty and later code tests its size
    // before use.
    if (layout.axis_label) {
        if (layout.both_axes)
            axis =
                radio_group_box(this, layout.axis_label, {"In &X", "In &Y", "B&oth"}, row, "axis");
        else
            axis = radio_group_box(this, layout.axis_label, {"In &X", "In &Y"}, row, "axis");
    }
    column->addLayout(row);
    if (layout.smooth_label) {
        smooth = new QCheckBox(layout.smooth_label, this);
        smooth->setObjectName("smooth");
        column->addWidget(smooth);
    }
    add_ok_cancel(column);

    for (QAbstractButton* b : lengthAxis)
        connect(b, &QAbstractButton::clicked, this, [this] { update_axis_captions(); });
    for (QAbstractButton* b : limits)
        connect(b, &QAbstractButton::clicked, this, [this] { update_limits(); });
}

bool CDeformDlg::OnInitDialog()
{
    // The updates follow the base initialisation so they read whichever buttons it leaves checked.
    bool ok = CDialogBase::OnInitDialog();
    update_axis_captions();
    update_limits();
    return ok;
}

void CDeformDlg::update_axis_captions()
{
    // Stretch and twist have no axis group to retitle.
    if (axis.size() < 2)
        return;
    // Z is assumed when no length button is checked; if several are checked, the last one wins.
    // Example: Local Y checked gives length 1.
    int length = 2;
    for (size_t i = 0; i < lengthAxis.size(); ++i)
        if (lengthAxis[i]->isChecked())
            length = int(i);
    std::string first, second;
    deform_axis_captions(length, &first, &second);
    // Only the first two buttons are retitled; a Both button keeps its caption.
    axis[0]->setText(QString::fromStdString(first));
    axis[1]->setText(QString::fromStdString(second));
}

void CDeformDlg::update_limits()
{
    // Begin/End Values, the second limits button, maps to limits 1, the only value that enables
    // the two edits and their labels.
    const bool on = deform_begin_end_enabled(limits[1]->isChecked() ? 1 : 0);
    for (QWidget* w : {static_cast<QWidget*>(begin), static_cast<QWidget*>(end),
                       static_cast<QWidget*>(beginLabel), static_cast<QWidget*>(endLabel)})
        w->setEnabled(on);
}

void CDeformDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(amount, params_.amount);
    dx.range(amount, params_.amount, -VALUE_LIMIT, VALUE_LIMIT);
    dx.text(begin, params_.begin);
    dx.range(begin, params_.begin, -VALUE_LIMIT, VALUE_LIMIT);
    dx.text(end, params_.end);
    dx.range(end, params_.end, -VALUE_LIMIT, VALUE_LIMIT);
    dx.radio(lengthAxis, params_.length_axis);
    dx.radio(limits, params_.limits);
    // Controls the layout did not create are left out of the exchange.
    if (!axis.empty())
        dx.radio(axis, params_.axis);
    if (smooth)
        dx.check(smooth, params_.smooth);
}

int run_deform_dialog(int kind, DeformParams* params, QWidget* parent)
{
    DeformParams edited = *params;
    CDeformDlg dialog(kind, edited, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
