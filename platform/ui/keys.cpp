/*
 * Converts between accelerator-table key names and virtual keys, using the named_keys table
 * together with the letter, digit, Num and F ranges.
 */
#include "platform/ui/keys.h"

#include <strings.h>

namespace {

struct NamedKey {
    const char* name;
    int vk;
};

const NamedKey named_keys[] = {
    {"Bksp", VK_BACK},      {"Tab", VK_TAB},    {"Enter", VK_RETURN},  {"Esc", VK_ESCAPE},
    {"Spacebar", VK_SPACE}, {"PgUp", VK_PRIOR}, {"PgDn", VK_NEXT},     {"End", VK_END},
    {"Home", VK_HOME},      {"Left", VK_LEFT},  {"Up", VK_UP},         {"Right", VK_RIGHT},
    {"Down", VK_DOWN},      {"Ins", VK_INSERT}, {"Del", VK_DELETE},    {"Pause", VK_PAUSE},
    {"Num*", VK_MULTIPLY},  {"Num+", VK_ADD},   {"Num-", VK_SUBTRACT}, {"Num.", VK_DECIMAL},
    {"Num/", VK_DIVIDE},
};

} // namespace

int virtual_key_from_name(const std::string& name)
{
    // A single letter of either case gives its capital, so "a" gives 65; a single digit gives its
    // own code.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
    }
    for (const NamedKey& key : named_keys) {
        if (strcasecmp(key.name, name.c_str()) == 0)
            return key.vk;
    }
    if (name.size() == 4 && strncasecmp(name.c_str(), "Num", 3) == 0 && name[3] >= '0' &&
        name[3] <= '9')
        return VK_NUMPAD0 + (name[3] - '0');
    // Accepts F1 to F24 only: "F05", "F0" and "F25" give 0, and a non-digit such as "Fx" returns 0
    // at once.
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return 0;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 24 && name[1] != '0')
            return VK_F1 + n - 1;
    }
    return 0;
}

std::string virtual_key_name(int vk)
{
    // The ranges are checked before the table, and every name given here is one that
    // virtual_key_from_name reads back: VK_F1 + 4 gives "F5" and VK_NUMPAD0 + 3 gives "Num3".
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, char(vk));
    if (vk >= VK_F1 && vk <= VK_F24)
        return "F" + std::to_string(vk - VK_F1 + 1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return "Num" + std::to_string(vk - VK_NUMPAD0);
    for (const NamedKey& key : named_keys) {
        if (key.vk == vk)
            return key.name;
    }
    return {};
}
