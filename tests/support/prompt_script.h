// Test helper: installs itself as the prompt service for its lifetime and
// answers value prompts from a script; an empty script answers Cancel. Each
// prompt's text and starting value are recorded.
#pragma once

#include "core/kernel/prompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class PromptScript : public PromptService {
public:
    PromptScript() { previous_ = set_prompt_service(this); }
    ~PromptScript() override { set_prompt_service(previous_); }
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;

    // Queues the next answer: a text that the prompt reads as the user's
    // entry (a number, a name, or the 0-based item index), or Cancel.
    void answer(std::string text) { script_.push_back(std::move(text)); }
    void cancel() { script_.push_back(std::nullopt); }

    struct Asked {
        std::string prompt;
        std::string start; // the starting value as text
        std::vector<std::string> items;
    };
    const std::vector<Asked>& asked() const { return asked_; }

    bool ask_float(const std::string& prompt, float& value) override
    {
        auto reply = next(prompt, std::to_string(value));
        if (!reply)
            return false;
        value = std::stof(*reply);
        return true;
    }
    bool ask_int(const std::string& prompt, long& value) override
    {
        auto reply = next(prompt, std::to_string(value));
        if (!reply)
            return false;
        value = std::stol(*reply);
        return true;
    }
    bool ask_choice(const std::string& prompt, const std::vector<std::string>& items, int initial,
                    int& chosen) override
    {
        auto reply = next(prompt, std::to_string(initial));
        asked_.back().items = items;
        if (!reply)
            return false;
        chosen = std::stoi(*reply);
        return true;
    }
    bool ask_name(const std::string& prompt, std::string& name) override
    {
        auto reply = next(prompt, name);
        if (!reply)
            return false;
        name = *reply;
        return true;
    }

private:
    std::optional<std::string> next(const std::string& prompt, std::string start)
    {
        asked_.push_back({prompt, std::move(start), {}});
        if (script_.empty())
            return std::nullopt;
        auto reply = script_.front();
        script_.pop_front();
        return reply;
    }

    PromptService* previous_ = nullptr;
    std::deque<std::optional<std::string>> script_;
    std::vector<Asked> asked_;
};
