/*
 * Implements the two subgroup dialogs. Subgroup Name fills an editable combo with the object's
 * subgroups each time it opens, and selection_ records whether the text came from choosing an
 * entry or from typing. A label shows the faces of the matching subgroup, and OK sets name and
 * replace after the checks of subgroup_rules. Bone Subgroups holds two name edits; each Browse
 * button opens a nested Subgroup Name on skin and copies the chosen name back into its edit.
 */
#include "editors/detail/dialogs/subgroup_dialogs.h"

#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "editors/detail/dialogs/subgroup_rules.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Subgroup* item_subgroup(const QVariant& data)
{
    // Each combo entry carries its Subgroup pointer as a void* in the item data, put there by
    // OnInitDialog.
    return static_cast<Subgroup*>(data.value<void*>());
}

} // namespace

// --- Subgroup Name ----------------------------------------------------------------

CSubgroupNameDlg::CSubgroupNameDlg(QWidget* parent)
    : CDialogBase(parent), names(new QComboBox(this)), faces(new QLabel(this))
{
    setWindowTitle("Subgroup Name");
    names->setEditable(true);
    // NoInsert keeps typed text from becoming a new entry, so the entries stay exactly the
    // object's subgroups.
    names->setInsertPolicy(QComboBox::NoInsert);
    names->lineEdit()->setMaxLength(SUBGROUP_NAME_LIMIT);
    auto* column = new QVBoxLayout(this);
    column->addWidget(names);
    column->addWidget(faces);
    add_ok_cancel(column);
    // activated fires only when the user picks an entry. textEdited fires only on user typing, not
    // on setEditText, which is why OnInitDialog calls typed itself.
    connect(names, qOverload<int>(&QComboBox::activated), this, &CSubgroupNameDlg::chosen);
    connect(names->lineEdit(), &QLineEdit::textEdited, this, &CSubgroupNameDlg::typed);
}

bool CSubgroupNameDlg::OnInitDialog()
{
    names->clear();
    replace = nullptr;
    selection_ = -2;
    if (object)
        for (Node* n = object->subgroups.head; n->next; n = n->next) {
            auto* s = reinterpret_cast<Subgroup*>(n);
            // strnlen bounds the name at NAME_SIZE, so a name that fills its field without a
            // terminating zero is still read safely.
            names->addItem(QString::fromUtf8(s->name, int(strnlen(s->name, NAME_SIZE))),
                           QVariant::fromValue(static_cast<void*>(s)));
        }
    // An empty preset name with subgroups present preselects the first entry as if it were chosen;
    // otherwise the preset name counts as typed.
    if (name.empty() && names->count() > 0) {
        names->setCurrentIndex(0);
        chosen(0);
    } else {
        names->setCurrentIndex(-1);
        names->setEditText(QString::fromStdString(name));
        typed(names->currentText());
    }
    return CDialogBase::OnInitDialog();
}

void CSubgroupNameDlg::chosen(int index)
{
    selection_ = index;
    faces->setText(QString::fromStdString(
        subgroup_faces_label(index >= 0 ? item_subgroup(names->itemData(index)) : nullptr)));
}

void CSubgroupNameDlg::typed(const QString& text)
{
    // Typing always counts as typed, even when the text equals an entry; the exact match only
    // picks the label.
    selection_ = -1;
    const int exact = names->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    faces->setText(QString::fromStdString(
        subgroup_faces_label(exact >= 0 ? item_subgroup(names->itemData(exact)) : nullptr)));
}

