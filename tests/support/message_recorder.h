// Test helper: installs itself as the message sink for its lifetime, records
// every message and answers from a script (then with the default button).
#pragma once

#include "core/kernel/message_sink.h"

#include <deque>
#include <vector>

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Queues the answers the next messages get.
    void answer(int reply) { script_.push_back(reply); }

    const std::vector<MessageRequest>& messages() const { return messages_; }
    std::size_t count() const { return messages_.size(); }
    const std::string& last_text() const;
    void clear() { messages_.clear(); }

private:
    MessageSink previous_;
    std::vector<MessageRequest> messages_;
    std::deque<int> script_;
};
