/*
 * Turns an accelerator entry into the label a menu item shows after a tab. Keys with names come
 * from a table, while numpad digits, function keys, digits and letters are worked out from their
 * virtual-key codes. A character accelerator is shown as its character.
 */
#include "app/shell/menu_key_names.h"

#include "platform/ui/keys.h"
#include "platform/ui/resource_tables.h"

namespace {

struct KeyName {
    int vk;
    const char* name;
};

constexpr KeyName kKeyNames[] = {
    {VK_BACK, "Bksp"},      {VK_TAB, "Tab"},      {VK_RETURN, "Enter"},   {VK_SPACE, "Spacebar"},
    {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},    {VK_END, "End"},        {VK_HOME, "Home"},
    {VK_LEFT, "Left"},      {VK_UP, "Up"},        {VK_RIGHT, "Right"},    {VK_DOWN, "Down"},
    {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},   {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},
    {VK_SUBTRACT, "Num -"}, {VK_DIVIDE, "Num /"},
};

} // namespace

std::string menu_key_name(const AccelEntry& entry)
{
    int key = entry.key;
    // Without the virtual-key flag, the key is taken as a character code.
    if (!(entry.flags & ACCEL_VIRTKEY))
        return std::string(1, static_cast<char>(key));
    for (const KeyName& k : kKeyNames)
        if (k.vk == key)
            return k.name;
    // The numpad digits count up from VK_NUMPAD0: VK_NUMPAD0 + 5 gives "Num 5".
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return "Num " + std::to_string(key - VK_NUMPAD0);
    // The function keys count up from VK_F1: VK_F1 + 10 gives "F11".
    if (key >= VK_F1 && key <= VK_F24)
        return "F" + std::to_string(key - VK_F1 + 1);
    // Here the virtual keys for digits and letters equal their character codes.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    return {};
}

std::optional<std::string> menu_text_with_key(const std::string& text, const AccelEntry& entry)
{
    if (text.empty())
        return std::nullopt;
    std::string name = menu_key_name(entry);
    if (name.empty())
        return std::nullopt;
    // The tab goes before the first modifier only. Shift with Ctrl on F5 turns "Save\told" into
    // "Save\tShift+Ctrl+F5", and with no modifier there is just a tab.
    std::string modifiers;
    if (entry.flags & ACCEL_SHIFT)
        modifiers = "\tShift+";
    if (entry.flags & ACCEL_CONTROL)
        modifiers += modifiers.empty() ? "\tCtrl+" : "Ctrl+";
    if (entry.flags & ACCEL_ALT)
        modifiers += modifiers.empty() ? "\tAlt+" : "Alt+";
    if (modifiers.empty())
        modifiers = "\t";
    // When the text has no tab, find returns npos and the whole text is kept.
    return text.substr(0, text.find('\t')) + modifiers + name;
}
