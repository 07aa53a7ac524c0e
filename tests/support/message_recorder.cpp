/*
 * Records each message request for the recorder's lifetime and answers it from the queued script,
 * then with the request's default button.
 */
#include "tests/support/message_recorder.h"

MessageRecorder::MessageRecorder()
{
    previous_ = set_message_sink([this](const MessageRequest& request) {
        messages_.push_back(request);
        if (!script_.empty()) {
            int reply = script_.front();
            script_.pop_front();
            return reply;
        }
        return default_answer(request.buttons, request.default_button);
    });
}

MessageRecorder::~MessageRecorder()
{
    set_message_sink(previous_);
}

const std::string& MessageRecorder::last_text() const
{
    // An empty static, so the returned reference stays valid when nothing is recorded.
    static const std::string none;
    return messages_.empty() ? none : messages_.back().text;
}
