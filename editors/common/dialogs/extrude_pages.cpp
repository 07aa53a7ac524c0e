/*
 * Builds the two pages of the extrusion sheet and runs them as one modal sheet. On the General
 * page, each method radio button calls ApplyMethod, which enables or disables the length and path
 * controls by the rules in extrude_page_rules. Browse opens the object list dialog and copies the
 * chosen name into the path edit. Each page's DoDataExchange moves its widgets to and from its
 * values struct. run_extrude_sheet copies the caller's structs in and sets the label flag and
 * object list before the sheet opens, and it copies the structs back only on OK.
 */
#include "editors/common/dialogs/extrude_pages.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "editors/common/dialogs/dialog_rows.h"
#include "editors/common/dialogs/extrude_page_rules.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "platform/ui/command_ids.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// Adds a check box that spans all three grid columns of the row, named so it can be found by
// object name.
QCheckBox* check_row(QWidget* parent, QGridLayout* grid, int row, const char* text,
                     const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    grid->addWidget(box, row, 0, 1, 3);
    return box;
}

} // namespace

CExtrudePage0::CExtrudePage0(QWidget* parent) : CPropertyPage("General", parent)
{
    auto* column = new QVBoxLayout(this);
    method = radio_group_box(this, "Method", {"&To Length", "&Along Path"}, column, "method");
    // Every radio button applies the enable rules again on click, so the controls follow the
    // method at once.
    for (QAbstractButton* b : method)
        connect(b, &QAbstractButton::clicked, this, [this] { ApplyMethod(); });
    auto* grid = new QGridLayout;
    length = grid_edit_row(this, grid, 0, "&Length", "length", &lengthLabel);
    path = grid_edit_row(this, grid, 1, "&Path Name", "path", &pathLabel);
    browse = new QPushButton("Browse...", this);
    browse->setObjectName("browse");
    grid->addWidget(browse, 1, 2);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    alignY = check_row(this, grid, 2, "Align &Y-Axis to Path", "align_y");
    keepX = check_row(this, grid, 3, "Keep &X-Axis Horizontal", "keep_x");
    // Starts with the sections label, because copiesLabel is set by the creator only after
    // construction.
    sections = grid_edit_row(this, grid, 4, extrude_count_label(0), "sections", &sectionsLabel);
    mirror = check_row(this, grid, 5, "M&irror Ends", "mirror");
    column->addLayout(grid);
    column->addStretch(1);
}

bool CExtrudePage0::OnInitDialog()
{
    // The label is set here, once copiesLabel is known. ApplyMethod runs after the base init so
    // the enables follow the method the exchange loaded.
    sectionsLabel->setText(extrude_count_label(copiesLabel));
    const bool ok = CPropertyPage::OnInitDialog();
    ApplyMethod();
    return ok;
}

void CExtrudePage0::ApplyMethod()
{
    // method[0] is To Length, so a checked button gives the length controls and an unchecked one
    // gives the path controls. Browse also needs a non-null object list.
    const ExtrudeMethodEnables e =
        extrude_method_enables(method[0]->isChecked() ? 1 : 0, objects != nullptr);
    QWidget* const controls[] = {lengthLabel, length, pathLabel, path, browse, alignY, keepX};
    const bool on[] = {e.lengthLabel, e.length, e.pathLabel, e.path, e.browse, e.alignY, e.keepX};
    // The live controls are enabled first, so when a focused control is disabled below,
    // focusNextChild can pass the focus to one that is already enabled.
    for (int i = 0; i < 7; ++i)
        if (on[i])
            controls[i]->setEnabled(true);
    for (int i = 0; i < 7; ++i) {
        if (on[i])
            continue;
        if (controls[i]->hasFocus())
            focusNextChild();
        controls[i]->setEnabled(false);
    }
}

void CExtrudePage0::OnBrowse()
{
    // Without an object list there is nothing to browse, and the rules keep Browse disabled in
    // that case too.
    if (!objects)
        return;
    // A null result, after Cancel or with nothing selected, leaves the path text as it was.
    if (Object* chosen = choose_object("Object List", objects, this))
        path->setText(QString::fromLatin1(chosen->name));
}

void CExtrudePage0::DoDataExchange(CDataExchange& dx)
{
    dx.radio(method, values.method);
    dx.text(length, values.length);
    dx.text(path, values.path);
    dx.max_chars(path, values.path, NAME_MAX_LENGTH);
    dx.check(alignY, values.align_y);
    dx.check(keepX, values.keep_x_horizontal);
    dx.text(sections, values.sections);
    // The count must lie from 1 to EXTRUDE_MAX_SECTIONS, which is 1 to 10000.
    dx.range(sections, long(values.sections), 1, EXTRUDE_MAX_SECTIONS);
    dx.check(mirror, values.mirror_ends);
}

CExtrudePage1::CExtrudePage1(QWidget* parent) : CPropertyPage("Transformations", parent)
{
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    rotation = grid_edit_row(this, grid, 0, "&Y Rotation", "y_rotation");
    xScale = grid_edit_row(this, grid, 1, "&X Scaling", "x_scaling");
    zScale = grid_edit_row(this, grid, 2, "&Z Scaling", "z_scaling");
    xMove = grid_edit_row(this, grid, 3, "X &Translation", "x_translation");
    zMove = grid_edit_row(this, grid, 4, "Z T&ranslation", "z_translation");
    column->addLayout(grid);
    column->addStretch(1);
}

void CExtrudePage1::DoDataExchange(CDataExchange& dx)
{
    dx.text(rotation, values.y_rotation);
    dx.text(xScale, values.x_scaling);
    dx.text(zScale, values.z_scaling);
    dx.text(xMove, values.x_translation);
    dx.text(zMove, values.z_translation);
}

int run_extrude_sheet(int replicate, ExtrudeGeneral* general, ExtrudeTransforms* transforms,
                      const List* objects, QWidget* parent)
{
    CPropertySheet sheet(extrude_sheet_caption(replicate), parent, false);
    CExtrudePage0 first;
    CExtrudePage1 second;
    // The pages are filled before AddPage and DoModal, since their exchange at open reads these
    // fields.
    first.values = *general;
    first.copiesLabel = replicate;
    first.objects = objects;
    second.values = *transforms;
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    const int result = sheet.DoModal();
    // The pages are destroyed before the sheet at the end of this scope, so they are taken out of
    // it first.
    sheet.RemovePage(&second);
    sheet.RemovePage(&first);
    // On Cancel the caller's structs stay as they were.
    if (result != static_cast<int>(IDOK))
        return 0;
    *general = first.values;
    *transforms = second.values;
    return 1;
}
