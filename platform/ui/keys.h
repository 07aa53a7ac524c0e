// Virtual-key codes as the editors see them, and their names in the
// accelerator tables. Plain data: the translation from Qt keys is in
// key_input.h.
#pragma once

#include <string>

enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt
    VK_PAUSE = 19,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33, // Page Up
    VK_NEXT = 34,  // Page Down
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    // '0'..'9' are 48..57 and 'A'..'Z' are 65..90.
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112, // up to VK_F24 = 135
    VK_F24 = 135,
};

// Modifier flags of accelerator entries.
enum AccelFlag : int {
    ACCEL_VIRTKEY = 1, // the key is a virtual key, not a character
    ACCEL_SHIFT = 4,
    ACCEL_CONTROL = 8,
    ACCEL_ALT = 16,
};

// The virtual key named name in accelerator tables ("A", "F5", "Left",
// "Num0", "Del", ...), compared case-insensitively; 0 when unknown.
int virtual_key_from_name(const std::string& name);

// The table name of a virtual key; empty when it has none.
std::string virtual_key_name(int vk);
