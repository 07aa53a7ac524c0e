/*
 * Implements the Forms Object Parameters dialog. It builds its radio groups, check boxes and
 * number edits, relabels the sealed-end and symmetry choices to match the chosen view plane, and
 * exchanges everything with a FormsParams. Values are range-checked and then checked against the
 * old object's context. run_forms_param_dialog edits a copy and writes it back only on OK.
 */
#include "editors/forms/dialogs/forms_param_dlg.h"

#include "platform/ui/command_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// A titled box of exclusive radio buttons named `name`0, `name`1, ...
std::vector<QAbstractButton*> radio_box(QWidget* parent, QLayout* into, const char* title,
                                        std::initializer_list<const char*> texts, const char* name)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // The button group, owned by the box, makes the radios exclusive within that box.
    auto* group = new QButtonGroup(box);
    std::vector<QAbstractButton*> buttons;
    for (const char* text : texts) {
        auto* button = new QRadioButton(text, box);
        // Button i gets the name suffix i and index i in the returned vector; dx.radio uses that
        // index as the value.
        button->setObjectName(QString("%1%2").arg(name).arg(buttons.size()));
        group->addButton(button);
        layout->addWidget(button);
        buttons.push_back(button);
    }
    into->addWidget(box);
    return buttons;
}

QCheckBox* check_box(QWidget* parent, QLayout* into, const char* text, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    into->addWidget(box);
    return box;
}

QLineEdit* edit_row(QWidget* parent, QGridLayout* grid, int row, const char* label,
                    const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* text = new QLabel(label, parent);
    // The buddy lets the label's mnemonic focus the edit.
    text->setBuddy(edit);
    grid->addWidget(text, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

CFormsParamDlg::CFormsParamDlg(FormsParams& params, const FormsParamsContext& old, QWidget* parent)
    : CDialogBase(parent), params_(params), old_(old)
{
    setWindowTitle("Forms Object Parameters");
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    view = radio_box(this, top, "Cross Section View",
                     {"To&p View (X-Y Plane)", "R&ight View (Y-Z Plane)"}, "view");
    type = radio_box(this, top, "Forms Type",
                     {"T&wo Former Views", "One For&mer View", "One Sp&acer View"}, "type");
    // Clicking either view radio relabels at once, so the labels follow the plane before OK.
    for (QAbstractButton* b : view)
        connect(b, &QAbstractButton::clicked, this, [this] { relabel(); });

    auto* sealed = new QGroupBox("Sealed Ends", this);
    auto* sealedLayout = new QHBoxLayout(sealed);
    sealedStart = check_box(sealed, sealedLayout, "&Top", "sealed_start");
    sealedEnd = check_box(sealed, sealedLayout, "&Bottom", "sealed_end");
    column->addWidget(sealed);

    auto* grid = new QGridLayout;
    points = edit_row(this, grid, 0, "Number of &Points", "points");
    slices = edit_row(this, grid, 1, "Number of &Slices", "slices");
    column->addLayout(grid);
    keepSections = check_box(this, column, "&Keep Existing Cross Sections", "keep_sections");
    keepFormers = check_box(this, column, "&Keep Existing Formers/Spacer", "keep_formers");
    symmetry = radio_box(this, column, "Cross Section S&ymmetry",
                         {"&None", "&X Axis", "&Y Axis", "B&oth Axes"}, "symmetry");
    add_ok_cancel(column);
}

void CFormsParamDlg::relabel()
{
    // Plane 1 is the second view radio; anything else counts as plane 0.
    const int plane = view[1]->isChecked() ? 1 : 0;
    sealedStart->setText(forms_sealed_label(plane, 0));
    sealedEnd->setText(forms_sealed_label(plane, 1));
    // Only the two single-axis symmetry choices depend on the plane; None and Both keep their
    // text.
    symmetry[1]->setText(forms_symmetry_label(plane, 1));
    symmetry[2]->setText(forms_symmetry_label(plane, 2));
}

bool CFormsParamDlg::OnInitDialog()
{
    // Values without an object to copy from start at the first radio.
    params_.view = std::clamp(params_.view, 0, 1);
    params_.type = std::clamp(params_.type, 0, 2);
    params_.symmetry = std::clamp(params_.symmetry, 0, 3);
    // Without an old object there is nothing to keep, so both keep flags are cleared and their
    // boxes disabled.
    if (!old_.hasObject)
        params_.keepSections = params_.keepFormers = 0;
    keepSections->setEnabled(old_.hasObject != 0);
    keepFormers->setEnabled(old_.hasObject != 0);
    const bool ok = CDialogBase::OnInitDialog();
    // relabel runs after the base initialisation, so the labels follow the view radio as that call
    // leaves it.
    relabel();
    return ok;
}

void CFormsParamDlg::DoDataExchange(CDataExchange& dx)
{
    dx.radio(view, params_.view);
    dx.radio(type, params_.type);
    dx.check(sealedStart, params_.sealedStart);
    dx.check(sealedEnd, params_.sealedEnd);
    dx.text(points, params_.points);
    // The range is checked on the value the text exchange has just read.
    dx.range(points, long(params_.points), FORMS_MIN_POINTS, FORMS_MAX_POINTS);
    dx.text(slices, params_.slices);
    dx.range(slices, long(params_.slices), FORMS_MIN_SLICES, FORMS_MAX_SLICES);
    dx.check(keepSections, params_.keepSections);
    dx.check(keepFormers, params_.keepFormers);
    dx.radio(symmetry, params_.symmetry);
    // The cross-field check runs only when saving, and only after every field passed its own
    // check.
    if (!dx.save() || dx.failed())
        return;
    std::string message;
    switch (forms_params_check(params_, old_, &message)) {
    case FORMS_PARAMS_POINTS:
        dx.fail(points, message);
        break;
    case FORMS_PARAMS_SLICES:
        dx.fail(slices, message);
        break;
    case FORMS_PARAMS_TYPE:
        // The type is clamped again to pick a button to focus, whatever value the check left.
        dx.fail(type[std::clamp(params_.type, 0, 2)], message);
        break;
    default:
        break;
    }
}

int run_forms_param_dialog(FormsParams* params, const FormsParamsContext& old, QWidget* parent)
{
    // The dialog edits a copy, so Cancel leaves the caller's parameters unchanged. The result is 1
    // after OK and 0 otherwise.
    FormsParams edited = *params;
    CFormsParamDlg dialog(edited, old, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
