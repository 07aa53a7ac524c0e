/*
 * Yes/no and OK/cancel questions become message requests for the sink; value prompts go to the
 * PromptService held in current, which falls back to one that cancels every prompt. The wrappers
 * turn null prompts into empty strings, offer the caller's value as the starting answer, and write
 * back only on OK with an answer that passes their own checks.
 */
#include "core/kernel/prompts.h"

#include "core/kernel/message_sink.h"

#include <climits>
#include <cstring>

namespace {

// Without a program to ask, every value prompt is cancelled.
class CancellingPrompts : public PromptService {
public:
    bool ask_float(const std::string&, float&) override { return false; }
    bool ask_int(const std::string&, long&) override { return false; }
    bool ask_choice(const std::string&, const std::vector<std::string>&, int, int&) override
    {
        return false;
    }
    bool ask_name(const std::string&, std::string&) override { return false; }
};

// One per process by nature, like the message sink: the application installs
// the service that asks the user (tests install scripted answers).
CancellingPrompts cancelling;
PromptService* current = &cancelling;

int ask_buttons(const char* text, MessageButtons buttons, int yes)
{
    MessageRequest request;
    request.text = text ? text : "";
    request.buttons = buttons;
    return show_message(request) == yes ? 1 : 0;
}

} // namespace

PromptService* set_prompt_service(PromptService* service)
{
    // The built-in cancelling service is reported as null, so a caller can restore what it
    // replaced by passing the result back.
    PromptService* previous = current == &cancelling ? nullptr : current;
    current = service ? service : &cancelling;
    return previous;
}

int ask_yes_no(const char* text)
{
    return ask_buttons(text, MESSAGE_YES_NO, ANSWER_YES);
}

int ask_ok_cancel(const char* text)
{
    return ask_buttons(text, MESSAGE_OK_CANCEL, ANSWER_OK);
}

int ask_float(const char* prompt, float* value)
{
    if (!value)
        return 0;
    float entered = *value;
    if (!current->ask_float(prompt ? prompt : "", entered))
        return 0;
    *value = entered;
    return 1;
}

int ask_int(const char* prompt, long* value)
{
    if (!value)
        return 0;
    long entered = *value;
    // An answer outside the int range counts as Cancel and leaves *value unchanged.
    if (!current->ask_int(prompt ? prompt : "", entered) || entered < INT_MIN || entered > INT_MAX)
        return 0;
    *value = entered;
    return 1;
}

int ask_choice(const char* prompt, const char** items, int count, int initial)
{
    std::vector<std::string> texts;
    for (int i = 0; items && i < count; ++i)
        texts.emplace_back(items[i] ? items[i] : "");
    if (initial < 0 || initial >= int(texts.size()))
        initial = -1;
    int chosen = -1;
    if (!current->ask_choice(prompt ? prompt : "", texts, initial, chosen))
        return 0;
    // A service that reports OK with no valid item, such as -1, gives 0 like Cancel; item 0 is
    // returned as 1.
    if (chosen < 0 || chosen >= int(texts.size()))
        return 0;
    return chosen + 1;
}

int ask_name(const char* prompt, char* name)
{
    if (!name)
        return 0;
    std::string entered(name, strnlen(name, max_name_length));
    if (!current->ask_name(prompt ? prompt : "", entered))
        return 0;
    if (entered.size() > std::size_t(max_name_length)) {
        // Cut at a character boundary, so no half of a UTF-8 sequence stays.
        std::size_t length = max_name_length;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) from the cut point; with a two-byte
        // character at bytes 16 and 17, entered[17] is a continuation byte, so the name is cut to
        // 16 bytes.
        while (length > 0 && (static_cast<unsigned char>(entered[length]) & 0xC0) == 0x80)
            --length;
        entered.resize(length);
    }
    std::memcpy(name, entered.c_str(), entered.size() + 1);
    return 1;
}
