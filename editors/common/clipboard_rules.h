// When the Edit and Grouping commands of the 3D editors are enabled.
#pragma once

struct EditCommandState {
    int pickMode = 0;
    int pickedCount = 0;
    int toolRunning = 0;
    int clipboardEmpty = 1;
    int undoAvailable = 0;
};

// Whether the command id (Undo, Cut, Copy, Paste, Delete, Group, Cascade
// Group, UnGroup, UnHook, Hook) is enabled; true for other ids.
bool edit_command_enabled(unsigned id, const EditCommandState& s);
