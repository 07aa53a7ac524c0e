// The one road by which engine code reports to the user. A sink receives the
// message (owner window, text, caption, buttons, icon, default button) and
// returns the button chosen. The program installs one that shows a message
// box; the default writes to stderr and answers the default button; tests
// install a recorder.
#pragma once

#include <functional>
#include <string>

enum MessageButtons {
    MESSAGE_OK = 0,
    MESSAGE_OK_CANCEL = 1,
    MESSAGE_ABORT_RETRY_IGNORE = 2,
    MESSAGE_YES_NO_CANCEL = 3,
    MESSAGE_YES_NO = 4,
};

enum MessageIcon {
    ICON_NONE = 0,
    ICON_ERROR = 0x10,
    ICON_QUESTION = 0x20,
    ICON_WARNING = 0x30,
    ICON_INFORMATION = 0x40,
};

// Answers carry the classic message-box result numbers.
enum MessageAnswer {
    ANSWER_NONE = 0,
    ANSWER_OK = 1,
    ANSWER_CANCEL = 2,
    ANSWER_ABORT = 3,
    ANSWER_RETRY = 4,
    ANSWER_IGNORE = 5,
    ANSWER_YES = 6,
    ANSWER_NO = 7,
};

struct MessageRequest {
    void* window = nullptr;        // owner window (a QWidget* in the program), may be null
    std::string text;
    std::string caption;           // empty means the program's name
    MessageButtons buttons = MESSAGE_OK;
    MessageIcon icon = ICON_NONE;
    int default_button = 0;        // 0 first, 1 second, 2 third
};

using MessageSink = std::function<int(const MessageRequest&)>;

// Installs a sink and returns the one it replaces; an empty sink restores the
// default.
MessageSink set_message_sink(MessageSink sink);

// Shows the message through the current sink and returns the answer.
int show_message(const MessageRequest& request);

// The answer that pressing the default button of these buttons gives.
int default_answer(MessageButtons buttons, int default_button);

// Shorthand for a plain message with an OK button.
void report_message(const std::string& text, const std::string& caption = {},
                    MessageIcon icon = ICON_NONE, void* window = nullptr);
