/*
 * Runs the Transformation Parameters dialog on a TransformParams record and leaves every rule to
 * the transform_params_ functions. Operation i of the six boxes uses bit 1 << i of the record's
 * disabled and result masks and row i of its values. params.current picks the operation whose
 * values, caption and World/Local choice the edits and radio buttons show. Before current changes,
 * store_edits saves the edits into the old operation, and show_current then loads the new one. The
 * guard flag stops focus changes made by the dialog itself from switching the current operation.
 */
#include "app/dialogs/transform_params_dlg.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/controls/focus_button.h"
#include "platform/ui/controls/num_char_edit.h"
#include "platform/ui/controls/number_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Indexed by operation number, so the order must match the bits of disabled and result: the first
// three are Relative, the last three Absolute.
const char* const kOperationTexts[TP_OPERATION_COUNT] = {"&Rotate",    "&Scale", "&Translate",
                                                         "&Alignment", "S&ize",  "&Position"};
const char* const kOperationNames[TP_OPERATION_COUNT] = {"rotate",    "scale", "translate",
                                                         "alignment", "size",  "position"};
const char* const kCaptions[TP_OPERATION_COUNT] = {"Rotation &Values",    "Scaling &Values",
                                                   "Translation &Values", "Alignment &Values",
                                                   "Size &Values",        "Position &Values"};

// A stored value as its field shows it: a leading blank, then the shortest
// text that reads back to the same float ("0", never "-0.000000").
QString value_text(double value)
{
    return QString::fromStdString(" " + format_shortest_fixed(value, 6));
}

} // namespace

CTransformParamsDlg::CTransformParamsDlg(TransformParams& params, QWidget* parent)
    : CDialogBase(parent), params(params)
{
    setWindowTitle("Transformation Parameters");
    auto* column = new QVBoxLayout(this);
    caption = new QLabel(this);
    caption->setObjectName("caption");
    column->addWidget(caption);
    auto* grid = new QGridLayout;
    const char* labels[3] = {"&X", "&Y", "&Z"};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        edits[i] = new CNumCharEdit(this);
        edits[i]->setObjectName(names[i]);
        auto* label = new QLabel(labels[i], this);
        label->setBuddy(edits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
        // Any finished edit stores all three fields into the current operation at once.
        connect(edits[i], &QLineEdit::editingFinished, this, [this] { store_edits(); });
    }
    caption->setBuddy(edits[0]);
    column->addLayout(grid);

    auto* coordRow = new QHBoxLayout;
    world = new QRadioButton("&World Coords", this);
    local = new QRadioButton("&Local Coords", this);
    world->setObjectName("world");
    local->setObjectName("local");
    // The choice follows the current operation, not a button group.
    world->setAutoExclusive(false);
    local->setAutoExclusive(false);
    connect(world, &QRadioButton::clicked, this, [this] { coords_clicked(0); });
    connect(local, &QRadioButton::clicked, this, [this] { coords_clicked(1); });
    coordRow->addWidget(world);
    coordRow->addWidget(local);
    column->addLayout(coordRow);

    auto* row = new QHBoxLayout;
    const char* groupTitles[2] = {"R&elative", "A&bsolute"};
    for (int g = 0; g < 2; ++g) {
        groups[g] = new QGroupBox(groupTitles[g], this);
        auto* inner = new QVBoxLayout(groups[g]);
        // Group g holds operations 3g to 3g+2, the same split that the 0x07 and 0x38 masks use
        // below.
        for (int op = g * 3; op < g * 3 + 3; ++op) {
            auto* box = new CFocusButton(kOperationTexts[op], groups[g]);
            box->setObjectName(kOperationNames[op]);
            operations[op] = box;
            inner->addWidget(box);
            connect(box, &QCheckBox::clicked, this,
                    [this, op](bool checked) { operation_clicked(op, checked); });
            connect(box, &CFocusButton::focusNotify, this, [this, op](CFocusButton*, int code) {
                if (code == CFocusButton::FOCUS_GAINED)
                    operation_focused(op);
            });
        }
        row->addWidget(groups[g]);
    }
    column->addLayout(row);
    seventh = new QCheckBox(this);
    seventh->setObjectName("seventh");
    column->addWidget(seventh);
    column->addWidget(new QLabel("Note: Rotation order is Z,X,Y", this));

    auto* buttons = new QDialogButtonBox(this);
    auto* perform = buttons->addButton("Per&form", QDialogButtonBox::AcceptRole);
    perform->setObjectName("perform");
    perform->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CTransformParamsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTransformParamsDlg::reject);
    column->addWidget(buttons);
}

