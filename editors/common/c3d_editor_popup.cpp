/*
 * Turns toolbar button ids into popup menu items, using a prompt lookup for each command's label;
 * command_prompt is a lookup that reads the program's command table.
 */
#include "editors/common/c3d_editor_popup.h"

#include "resources/commands/command_table.h"

#include <cstring>

std::vector<PopupItem> build_popup_items(const std::vector<uint16_t>& buttons,
                                         const std::function<const char*(unsigned)>& lookup)
{
    std::vector<PopupItem> items;
    for (uint16_t id : buttons) {
        if (id == 0) {
            items.push_back(PopupItem{0, {}});
            continue;
        }
        const char* prompt = lookup ? lookup(id) : nullptr;
        const char* cut = prompt ? std::strchr(prompt, '\n') : nullptr;
        if (!cut)
            continue;
        // The label is everything after the first line break, so a prompt "Move the picked
        // objects\nMove" gives the item "Move".
        items.push_back(PopupItem{id, std::string(cut + 1)});
    }
    return items;
}

const char* command_prompt(unsigned id)
{
    const CommandInfo* command = find_command(id);
    return command ? command->prompt : nullptr;
}
