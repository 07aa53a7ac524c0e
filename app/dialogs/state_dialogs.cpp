/*
 * Builds the five Qt state dialogs over the window-free rules. Each dialog takes an Object and,
 * where needed, a group flag, and lists the object's state names in a list widget or combo box.
 * List items carry their State pointer in Qt::UserRole. StateKindBoxes wraps the five Data Types
 * check boxes and converts them to and from a mask. Only State Properties changes the object,
 * through change_state. The other dialogs leave the user's choice in fields such as name, mask,
 * marked or state.
 */
#include "app/dialogs/state_dialogs.h"

#include "app/dialogs/state_dialog_rules.h"
#include "core/kernel/message_sink.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "platform/ui/command_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fills a list with the object's state names, each item carrying its state.
void fill_states(QListWidget* list, const Object* object)
{
    // Clearing first lets a refill after a change show the current states without duplicates.
    list->clear();
    for (State* state : state_list(object)) {
        auto* item = new QListWidgetItem(QString::fromUtf8(state->name), list);
        // The stored pointer lets a selection map back to its state without a name lookup. It
        // stays usable only while that state remains in the object.
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(state));
    }
}

State* selected_state(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // The current item must also be selected; a current but deselected row counts as no state.
    return item && item->isSelected() ? static_cast<State*>(item->data(Qt::UserRole).value<void*>())
                                      : nullptr;
}

std::string text_of(const QString& text)
{
    // Converts to UTF-8, matching the fromUtf8 used when names are shown.
    return text.toStdString();
}

} // namespace

void StateKindBoxes::add_to(QWidget* owner, QBoxLayout* layout)
{
    auto* frame = new QGroupBox("Data Types", owner);
    auto* column = new QVBoxLayout(frame);
    // Boxes are created in STATE_KIND_BOXES order, so boxes[i] goes with entry i of that table.
    for (int i = 0; i < 5; i++) {
        boxes[i] = new QCheckBox(STATE_KIND_BOXES[i].text, frame);
        column->addWidget(boxes[i]);
    }
    layout->addWidget(frame);
}

uint16_t StateKindBoxes::mask() const
{
    bool ticked[5];
    for (int i = 0; i < 5; i++)
        ticked[i] = boxes[i]->isChecked();
    return mask_of_boxes(ticked);
}

void StateKindBoxes::set_mask(uint16_t mask)
{
    bool ticked[5];
    boxes_of_mask(mask, ticked);
    for (int i = 0; i < 5; i++)
        boxes[i]->setChecked(ticked[i]);
}

// --- State Data -----------------------------------------------------------------

CStateDataDlg::CStateDataDlg(Object* object, bool group, QWidget* parent)
    : CDialogBase(parent), list(new QListWidget(this)), object_(object), group_(group)
{
    setWindowTitle("State Data");
    auto* column = new QVBoxLayout(this);
    column->addWidget(list);
    kinds.add_to(this, column);
    add_ok_cancel(column);
    // Each row change re-reads the kinds of the chosen state.
    connect(list, &QListWidget::currentRowChanged, this, [this] { on_select(); });
}

bool CStateDataDlg::OnInitDialog()
{
    fill_states(list, object_);
    // on_select also runs for an empty list, which leaves every box disabled and unticked.
    if (list->count() > 0)
        list->setCurrentRow(0);
    on_select();
    return CDialogBase::OnInitDialog();
}

// Each box is enabled and ticked exactly when the selected state holds its
// kind, so the user can only narrow the choice.
void CStateDataDlg::on_select()
{
    const uint16_t held = state_kinds(object_, selected_state(list), group_);
    for (int i = 0; i < 5; i++) {
        const bool has = held & STATE_KIND_BOXES[i].mask;
        kinds.boxes[i]->setEnabled(has);
        kinds.boxes[i]->setChecked(has);
    }
}

void CStateDataDlg::DoDataExchange(CDataExchange& dx)
{
    // Only the saving direction does anything, because on_select already sets the boxes.
    if (!dx.save())
        return;
    State* state = selected_state(list);
    // Without a selected state the name is empty and the mask comes out 0, since every box is then
    // unticked.
    name = state ? state->name : "";
    mask = kinds.mask();
}

// --- New State ------------------------------------------------------------------

