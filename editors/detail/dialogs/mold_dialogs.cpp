#include "editors/detail/dialogs/mold_dialogs.h"

#include "core/kernel/strings.h"
#include "editors/detail/dialogs/dialog_rows.h"
#include "editors/detail/dialogs/mold_dialog_rules.h"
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

constexpr double VALUE_LIMIT = 1000000.0;

QCheckBox* box(QWidget* parent, QGridLayout* grid, int at, const char* text, const char* name)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    grid->addWidget(check, at, 0, 1, 2);
    return check;
}

void exchange_value(CDataExchange& dx, QLineEdit* edit, double& value)
{
    dx.text(edit, value);
    dx.range(edit, value, -VALUE_LIMIT, VALUE_LIMIT);
}

} // namespace

CExtrudeGeneralPage::CExtrudeGeneralPage(ExtrudeGeneral& values, int replicate, QWidget* parent)
    : CPropertyPage("General", parent), values_(values), replicate_(replicate)
{
    auto* column = new QVBoxLayout(this);
    auto* methods = new QGroupBox("Method", this);
    auto* methodLayout = new QVBoxLayout(methods);
    auto* group = new QButtonGroup(methods);
    int i = 0;
    for (const char* text : {"&To Length", "&Along Path"}) {
        auto* b = new QRadioButton(text, methods);
        b->setObjectName(QString("method%1").arg(i++));
        group->addButton(b);
        methodLayout->addWidget(b);
        method.push_back(b);
        connect(b, &QAbstractButton::clicked, this, [this] { update_enables(); });
    }
    column->addWidget(methods);
    auto* grid = new QGridLayout;
    length = grid_edit_row(this, grid, 0, "&Length", "length");
    path = grid_edit_row(this, grid, 1, "&Path Name", "path");
    alignY = box(this, grid, 2, "Align &Y-Axis to Path", "align_y");
    keepX = box(this, grid, 3, "Keep &X-Axis Horizontal", "keep_x");
    sections = grid_edit_row(this, grid, 4, extrude_count_label(replicate), "sections");
    mirror = box(this, grid, 5, "&Mirror Ends", "mirror");
    column->addLayout(grid);
    connect(alignY, &QAbstractButton::clicked, this, [this] { update_enables(); });
}

bool CExtrudeGeneralPage::OnInitDialog()
{
    bool ok = CPropertyPage::OnInitDialog();
    update_enables();
    return ok;
}

void CExtrudeGeneralPage::update_enables()
{
    ExtrudeGeneralEnables e =
        extrude_general_enables(method[1]->isChecked() ? 1 : 0, alignY->isChecked() ? 1 : 0);
    length->setEnabled(e.length);
    path->setEnabled(e.path);
    alignY->setEnabled(e.align_y);
    keepX->setEnabled(e.keep_x);
}

void CExtrudeGeneralPage::DoDataExchange(CDataExchange& dx)
{
    dx.radio(method, values_.method);
    exchange_value(dx, length, values_.length);
    dx.text(path, values_.path);
    dx.max_chars(path, values_.path, NAME_MAX_LENGTH);
    dx.check(alignY, values_.align_y);
    dx.check(keepX, values_.keep_x_horizontal);
    dx.text(sections, values_.sections);
    dx.range(sections, long(values_.sections), 1, MOLD_MAX_SECTIONS);
    dx.check(mirror, values_.mirror_ends);
}

CExtrudeTransformsPage::CExtrudeTransformsPage(ExtrudeTransforms& values, QWidget* parent)
    : CPropertyPage("Transformations", parent), values_(values)
{
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    rotation = grid_edit_row(this, grid, 0, "Y &Rotation", "y_rotation");
    xScale = grid_edit_row(this, grid, 1, "X &Scaling", "x_scaling");
    zScale = grid_edit_row(this, grid, 2, "Z S&caling", "z_scaling");
    xMove = grid_edit_row(this, grid, 3, "X &Translation", "x_translation");
    zMove = grid_edit_row(this, grid, 4, "Z T&ranslation", "z_translation");
    column->addLayout(grid);
    column->addStretch(1);
}

void CExtrudeTransformsPage::DoDataExchange(CDataExchange& dx)
{
    exchange_value(dx, rotation, values_.y_rotation);
    exchange_value(dx, xScale, values_.x_scaling);
    exchange_value(dx, zScale, values_.z_scaling);
    exchange_value(dx, xMove, values_.x_translation);
    exchange_value(dx, zMove, values_.z_translation);
}

int run_extrude_sheet(int replicate, ExtrudeGeneral* general, ExtrudeTransforms* transforms,
                      QWidget* parent)
{
    ExtrudeGeneral g = *general;
    ExtrudeTransforms t = *transforms;
    CPropertySheet sheet(extrude_sheet_caption(replicate), parent, false);
    CExtrudeGeneralPage first(g, replicate);
    CExtrudeTransformsPage second(t);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    const int result = sheet.DoModal();
    sheet.RemovePage(&second);
    sheet.RemovePage(&first);
    if (result != static_cast<int>(IDOK))
        return 0;
    *general = g;
    *transforms = t;
    return 1;
}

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
    dx.range(sections, long(params_.sections), 0, MOLD_MAX_SECTIONS);
}

int run_spin_dialog(int sweep, SpinParams* params, QWidget* parent)
{
    SpinParams edited = *params;
    CSpinDlg dialog(edited, sweep, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
