// The right-button popup menu of the 3D editors: built from the buttons of
// the toolbar that carries the popup role of the current pick mode.
#pragma once

#include "editors/common/editor_host.h"

#include <cstdint>
#include <functional>
#include <vector>

// Popup roles of a toolbar.
constexpr int POPUP_OBJECT_MODES = 1;  // pick modes Groups and Object
constexpr int POPUP_ELEMENT_MODES = 2; // every other pick mode

// The role a pick mode's popup needs.
inline int popup_role_for_pick_mode(int pickMode)
{
    return pickMode <= 1 ? POPUP_OBJECT_MODES : POPUP_ELEMENT_MODES;
}

// One item per button in button order: a separator for 0; for a command,
// its prompt's short name (the part after the first line break) when the
// prompt has one, else no item. lookup gives a command's prompt (null: none).
std::vector<PopupItem> build_popup_items(const std::vector<uint16_t>& buttons,
                                         const std::function<const char*(unsigned)>& lookup);

// The prompt of a command in the program's command table, or null.
const char* command_prompt(unsigned id);