CNewStateDlg::CNewStateDlg(Object* object, bool group, QWidget* parent)
    : CDialogBase(parent), names(new QComboBox(this)), object_(object), group_(group)
{
    setWindowTitle("New State");
    names->setEditable(true);
    // NoInsert keeps typed names out of the list, so it shows only existing states.
    names->setInsertPolicy(QComboBox::NoInsert);
    names->lineEdit()->setMaxLength(STATE_NAME_LIMIT);
    for (State* state : state_list(object))
        names->addItem(QString::fromUtf8(state->name));
    // No entry is chosen at first, so the name starts empty.
    names->setCurrentIndex(-1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(names);
    kinds.add_to(this, column);
    add_ok_cancel(column);
    connect(names, &QComboBox::currentTextChanged, this, &CNewStateDlg::on_name);
}

// Choosing or typing an existing name ticks the kinds that state holds.
void CNewStateDlg::on_name(const QString& text)
{
    // A name that matches no state leaves the boxes as they are.
    if (State* state = find_state(object_, text_of(text).c_str()))
        kinds.set_mask(state_kinds(object_, state, group_));
}

void CNewStateDlg::DoDataExchange(CDataExchange& dx)
{
    // The name moves in the exchange's direction, and the mask follows the same direction.
    dx.combo_text(names, name);
    if (dx.save())
        mask = kinds.mask();
    else
        kinds.set_mask(mask);
}

void CNewStateDlg::OnOK()
{
    // Copies the controls into name and mask first; a failed exchange keeps the dialog open.
    if (!UpdateData(true))
        return;
    switch (check_new_state(object_, name, mask)) {
    // Each failed check keeps the dialog open and puts focus back on the name to fix.
    case NEW_STATE_EMPTY:
        error_box(this, new_state_message(NEW_STATE_EMPTY));
        names->setFocus();
        return;
    case NEW_STATE_EXISTS:
        error_box(this, new_state_message(NEW_STATE_EXISTS));
        names->setFocus();
        names->lineEdit()->selectAll();
        return;
    // Yes closes with OK despite the empty mask. No returns to the first box for another choice.
    // Cancel closes the dialog as cancelled.
    case NEW_STATE_NO_DATA: {
        MessageRequest request;
        request.window = this;
        request.text = new_state_message(NEW_STATE_NO_DATA);
        request.buttons = MESSAGE_YES_NO_CANCEL;
        request.icon = ICON_QUESTION;
        const int answer = show_message(request);
        if (answer == ANSWER_NO) {
            kinds.boxes[0]->setFocus();
            return;
        }
        done(answer == ANSWER_YES ? IDOK : IDCANCEL);
        return;
    }
    default:
        // This dialog creates nothing; it closes with OK and leaves name and mask for the caller.
        done(IDOK);
    }
}

// --- Delete States --------------------------------------------------------------

CDeleteStatesDlg::CDeleteStatesDlg(Object* object, QWidget* parent)
    : CDialogBase(parent), list(new QListWidget(this)),
      delete_button(new QPushButton("&Delete", this)), object_(object)
{
    setWindowTitle("Delete States");
    auto* column = new QVBoxLayout(this);
    column->addWidget(list);
    column->addWidget(delete_button);
    add_ok_cancel(column);
    connect(delete_button, &QPushButton::clicked, this, &CDeleteStatesDlg::on_delete);
    // marked takes pending_ only on acceptance, so after Cancel it stays empty as OnInitDialog
    // left it.
    connect(this, &QDialog::accepted, this, [this] { marked = pending_; });
}

bool CDeleteStatesDlg::OnInitDialog()
{
    // Both lists start empty each time the dialog opens.
    pending_.clear();
    marked.clear();
    fill_states(list, object_);
    if (list->count() > 0)
        list->setCurrentRow(0);
    return CDialogBase::OnInitDialog();
}

void CDeleteStatesDlg::on_delete()
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    // The model's list is replaced by the widget's current names, because earlier deletions have
    // already removed rows.
    DeleteStatesModel model(object_);
    model.listed.clear();
    for (int i = 0; i < list->count(); i++)
        model.listed.push_back(text_of(list->item(i)->text()));
    model.selection = row;
    // marked then holds only this one name, which joins pending_.
    model.delete_selected();
    pending_.push_back(model.marked.front());
    // takeItem does not delete the item, so it is deleted here. The model's new selection is then
    // applied, which is -1 once the list is empty.
    delete list->takeItem(row);
    list->setCurrentRow(model.selection);
}

// --- Select State ---------------------------------------------------------------

