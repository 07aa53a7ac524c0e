/*
 * Builds the three Conformations dialogs and runs one modally on a copy of the parameters. The
 * sphere class also serves the cylinder and picks its captions from params.kind, so the kind must
 * be set before construction. The path dialog offers the editor's objects through choose_object.
 * Data exchange works on the referenced ConformParams, and the caller's parameters change only on
 * OK.
 */
#include "editors/detail/dialogs/conform_dialogs.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "editors/common/dialogs/dialog_rows.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "platform/ui/command_ids.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr double VALUE_LIMIT = 1000000.0;

} // namespace

CConformSphereDlg::CConformSphereDlg(ConformParams& params, QWidget* parent)
    : CDialogBase(parent), params_(params)
{
    // Any kind other than CONFORM_CYLINDER gets the sphere captions.
    const bool sphere = params.kind != CONFORM_CYLINDER;
    setWindowTitle(sphere ? "Conform to Sphere" : "Conform to Cylinder");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    radius = grid_edit_row(this, grid, 0, sphere ? "&Sphere Radius" : "&Cylinder Radius", "radius");
    extent = grid_edit_row(this, grid, 1, sphere ? "&Object Radius" : "&Object Width", "extent");
    column->addLayout(grid);
    add_ok_cancel(column);
}

void CConformSphereDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(radius, params_.radius);
    // The range check follows the text exchange so it tests the value just read; both fields
    // accept -1000000 to 1000000.
    dx.range(radius, params_.radius, -VALUE_LIMIT, VALUE_LIMIT);
    dx.text(extent, params_.extent);
    dx.range(extent, params_.extent, -VALUE_LIMIT, VALUE_LIMIT);
}

CConformCylinderDlg::CConformCylinderDlg(ConformParams& params, QWidget* parent)
    : CConformSphereDlg(params, parent)
{
}

CConformPathDlg::CConformPathDlg(ConformParams& params, const List* objects, QWidget* parent)
    : CDialogBase(parent), params_(params), objects_(objects)
{
    setWindowTitle("Conform to Path");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    path = grid_edit_row(this, grid, 0, "&Path Object", "path");
    browse = new QPushButton("&Browse...", this);
    browse->setObjectName("browse");
    browse->setAutoDefault(false);
    grid->addWidget(browse, 0, 2);
    column->addLayout(grid);
    add_ok_cancel(column);
    connect(browse, &QPushButton::clicked, this, [this] { browse_objects(); });
}

void CConformPathDlg::browse_objects()
{
    Object* chosen = choose_object("Object List", objects_, this);
    if (chosen)
        path->setText(QString::fromLatin1(chosen->name, int(strnlen(chosen->name, NAME_SIZE))));
}

void CConformPathDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(path, params_.path);
    dx.max_chars(path, params_.path, NAME_MAX_LENGTH);
}

int run_conform_dialog(int kind, ConformParams* params, const List* objects, QWidget* parent)
{
    ConformParams edited = *params;
    // Set before any dialog is built, because the constructors take the title and labels from the
    // kind.
    edited.kind = kind;
    int result;
    // Every kind that is neither path nor cylinder falls to the sphere dialog.
    if (kind == CONFORM_PATH) {
        CConformPathDlg dialog(edited, objects, parent);
        result = dialog.DoModal();
    } else if (kind == CONFORM_CYLINDER) {
        CConformCylinderDlg dialog(edited, parent);
        result = dialog.DoModal();
    } else {
        CConformSphereDlg dialog(edited, parent);
        result = dialog.DoModal();
    }
    // Cancel returns 0 and leaves *params untouched, since only the copy was edited.
    if (result != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
