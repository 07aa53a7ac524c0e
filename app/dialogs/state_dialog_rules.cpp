/*
 * Implements the window-free rules behind the state dialogs. The five Data Types boxes map to
 * state mask bits, new names are checked in a fixed order, and a deletion model moves names from
 * listed to marked. change_state stores added kinds, deletes removed kinds and renames, for one
 * object or its whole subtree. The dialogs call these with an Object and the names and masks read
 * from their controls. Only delete_states and change_state modify the object.
 */
#include "app/dialogs/state_dialog_rules.h"

#include "core/model/object.h"
#include "core/model/state.h"
#include "core/model/state_store.h"

const StateKindBox STATE_KIND_BOXES[5] = {
    {"&Shape", STATE_SHAPE},
    {"&Grouping", STATE_GROUPING},
    {"Face &Colors", STATE_FACE_COLORS},
    {"Object &Props.", STATE_PROPS},
    {"&Textures/Brushes", STATE_MAPS},
};

std::vector<State*> state_list(const Object* object)
{
    std::vector<State*> states;
    // Stops at the node with no successor, which is not listed. Every other node is cast to State,
    // so a State must begin with its Node.
    for (Node* node = object->states.head; node->next; node = node->next)
        states.push_back(reinterpret_cast<State*>(node));
    return states;
}

uint16_t state_kinds(const Object* object, const State* state, bool group)
{
    // A null state gives 0; only the STATE_ALL bits of the name mask are kept.
    return state ? uint16_t(state_name_mask(object, state, group) & STATE_ALL) : 0;
}

uint16_t mask_of_boxes(const bool ticked[5])
{
    uint16_t mask = 0;
    // Bits follow the order of STATE_KIND_BOXES, so boxes 0 and 2 ticked give STATE_SHAPE |
    // STATE_FACE_COLORS.
    for (int i = 0; i < 5; i++) {
        if (ticked[i])
            mask |= STATE_KIND_BOXES[i].mask;
    }
    return mask;
}

void boxes_of_mask(uint16_t mask, bool ticked[5])
{
    // A box is ticked when its bit is set; bits outside the five boxes are ignored.
    for (int i = 0; i < 5; i++)
        ticked[i] = mask & STATE_KIND_BOXES[i].mask;
}

NewStateCheck check_new_state(const Object* object, const std::string& name, uint16_t mask)
{
    if (name.empty())
        return NEW_STATE_EMPTY;
    // The duplicate test looks only at this object's own states, not at its descendants.
    if (find_state(object, name.c_str()))
        return NEW_STATE_EXISTS;
    if ((mask & STATE_ALL) == 0)
        return NEW_STATE_NO_DATA;
    return NEW_STATE_OK;
}

const char* new_state_message(NewStateCheck check)
{
    switch (check) {
    case NEW_STATE_EMPTY:
        return "Please enter a state name";
    case NEW_STATE_EXISTS:
        return "That name is already used";
    case NEW_STATE_NO_DATA:
        return "The new state would have no data.  Create it anyway ?";
    // NEW_STATE_OK, like any other value, gets an empty string.
    default:
        return "";
    }
}

DeleteStatesModel::DeleteStatesModel(const Object* object)
{
    for (const State* state : state_list(object))
        listed.push_back(state->name);
    // Selects the first name, or -1 when the object has no states.
    selection = listed.empty() ? -1 : 0;
}

bool DeleteStatesModel::delete_selected()
{
    // A selection of -1 or past the end changes nothing.
    if (selection < 0 || selection >= int(listed.size()))
        return false;
    marked.push_back(listed[std::size_t(selection)]);
    listed.erase(listed.begin() + selection);
    // After the last entry is removed, the selection moves to the new last one; removing the only
    // name leaves -1. With listed A, B, C and selection 2, C is marked and selection becomes 1.
    if (selection >= int(listed.size()))
        selection = int(listed.size()) - 1;
    return true;
}

void delete_states(Object* object, bool group, const std::vector<std::string>& marked)
{
    for (const std::string& name : marked) {
        if (group)
            state_delete_data_tree(object, name.c_str(), STATE_NEW);
        else
            state_delete_data(object, name.c_str(), STATE_NEW);
    }
}

bool state_change_enabled(const std::string& old_name, uint16_t old_mask,
                          const std::string& new_name, uint16_t new_mask)
{
    // Only STATE_ALL bits are compared, so other flags in either mask never enable the button.
    return old_name != new_name || (old_mask & STATE_ALL) != (new_mask & STATE_ALL);
}

namespace {

// Whether any object of the tree (or the object alone) has a state named so.
bool name_in_use(const Object* object, bool group, const char* name)
{
    if (find_state(object, name))
        return true;
    if (!group)
        return false;
    // Walks the descendants, with object as the bound; the walk ends when next_in_subtree returns
    // null.
    for (const Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object)) {
        if (find_state(o, name))
            return true;
    }
    return false;
}

void rename_state(Object* object, const char* from, const char* to)
{
    // A missing state is skipped, so descendants without this name are left alone.
    if (State* state = find_state(object, from))
        set_name_field(state->name, to);
}

} // namespace

StateChangeResult change_state(Object* object, bool group, const std::string& old_name,
                               uint16_t old_mask, const std::string& new_name, uint16_t new_mask)
{
    // Truncating first means the clash test and the rename both use the name that will be stored;
    // a 20-character name is compared by its first 17.
    const std::string name = new_name.substr(0, STATE_NAME_LIMIT);
    // Keeping the same name skips the clash test, so a state never clashes with itself.
    if (name != old_name && name_in_use(object, group, name.c_str()))
        return STATE_NAME_IN_USE;
    // Only bits that differ count: old SHAPE|PROPS and new SHAPE|GROUPING give added GROUPING and
    // removed PROPS.
    const uint16_t added = new_mask & ~old_mask & STATE_ALL;
    const uint16_t removed = old_mask & ~new_mask & STATE_ALL;
    // Store first: a store that fails leaves the state as it was, and then
    // nothing is deleted, so the user loses no data.
    if (added) {
        const uint16_t mask = added | STATE_NEW;
        // A group stores across the tree, a single object only into itself; a result of 0 is
        // treated as a failure.
        const int stored = group ? state_store_tree(object, object, old_name.c_str(), mask)
                                 : state_store(object, object, old_name.c_str(), mask, false);
        if (!stored)
            return STATE_STORE_FAILED;
    }
    if (removed) {
        if (group)
            state_delete_data_tree(object, old_name.c_str(), removed);
        else
            state_delete_data(object, old_name.c_str(), removed);
    }
    // The data steps look states up by old_name, so the rename has to come after them.
    if (name != old_name) {
        rename_state(object, old_name.c_str(), name.c_str());
        if (group) {
            for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object))
                rename_state(o, old_name.c_str(), name.c_str());
        }
    }
    return STATE_CHANGED;
}

const char* state_change_message(StateChangeResult result)
{
    switch (result) {
    case STATE_NAME_IN_USE:
        return "The new name is already in use";
    case STATE_STORE_FAILED:
        // A failed store is reported as lack of memory.
        return "Not enough memory";
    default:
        return "";
    }
}
