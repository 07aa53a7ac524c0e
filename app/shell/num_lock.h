// The Num Lock state for the status bar's "NUM" pane, where the display
// system tells it.
#pragma once

#include <optional>

// On or off on an X11 display; nothing where the state cannot be known
// (another display system, no display, the offscreen platform).
std::optional<bool> num_lock_state();

// Whether the "NUM" pane shows its text: only while Num Lock is known to be
// on; an unknown state leaves the pane empty.
inline bool num_indicator_shown(std::optional<bool> state)
{
    return state.value_or(false);
}
