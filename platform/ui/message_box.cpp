/*
 * Shows a MessageRequest as a modal QMessageBox and turns the clicked button back into an answer.
 * buttons_of gives the button set in display order. That order also indexes default_button and
 * fixes which answer a close gives. icon_of maps the icon.
 */
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace {

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

// An unknown button set falls back to OK alone.
std::vector<ButtonAnswer> buttons_of(MessageButtons buttons)
{
    switch (buttons) {
    case MESSAGE_OK_CANCEL:
        return {{QMessageBox::Ok, ANSWER_OK}, {QMessageBox::Cancel, ANSWER_CANCEL}};
    case MESSAGE_ABORT_RETRY_IGNORE:
        return {{QMessageBox::Abort, ANSWER_ABORT},
                {QMessageBox::Retry, ANSWER_RETRY},
                {QMessageBox::Ignore, ANSWER_IGNORE}};
    case MESSAGE_YES_NO_CANCEL:
        return {{QMessageBox::Yes, ANSWER_YES},
                {QMessageBox::No, ANSWER_NO},
                {QMessageBox::Cancel, ANSWER_CANCEL}};
    case MESSAGE_YES_NO:
        return {{QMessageBox::Yes, ANSWER_YES}, {QMessageBox::No, ANSWER_NO}};
    case MESSAGE_OK:
    default:
        return {{QMessageBox::Ok, ANSWER_OK}};
    }
}

QMessageBox::Icon icon_of(MessageIcon icon)
{
    switch (icon) {
    case ICON_ERROR:
        return QMessageBox::Critical;
    case ICON_QUESTION:
        return QMessageBox::Question;
    case ICON_WARNING:
        return QMessageBox::Warning;
    case ICON_INFORMATION:
        return QMessageBox::Information;
    case ICON_NONE:
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int show_message_box(const MessageRequest& request)
{
    // Without an application no box is shown, and the answer comes from default_answer.
    if (!qApp)
        return default_answer(request.buttons, request.default_button);
    QWidget* owner = static_cast<QWidget*>(request.window);
    if (!owner)
        owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                  : QApplication::activeWindow();
    // The box lives on the heap: a stack box would be deleted twice if its
    // owner went away while it runs.
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setWindowTitle(
        QString::fromStdString(request.caption.empty() ? "Solvane" : request.caption));
    box->setText(QString::fromStdString(request.text));
    box->setIcon(icon_of(request.icon));
    std::vector<ButtonAnswer> buttons = buttons_of(request.buttons);
    QMessageBox::StandardButtons set;
    for (const ButtonAnswer& b : buttons)
        set |= b.button;
    box->setStandardButtons(set);
    int index = request.default_button;
    // An out-of-range default falls back to the first button: a default of 5 with Yes/No makes Yes
    // the default.
    if (index < 0 || index >= int(buttons.size()))
        index = 0;
    box->setDefaultButton(buttons[std::size_t(index)].button);
    // Closing the box answers Cancel, or No without a Cancel button; Abort
    // where the last button would go on (Ignore).
    const ButtonAnswer& closing =
        request.buttons == MESSAGE_ABORT_RETRY_IGNORE ? buttons.front() : buttons.back();
    // OK/Cancel and Yes/No/Cancel close as Cancel, Yes/No closes as No, and OK alone closes as OK.
    box->setEscapeButton(closing.button);
    box->exec();
    // A box taken away with its owner answers as if it had been closed.
    int answer = closing.answer;
    // The QPointer is null when the box was deleted during exec.
    if (!box)
        return answer;
    QAbstractButton* clicked = box->clickedButton();
    // When no button was clicked, as after Escape or the close box, the closing answer stands.
    for (const ButtonAnswer& b : buttons) {
        if (clicked && clicked == box->button(b.button))
            answer = b.answer;
    }
    delete box;
    return answer;
}

MessageSink install_message_box_sink()
{
    return set_message_sink(show_message_box);
}
