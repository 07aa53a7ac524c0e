// The rules of the five state dialogs, without a window: the "Data Types"
// boxes, the checks of a new state's name, the deletion list, and the change
// of a state's name and kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Object;
struct State;

// The five "Data Types" boxes in their order on the dialogs, each with its
// mask bit.
struct StateKindBox {
    const char* text;
    uint16_t mask;
};
extern const StateKindBox STATE_KIND_BOXES[5];

// A state name is at most this long; the edit controls refuse more.
constexpr int STATE_NAME_LIMIT = 17;

// The object's states, in the order of its state list.
std::vector<State*> state_list(const Object* object);

// The kinds a state holds: over the object and, for a group, over its
// descendants (the union of the states of that name).
uint16_t state_kinds(const Object* object, const State* state, bool group);

// The mask of the ticked boxes, and the boxes of a mask.
uint16_t mask_of_boxes(const bool ticked[5]);
void boxes_of_mask(uint16_t mask, bool ticked[5]);

enum NewStateCheck {
    NEW_STATE_OK = 0,
    NEW_STATE_EMPTY = 1,   // "Please enter a state name"
    NEW_STATE_EXISTS = 2,  // "That name is already used"
    NEW_STATE_NO_DATA = 3, // "The new state would have no data.  Create it anyway ?"
};
// The checks of "New State"'s OK, in their order.
NewStateCheck check_new_state(const Object* object, const std::string& name, uint16_t mask);
const char* new_state_message(NewStateCheck check);

// "Delete States": the names still listed, the names marked for deletion
// and the selection.
struct DeleteStatesModel {
    std::vector<std::string> listed;
    std::vector<std::string> marked;
    int selection = -1;

    explicit DeleteStatesModel(const Object* object);
    // Marks the selected name, removes it from the list and selects the entry
    // that now has its position (or the new last one). False without a
    // selection.
    bool delete_selected();
};

// Deletes the marked states whole, from the object and for a group from its
// descendants too: the caller's part after "Delete States" ends with OK.
void delete_states(Object* object, bool group, const std::vector<std::string>& marked);

// "Ch&ange" of "State Properties" is enabled only when the name or a kind
// differs from the selected state.
bool state_change_enabled(const std::string& old_name, uint16_t old_mask,
                          const std::string& new_name, uint16_t new_mask);

enum StateChangeResult {
    STATE_CHANGED = 0,
    STATE_NAME_IN_USE = 1,  // "The new name is already in use"
    STATE_STORE_FAILED = 2, // a store ran out of memory: nothing was deleted or renamed
};
// Changes the named state (and, for a group, the states of that name in the
// descendants): the newly ticked kinds are stored from the object's current
// data first; only when every store succeeded are the unticked kinds deleted
// and the state renamed.
StateChangeResult change_state(Object* object, bool group, const std::string& old_name,
                               uint16_t old_mask, const std::string& new_name, uint16_t new_mask);
const char* state_change_message(StateChangeResult result);