void CSubgroupNameDlg::OnOK()
{
    const std::string text = names->currentText().toStdString();
    // The refusal is checked on the text as shown, before it is upper-cased.
    if (const char* refusal = subgroup_name_refusal(text)) {
        MessageRequest request;
        request.window = this;
        request.text = refusal;
        request.buttons = MESSAGE_OK;
        request.icon = ICON_WARNING;
        show_message(request);
        names->setFocus();
        return;
    }
    // A chosen entry whose text is unchanged is replaced without asking, and its name is kept as
    // listed rather than upper-cased.
    if (selection_ >= 0 && names->itemText(selection_) == names->currentText()) {
        name = text;
        replace = item_subgroup(names->itemData(selection_));
        done(IDOK);
        return;
    }
    // Typed names are upper-cased before the lookup, so typing "arm" finds an existing "ARM", and
    // the dialog asks before replacing it.
    name = names->currentText().toUpper().toStdString();
    replace = find_subgroup_named(object, name.c_str());
    if (!replace) {
        done(IDOK);
        return;
    }
    MessageRequest request;
    request.window = this;
    request.text = "Replace existing subgroup with same name ?";
    request.buttons = MESSAGE_YES_NO_CANCEL;
    request.icon = ICON_QUESTION;
    switch (show_message(request)) {
    case ANSWER_YES:
        done(IDOK);
        return;
    // No keeps the dialog open, with the upper-cased name selected for editing and replace
    // cleared.
    case ANSWER_NO:
        replace = nullptr;
        names->setEditText(QString::fromStdString(name));
        names->lineEdit()->selectAll();
        names->setFocus();
        return;
    // Cancel, or any other answer, closes the dialog as cancelled with no subgroup to replace.
    default:
        replace = nullptr;
        done(IDCANCEL);
    }
}

// --- Bone Subgroups ---------------------------------------------------------------

CBoneSubgroupsDlg::CBoneSubgroupsDlg(QWidget* parent)
    : CDialogBase(parent), bigEdit(new QLineEdit(this)), smallEdit(new QLineEdit(this)),
      bigBrowse(new QPushButton("&Browse...", this)),
      smallBrowse(new QPushButton("Bro&wse...", this))
{
    setWindowTitle("Bone Subgroups");
    bigEdit->setMaxLength(SUBGROUP_NAME_LIMIT);
    smallEdit->setMaxLength(SUBGROUP_NAME_LIMIT);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* bigRow = new QHBoxLayout;
    bigRow->addWidget(bigEdit);
    bigRow->addWidget(bigBrowse);
    auto* smallRow = new QHBoxLayout;
    smallRow->addWidget(smallEdit);
    smallRow->addWidget(smallBrowse);
    form->addRow("B&ig Subgroup", bigRow);
    form->addRow("&Small Subgroup", smallRow);
    // The labels' mnemonics focus the name boxes.
    qobject_cast<QLabel*>(form->labelForField(bigRow))->setBuddy(bigEdit);
    qobject_cast<QLabel*>(form->labelForField(smallRow))->setBuddy(smallEdit);
    column->addLayout(form);
    add_ok_cancel(column);
    connect(bigBrowse, &QPushButton::clicked, this, [this] { browse(bigEdit); });
    connect(smallBrowse, &QPushButton::clicked, this, [this] { browse(smallEdit); });
}

bool CBoneSubgroupsDlg::OnInitDialog()
{
    // Browse needs a skin to list subgroups from, so both buttons are disabled without one.
    bigBrowse->setEnabled(skin != nullptr);
    smallBrowse->setEnabled(skin != nullptr);
    return CDialogBase::OnInitDialog();
}

void CBoneSubgroupsDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(bigEdit, big);
    // Each name is read first and then limited, so a longer name fails the exchange.
    dx.max_chars(bigEdit, big, SUBGROUP_NAME_LIMIT);
    dx.text(smallEdit, small);
    dx.max_chars(smallEdit, small, SUBGROUP_NAME_LIMIT);
}

void CBoneSubgroupsDlg::browse(QLineEdit* edit)
{
    // The nested dialog starts with an empty name, so it preselects the skin's first subgroup when
    // there is one. Only its name is used; its replace result is ignored.
    CSubgroupNameDlg dialog(this);
    dialog.object = skin;
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return;
    edit->setText(QString::fromStdString(dialog.name));
    edit->selectAll();
    edit->setFocus();
}
