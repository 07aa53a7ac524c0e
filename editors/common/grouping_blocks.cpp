/*
 * Reads and rewrites the Grouping blocks of an object's states as axis frames, and re-expresses
 * them when an object changes place in a hierarchy. grouping_block finds a state's frame block
 * only when the state has the grouping flag and the block is long enough. grouping_frame and
 * set_grouping_frame copy that block's frame in and out by bytes. Each rebase routine walks the
 * object's states and converts every block it finds with frame_to_local and frame_to_world.
 * rebase_blocks_to_parent, and reset_blocks with keep_descendants, then hand the block's old and
 * new frames to rebase_descendant_blocks so that the subtree's blocks follow.
 */
#include "editors/common/grouping_blocks.h"

#include <cstring>

StateBlock* grouping_block(const Object* object, const char* name)
{
    State* state = find_state(object, name);
    if (!state || !(state->flags & STATE_GROUPING))
        return nullptr;
    StateBlock* block = find_state_block(state, KIND_FRAME);
    // A block shorter than FRAME_BLOCK_SIZE counts as absent, so callers only ever copy from
    // blocks of at least that length.
    return block && block->size >= FRAME_BLOCK_SIZE ? block : nullptr;
}

AxisFrame grouping_frame(const StateBlock* block)
{
    AxisFrame frame;
    // Copying by bytes puts no alignment demand on the block's data.
    std::memcpy(&frame, state_block_data(block), sizeof frame);
    return frame;
}

void set_grouping_frame(StateBlock* block, const AxisFrame& frame)
{
    std::memcpy(state_block_data(block), &frame, sizeof frame);
}

AxisFrame frame_in_parent(const Object* object)
{
    AxisFrame frame = object->frame;
    if (object->parent)
        frame_to_local(&frame, &object->parent->frame, &object->frame);
    return frame;
}

void rebase_descendant_blocks(Object* object, const char* name, const AxisFrame& old_frame,
                              const AxisFrame& new_frame)
{
    // The walk starts from the first node after object itself, so only its descendants are
    // converted.
    for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object)) {
        StateBlock* block = grouping_block(o, name);
        if (!block)
            continue;
        AxisFrame frame = grouping_frame(block);
        // The block's frame is first taken out into old_frame's space and then placed in
        // new_frame, working in place on one copy.
        frame_to_local(&frame, &old_frame, &frame);
        frame_to_world(&frame, &frame, &new_frame);
        set_grouping_frame(block, frame);
    }
}

namespace {

State* state_at(Node* n)
{
    return reinterpret_cast<State*>(n);
}

} // namespace

void lift_blocks_over_parent(Object* child, const Object* parent)
{
    const AxisFrame present = frame_in_parent(parent);
    // The state list ends at a node with no next; that node is not a state and is never cast.
    for (Node* n = child->states.head; n && n->next; n = n->next) {
        State* state = state_at(n);
        StateBlock* block = grouping_block(child, state->name);
        if (!block)
            continue;
        const StateBlock* pb = grouping_block(parent, state->name);
        // When the parent has no block for this state, its present frame in its own parent stands
        // in for one.
        const AxisFrame base = pb ? grouping_frame(pb) : present;
        AxisFrame frame = grouping_frame(block);
        frame_to_world(&frame, &frame, &base);
        set_grouping_frame(block, frame);
    }
}

void rebase_blocks_to_parent(Object* object, const Object* parent)
{
    AxisFrame r;
    // r comes from the present frames, so it is computed once and used for every state.
    frame_to_local(&r, &parent->frame, &object->frame);
    for (Node* n = object->states.head; n && n->next; n = n->next) {
        State* state = state_at(n);
        StateBlock* block = grouping_block(object, state->name);
        if (!block)
            continue;
        // The old value is kept because the descendants are re-expressed from it after the block
        // has been overwritten.
        const AxisFrame old_frame = grouping_frame(block);
        AxisFrame frame = r;
        if (const StateBlock* g = grouping_block(parent, state->name)) {
            const AxisFrame gf = grouping_frame(g);
            frame_to_world(&frame, &r, &gf);
        }
        set_grouping_frame(block, frame);
        rebase_descendant_blocks(object, state->name, old_frame, frame);
    }
}

void reset_blocks(Object* object, bool keep_descendants)
{
    AxisFrame identity{};
    identity.axes.X.x = identity.axes.Y.y = identity.axes.Z.z = 1.0f;
    for (Node* n = object->states.head; n && n->next; n = n->next) {
        State* state = state_at(n);
        StateBlock* block = grouping_block(object, state->name);
        if (!block)
            continue;
        // This runs before the overwrite below, because grouping_frame(block) must still read the
        // old frame.
        if (keep_descendants)
            rebase_descendant_blocks(object, state->name, grouping_frame(block), identity);
        set_grouping_frame(block, identity);
    }
}
