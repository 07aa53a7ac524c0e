// Questions to the user: yes/no and OK/cancel through the message sink, and
// one value (a real number, an integer, a choice from a list, a name)
// through the prompt service. The program installs a service that shows the
// dialogs; without one every value prompt answers Cancel, and tests install
// scripted answers. The routines never check a range: a caller that needs
// one asks again until the value fits (Cancel keeps the old, valid value).
#pragma once

#include <string>
#include <vector>

class PromptService {
public:
    virtual ~PromptService() = default;
    // Each returns true on OK with the answer stored, false on Cancel with
    // the value untouched.
    virtual bool ask_float(const std::string& prompt, float& value) = 0;
    virtual bool ask_int(const std::string& prompt, long& value) = 0;
    // On OK the 0-based index of the chosen item, -1 for none.
    virtual bool ask_choice(const std::string& prompt, const std::vector<std::string>& items,
                            int initial, int& chosen) = 0;
    virtual bool ask_name(const std::string& prompt, std::string& name) = 0;
};

// Installs a service (not owned) and returns the one it replaces; null
// restores the one that answers Cancel.
PromptService* set_prompt_service(PromptService* service);

// 1 when the answer is Yes, else 0.
int ask_yes_no(const char* text);
// 1 when the answer is OK, else 0.
int ask_ok_cancel(const char* text);

// 1 with the entered value stored on OK; 0 with *value unchanged on Cancel.
int ask_float(const char* prompt, float* value);
// The same for an integer of 32 bits.
int ask_int(const char* prompt, long* value);

// The 1-based number of the chosen item on OK, 0 on Cancel or when nothing
// was chosen. initial is the 0-based item chosen at the start; outside
// 0..count-1 nothing is.
int ask_choice(const char* prompt, const char** items, int count, int initial);

// The longest name that fits the 18-byte name fields of objects, actors and
// states, without its terminating zero.
constexpr int max_name_length = 17;

// Starts from the current contents of name (an 18-byte buffer); on OK copies
// the entered name back, cut to max_name_length characters, and returns 1;
// on Cancel returns 0 and leaves name as it was.
int ask_name(const char* prompt, char* name);
