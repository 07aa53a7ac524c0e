#include "core/kernel/message_sink.h"

#include <cstdio>

namespace {

int stderr_sink(const MessageRequest& request)
{
    if (!request.caption.empty())
        std::fprintf(stderr, "%s: ", request.caption.c_str());
    std::fprintf(stderr, "%s\n", request.text.c_str());
    return default_answer(request.buttons, request.default_button);
}

// One per process by nature: the user is one, and the application installs
// the one sink that shows its messages (tests install a recorder). No render
// or editor state passes through it.
MessageSink& current_sink()
{
    static MessageSink sink = stderr_sink;
    return sink;
}

} // namespace

MessageSink set_message_sink(MessageSink sink)
{
    MessageSink previous = current_sink();
    current_sink() = sink ? std::move(sink) : MessageSink(stderr_sink);
    return previous;
}

int show_message(const MessageRequest& request)
{
    return current_sink()(request);
}

int default_answer(MessageButtons buttons, int default_button)
{
    static const int answers[][3] = {
        {ANSWER_OK, ANSWER_OK, ANSWER_OK},           // MESSAGE_OK
        {ANSWER_OK, ANSWER_CANCEL, ANSWER_CANCEL},   // MESSAGE_OK_CANCEL
        {ANSWER_ABORT, ANSWER_RETRY, ANSWER_IGNORE}, // MESSAGE_ABORT_RETRY_IGNORE
        {ANSWER_YES, ANSWER_NO, ANSWER_CANCEL},      // MESSAGE_YES_NO_CANCEL
        {ANSWER_YES, ANSWER_NO, ANSWER_NO},          // MESSAGE_YES_NO
    };
    if (buttons < 0 || buttons > MESSAGE_YES_NO)
        return ANSWER_OK;
    if (default_button < 0 || default_button > 2)
        default_button = 0;
    return answers[buttons][default_button];
}

void report_message(const std::string& text, const std::string& caption, MessageIcon icon,
                    void* window)
{
    MessageRequest request;
    request.window = window;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    show_message(request);
}
