/*
 * Builds four modal prompt dialogs, for a float, an integer, a choice from a list and a name, and
 * the prompt service that runs them. Each dialog lays out its prompt and control through lay_out,
 * adds OK and Cancel, and hands its control and field to the exchange in DoDataExchange. Each
 * DialogPromptService method builds a dialog from the caller's value and runs it modally. It
 * copies the result back only on IDOK.
 */
#include "platform/ui/prompt_dialogs.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/message_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The common frame of the four dialogs: the prompt line, the control, the
// buttons.
QLabel* lay_out(CDialogBase* dialog, const QString& prompt, QWidget* control, Qt::Alignment align,
                QBoxLayout*& layout)
{
    // The layout is returned through the reference so the caller can add its buttons below the
    // control.
    layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(prompt, dialog);
    label->setObjectName("prompt");
    label->setAlignment(align);
    label->setWordWrap(true);
    layout->addWidget(label);
    control->setObjectName("value");
    // The prompt's mnemonic focuses the control.
    label->setBuddy(control);
    layout->addWidget(control);
    return label;
}

} // namespace

CAskFloatDlg::CAskFloatDlg(const QString& prompt, float initial, QWidget* parent)
    : CDialogBase(parent), value(initial), edit_(new QLineEdit(this))
{
    QBoxLayout* layout = nullptr;
    lay_out(this, prompt, edit_, Qt::AlignCenter, layout);
    add_ok_cancel(layout);
}

void CAskFloatDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(edit_, value);
}

CAskIntDlg::CAskIntDlg(const QString& prompt, long initial, QWidget* parent)
    : CDialogBase(parent), value(initial), edit_(new QLineEdit(this))
{
    QBoxLayout* layout = nullptr;
    lay_out(this, prompt, edit_, Qt::AlignCenter, layout);
    add_ok_cancel(layout);
}

void CAskIntDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(edit_, value);
}

CAskChoiceDlg::CAskChoiceDlg(const QString& prompt, const std::vector<std::string>& items,
                             int initial, QWidget* parent)
    : CDialogBase(parent), selected(initial), list_(new QListWidget(this))
{
    QBoxLayout* layout = nullptr;
    lay_out(this, prompt, list_, Qt::AlignLeft | Qt::AlignVCenter, layout);
    // Sorting is off so that row numbers stay equal to indices into items.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);
    for (const std::string& item : items)
        list_->addItem(QString::fromStdString(item));
    // A double click acts like the OK button.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    add_ok_cancel(layout);
}

void CAskChoiceDlg::DoDataExchange(CDataExchange& dx)
{
    dx.list_index(list_, selected);
}

CAskNameDlg::CAskNameDlg(const QString& prompt, const std::string& initial, QWidget* parent)
    : CDialogBase(parent), name(initial), edit_(new QLineEdit(this))
{
    QBoxLayout* layout = nullptr;
    lay_out(this, prompt, edit_, Qt::AlignCenter, layout);
    set_upper_case(edit_);
    add_ok_cancel(layout);
}

void CAskNameDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(edit_, name);
    dx.max_chars(edit_, name, max_name_length);
}

bool DialogPromptService::ask_float(const std::string& prompt, float& value)
{
    CAskFloatDlg dialog(QString::fromStdString(prompt), value);
    // On anything but IDOK the caller's value is left as it was and false is returned.
    if (dialog.DoModal() != IDOK)
        return false;
    value = dialog.value;
    return true;
}

bool DialogPromptService::ask_int(const std::string& prompt, long& value)
{
    CAskIntDlg dialog(QString::fromStdString(prompt), value);
    if (dialog.DoModal() != IDOK)
        return false;
    value = dialog.value;
    return true;
}

bool DialogPromptService::ask_choice(const std::string& prompt,
                                     const std::vector<std::string>& items, int initial,
                                     int& chosen)
{
    // initial goes into the dialog's selected field; chosen is written only on IDOK.
    CAskChoiceDlg dialog(QString::fromStdString(prompt), items, initial);
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.selected;
    return true;
}

bool DialogPromptService::ask_name(const std::string& prompt, std::string& name)
{
    CAskNameDlg dialog(QString::fromStdString(prompt), name);
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.name;
    return true;
}

void install_dialog_prompts()
{
    // The one service of the process, installed once by the application.
    static DialogPromptService service;
    // Installs the message box sink as well, so both messages and prompts go through dialogs from
    // here on.
    install_message_box_sink();
    // The static service outlives every caller, so the pointer stays valid for the rest of the
    // process.
    set_prompt_service(&service);
}
