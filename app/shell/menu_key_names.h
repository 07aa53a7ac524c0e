// Accelerator key names written into menu item texts: "Open\tCtrl+O". The
// text before the first tab is kept, so writing the name again gives the
// same text.
#pragma once

#include <optional>
#include <string>

struct AccelEntry;

// The name a menu shows for an accelerator's key: "Bksp", "PgUp", "Num 5",
// "F11", "A"...; a character accelerator is its character. Empty when the
// virtual key has no name.
std::string menu_key_name(const AccelEntry& entry);

// The item text with the accelerator written behind a tab: the modifiers
// ("Shift+", "Ctrl+", "Alt+" in this order) then the key name. Nothing (no
// change) when the text is empty or the key has no name.
std::optional<std::string> menu_text_with_key(const std::string& text, const AccelEntry& entry);
