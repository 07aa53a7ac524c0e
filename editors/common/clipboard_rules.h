// When the Edit and Grouping commands of the 3D editors are enabled: plain
// rules over a snapshot of the editor. The edit command table
// (edit_command_table.h) names one rule for each command.
#pragma once

struct EditCommandState {
    int pickMode = 0;
    int pickedCount = 0;
    int toolRunning = 0;
    int clipboardEmpty = 1;
    int undoAvailable = 0;
};

// The enabling rules. The object commands work on whole objects: pick modes
// Groups and Object, the transform tool stopped.
enum EditRule : int {
    EDIT_ALWAYS,
    EDIT_UNDO,       // an undo copy, the tool stopped
    EDIT_PICKED,     // object modes, a picked object
    EDIT_PASTE,      // object modes, something on the clipboard
    EDIT_TWO_PICKED, // object modes, two or more picked objects
    EDIT_HOOK,       // object modes, exactly two picked objects
    EDIT_RULE_COUNT
};

bool edit_rule_enabled(EditRule rule, const EditCommandState& s);
