#include "platform/ui/controls/num_char_rules.h"

#include "platform/ui/controls/number_text.h"

bool num_char_accepts(unsigned int character)
{
    if (character >= 128)
        return true;
    const char c = static_cast<char>(character);
    // The C library's classes in the "C" locale, spelt out so the process
    // locale cannot change them.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return false;
    const bool punctuation = character > 32 && character < 127 && !(c >= '0' && c <= '9');
    if (punctuation)
        return c == '-' || c == '+' || c == '.';
    return true;
}

std::string num_char_reformat(const std::string& text)
{
    return " " + format_shortest_fixed(text_to_double(text), 6);
}
