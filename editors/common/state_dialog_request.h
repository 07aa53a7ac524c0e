// What an editor asks of the frame's state dialogs: the editors cannot show
// them themselves (they live with the application's dialogs), so a command
// fills one request, the frame runs the dialog it names, and the answers come
// back in the same record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Object;
struct State;

enum StateDialogKind : int {
    STATE_DIALOG_DATA = 0,   // "State Data": a state and its groups (name, mask out)
    STATE_DIALOG_NEW = 1,    // "New State": a name and groups (name, mask in and out)
    STATE_DIALOG_DELETE = 2, // "Delete States": the names marked (marked out)
    STATE_DIALOG_SELECT = 3, // "Select State" with a caption (state out)
    STATE_DIALOG_PROPS = 4,  // "State Properties" opened on a state (state in)
};

struct StateDialogRequest {
    StateDialogKind kind = STATE_DIALOG_DATA;
    Object* object = nullptr;
    bool group = false; // the object with its descendants
    std::string caption;
    std::string name;
    uint16_t mask = 0;
    std::vector<std::string> marked;
    State* state = nullptr;
};