bool CTransformParamsDlg::OnInitDialog()
{
    transform_params_open(&params);
    // guard stays set while the boxes are filled, so a focus change caused by enabling or
    // disabling them does not switch the current operation.
    guard = true;
    for (int op = 0; op < TP_OPERATION_COUNT; ++op) {
        operations[op]->setEnabled(!(params.disabled & (1 << op)));
        operations[op]->setChecked(params.result & (1 << op));
    }
    seventh->setText(params.centreCaption ? "Auto &Center on Points" : "Transform Axes &Only");
    seventh->setChecked(params.result & TP_SEVENTH);
    seventh->setEnabled(!(params.disabled & TP_SEVENTH));
    // A group is disabled only when all three of its operations are: 0x07 covers bits 0 to 2 and
    // 0x38 bits 3 to 5, so with disabled 0x05 the Relative group stays enabled for Scale.
    groups[0]->setEnabled((params.disabled & 0x07) != 0x07);
    groups[1]->setEnabled((params.disabled & 0x38) != 0x38);
    guard = false;
    show_current();
    const int first = transform_params_first_enabled(&params);
    if (first >= 0) {
        // Focus makes the operation current, as a click on it would.
        operations[first]->setFocus();
        operation_focused(first);
    }
    return true;
}

void CTransformParamsDlg::store_edits()
{
    // With no current operation, such as -1, nothing is stored; text that atof cannot parse is
    // stored as 0.
    const int op = params.current;
    if (op < 0 || op >= TP_OPERATION_COUNT)
        return;
    for (int i = 0; i < 3; ++i)
        params.values[op][i] = std::atof(edits[i]->text().toLatin1().constData());
}

void CTransformParamsDlg::show_current()
{
    const int op = params.current;
    const bool any = op >= 0 && op < TP_OPERATION_COUNT;
    caption->setText(any ? kCaptions[op] : "");
    for (int i = 0; i < 3; ++i)
        edits[i]->setText(any ? value_text(params.values[op][i]) : QString());
    const TransformParamsView view = transform_params_view(&params);
    world->setChecked(any && !view.local);
    local->setChecked(any && view.local);
    world->setEnabled(view.worldEnabled);
    local->setEnabled(view.localEnabled);
    for (CNumCharEdit* edit : edits)
        edit->setEnabled(view.editsEnabled);
}

void CTransformParamsDlg::operation_clicked(int operation, bool checked)
{
    // The typed values are saved before the click can change the current operation, so they land
    // in the operation they were typed for.
    store_edits();
    transform_params_click(&params, operation, checked);
    // Of each pair at most one may be checked, so checking one unchecks its partner, with the
    // partner's signals blocked meanwhile.
    if (checked) {
        QSignalBlocker block(operations[transform_params_pair(operation)]);
        operations[transform_params_pair(operation)]->setChecked(false);
    }
    // guard covers the refresh and the move of focus to the X edit, so these focus changes do not
    // make another operation current.
    guard = true;
    show_current();
    if (checked)
        edits[0]->setFocus();
    guard = false;
}

void CTransformParamsDlg::operation_focused(int operation)
{
    if (guard)
        return;
    // Saves into the old current operation before switching, then shows the new one; the guard set
    // here makes any focus change this causes return at once.
    guard = true;
    store_edits();
    params.current = operation;
    show_current();
    guard = false;
}

void CTransformParamsDlg::coords_clicked(int chosen)
{
    // The buttons are not auto-exclusive, so Qt's own toggle on click is overridden below.
    transform_params_choose_coords(&params, chosen);
    // The check shows the operation's choice, changed or not.
    const TransformParamsView view = transform_params_view(&params);
    const bool any = params.current >= 0;
    world->setChecked(any && !view.local);
    local->setChecked(any && view.local);
}

void CTransformParamsDlg::OnOK()
{
    // Values typed but not yet finished are stored first. The result is rebuilt from the boxes:
    // Rotate and Position checked give 0x01 | 0x20 = 0x21, plus TP_SEVENTH when the box below is
    // ticked.
    store_edits();
    int result = 0;
    for (int op = 0; op < TP_OPERATION_COUNT; ++op)
        if (operations[op]->isChecked())
            result |= 1 << op;
    if (seventh->isChecked())
        result |= TP_SEVENTH;
    params.result = result;
    done(IDOK);
}

int run_transform_params_dialog(TransformParams* params, QWidget* parent)
{
    // The dialog edits a copy, so after Cancel the caller's record is untouched, including
    // anything changed while the dialog opened.
    TransformParams edited = *params;
    CTransformParamsDlg dialog(edited, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *params = edited;
    return 1;
}
