// Copying a state under a new name, on one object or over a group.
#include "core/model/state_copy.h"
#include "core/model/state_internal.h"

namespace {

StateBlock* block_of(Node* node)
{
    return reinterpret_cast<StateBlock*>(node);
}

bool copy_group(State* to, const State* from, uint16_t group)
{
    switch (group) {
    case STATE_GROUPING:
        return state_copy_block(to, from, KIND_FRAME);
    case STATE_SHAPE:
        return state_copy_block(to, from, KIND_POINTS) && state_copy_block(to, from, KIND_KNOTS) &&
               state_copy_block(to, from, KIND_SIZE);
    case STATE_FACE_COLORS:
        return state_copy_block(to, from, KIND_FACE_COLORS) &&
               state_copy_block(to, from, KIND_FACE_FILTERS) &&
               state_copy_block(to, from, KIND_FACE_REFLECTS);
    case STATE_PROPS:
        return state_copy_block(to, from, KIND_PROPS);
    case STATE_MAPS:
        // The whole run of names and parameters, in order.
        for (Node* n = from->blocks.head; n->next; n = n->next) {
            if (state_kind_group(block_of(n)->kind) != STATE_MAPS)
                continue;
            StateBlock* copy = copy_state_block(block_of(n));
            if (!copy)
                return false;
            copy->extra |= BLOCK_ADDED;
            list_add_tail(&to->blocks, &copy->node);
        }
        return true;
    default:
        return true;
    }
}

// Makes the new state (marked new, appended) with the mask's groups of from.
// Null when memory runs out; nothing is then left.
State* copy_named(Object* object, const State* from, const char* to, uint16_t mask)
{
    State* state = new_state(to, mask | STATE_NEW);
    if (!state)
        return nullptr;
    list_add_tail(&object->states, &state->node);
    for (uint16_t group = STATE_GROUPING; group <= STATE_MAPS; group <<= 1) {
        if ((mask & group) && !copy_group(state, from, group)) {
            rollback_state(object, state);
            return nullptr;
        }
    }
    return state;
}

} // namespace

int state_copy_block(State* to_state, const State* from_state, uint16_t kind)
{
    const StateBlock* block = find_state_block(from_state, kind);
    if (!block)
        return 1;
    StateBlock* copy = copy_state_block(block);
    if (!copy)
        return 0;
    copy->extra |= BLOCK_ADDED;
    insert_state_block(to_state, copy);
    return 1;
}

int state_copy(Object* object, const char* from, const char* to, uint16_t mask)
{
    const State* source = find_state(object, from);
    if (!source)
        return 0;
    State* state = copy_named(object, source, to, mask);
    if (!state)
        return 0;
    commit_state_marks(state);
    return 1;
}

int state_copy_tree(Object* object, const char* from, const char* to, uint16_t mask)
{
    // The new states keep their marks until every copy is made, so that a
    // failure can take all of them back.
    bool ok = true;
    bool found = false;
    for (Object* o = object; o && ok; o = next_in_subtree(o, object)) {
        const State* source = find_state(o, from);
        if (!source)
            continue;
        found = true;
        ok = copy_named(o, source, to, mask) != nullptr;
    }
    for (Object* o = object; o; o = next_in_subtree(o, object)) {
        Node* n = o->states.head;
        while (n->next) {
            Node* next = n->next;
            auto* state = reinterpret_cast<State*>(n);
            if (state->flags & STATE_NEW) {
                if (ok)
                    commit_state_marks(state);
                else
                    rollback_state(o, state);
            }
            n = next;
        }
    }
    return ok && found ? 1 : 0;
}