CSelectStateDlg::CSelectStateDlg(Object* object, QWidget* parent)
    : CDialogBase(parent), list(new QListWidget(this)), object_(object)
{
    setWindowTitle("Select State");
    auto* column = new QVBoxLayout(this);
    column->addWidget(list);
    add_ok_cancel(column);
    // A double click acts like OK.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CSelectStateDlg::OnInitDialog()
{
    // Reset on each open, so a cancel leaves state null.
    state = nullptr;
    fill_states(list, object_);
    return CDialogBase::OnInitDialog();
}

void CSelectStateDlg::OnOK()
{
    state = selected_state(list);
    // OK without a selected state closes as cancelled.
    done(state ? IDOK : IDCANCEL);
}

// --- State Properties -----------------------------------------------------------

CStatePropsDlg::CStatePropsDlg(Object* object, bool group, State* initial, QWidget* parent)
    : CDialogBase(parent), list(new QListWidget(this)), name_edit(new QLineEdit(this)),
      change_button(new QPushButton("Ch&ange", this)), object_(object), group_(group),
      initial_(initial)
{
    setWindowTitle("State Properties");
    name_edit->setMaxLength(STATE_NAME_LIMIT);
    auto* column = new QVBoxLayout(this);
    column->addWidget(list);
    column->addWidget(name_edit);
    kinds.add_to(this, column);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(change_button, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton("Close", QDialogButtonBox::RejectRole);
    column->addWidget(buttons);
    connect(close, &QPushButton::clicked, this, &CStatePropsDlg::reject);
    connect(change_button, &QPushButton::clicked, this, &CStatePropsDlg::on_change);
    connect(list, &QListWidget::currentRowChanged, this, [this] { on_select(); });
    connect(name_edit, &QLineEdit::textChanged, this, [this] { update_change(); });
    for (QCheckBox* box : kinds.boxes)
        connect(box, &QCheckBox::toggled, this, [this] { update_change(); });
}

bool CStatePropsDlg::OnInitDialog()
{
    // Selects the initial state when one is given, otherwise the first row.
    fill(initial_ ? initial_->name : "");
    return CDialogBase::OnInitDialog();
}

void CStatePropsDlg::DoDataExchange(CDataExchange& dx)
{
    // The selection loads the name; only reading it back is checked here.
    if (!dx.save())
        return;
    // The checked name is a local, so this exchange only validates the edit and stores nothing in
    // the dialog.
    std::string name = text_of(name_edit->text());
    dx.text(name_edit, name);
    dx.max_chars(name_edit, name, STATE_NAME_LIMIT);
}

void CStatePropsDlg::fill(const std::string& select)
{
    fill_states(list, object_);
    // Row 0 is kept when no name matches, and -1 is used when the list is empty.
    int row = list->count() > 0 ? 0 : -1;
    for (int i = 0; i < list->count(); i++) {
        if (text_of(list->item(i)->text()) == select)
            row = i;
    }
    list->setCurrentRow(row);
    // on_select runs explicitly after the refill, so the edit, boxes and Change button show the
    // selected state.
    on_select();
}

// Shows the selected state's name, selected for editing, and its kinds.
void CStatePropsDlg::on_select()
{
    State* state = selected_state(list);
    // The selected name and kinds become the baseline that update_change and on_change compare
    // against.
    selected_name_ = state ? state->name : "";
    selected_mask_ = state_kinds(object_, state, group_);
    name_edit->setText(QString::fromUtf8(selected_name_.c_str()));
    name_edit->selectAll();
    kinds.set_mask(selected_mask_);
    // Called last, so the button reflects the whole new baseline after setText and set_mask may
    // have triggered it part-way.
    update_change();
}

void CStatePropsDlg::update_change()
{
    // Disabled with no selection, or while the edit and boxes still match the baseline.
    change_button->setEnabled(selected_state(list) &&
                              state_change_enabled(selected_name_, selected_mask_,
                                                   text_of(name_edit->text()), kinds.mask()));
}

void CStatePropsDlg::on_change()
{
    // Ignores a click when no state is selected.
    if (!selected_state(list))
        return;
    const std::string name = text_of(name_edit->text());
    // Uses the baseline name and mask kept by on_select, not a fresh read of the state.
    const StateChangeResult result =
        change_state(object_, group_, selected_name_, selected_mask_, name, kinds.mask());
    if (result != STATE_CHANGED) {
        error_box(this, state_change_message(result));
        // Only a name clash moves focus to the edit; a store failure is just reported.
        if (result == STATE_NAME_IN_USE)
            name_edit->setFocus();
        return;
    }
    // After success, the list is rebuilt and the renamed state selected again, which also resets
    // the baseline.
    fill(name);
}
