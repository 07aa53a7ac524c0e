/*
 * Lays out the Edge Filter dialog and exchanges every control with one EdgeFilterSettings. Two
 * check boxes each head a pair of min/max edits, followed by the Action, Shading and Quickdraw
 * radio groups.
 */
#include "editors/detail/dialogs/edge_filter_dlg.h"

#include "editors/common/dialogs/dialog_rows.h"
#include "platform/ui/command_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CEdgeFilterDlg::CEdgeFilterDlg(EdgeFilterSettings& settings, QWidget* parent)
    : CDialogBase(parent), settings_(settings)
{
    setWindowTitle("Edge Filter");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    byAngle = new QCheckBox("Select by Face &Angle", this);
    byAngle->setObjectName("by_angle");
    // The check box spans the three grid columns used by the edit rows below it.
    grid->addWidget(byAngle, 0, 0, 1, 3);
    minAngle = grid_edit_row(this, grid, 1, "M&in. Angle", "min_angle", nullptr, 1);
    maxAngle = grid_edit_row(this, grid, 2, "&Max. Angle", "max_angle", nullptr, 1);
    byCount = new QCheckBox("Select by Face &Count", this);
    byCount->setObjectName("by_count");
    grid->addWidget(byCount, 3, 0, 1, 3);
    minCount = grid_edit_row(this, grid, 4, "Mi&n. Count", "min_count", nullptr, 1);
    maxCount = grid_edit_row(this, grid, 5, "Ma&x. Count", "max_count", nullptr, 1);
    column->addLayout(grid);
    auto* row = new QHBoxLayout;
    action = radio_group_box(this, "Action", {"&Pick Edges", "&Unpick Edges"}, row, "action");
    shading = radio_group_box(this, "Shading", {"&Don't Care", "S&harp Only", "So&ft Only"}, row,
                              "shading");
    quickdraw = radio_group_box(
        this, "Quickdraw", {"D&on' t Care", "Q&uickdraw Only", "No&rmal Only"}, row, "quickdraw");
    column->addLayout(row);
    add_ok_cancel(column);
}

void CEdgeFilterDlg::DoDataExchange(CDataExchange& dx)
{
    // Angles and counts are taken as they come: an angle beyond 0..180 only
    // widens or narrows what qualifies.
    dx.check(byAngle, settings_.by_angle);
    dx.text(minAngle, settings_.min_angle);
    dx.text(maxAngle, settings_.max_angle);
    dx.check(byCount, settings_.by_count);
    dx.text(minCount, settings_.min_count);
    dx.text(maxCount, settings_.max_count);
    dx.radio(action, settings_.action);
    dx.radio(shading, settings_.shading);
    dx.radio(quickdraw, settings_.quickdraw);
}

int run_edge_filter_dialog(EdgeFilterSettings* settings, QWidget* parent)
{
    // The caller's settings are not read: the dialog always shows the defaults, and *settings is
    // replaced only on OK.
    EdgeFilterSettings edited;
    CEdgeFilterDlg dialog(edited, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *settings = edited;
    return 1;
}
