// Storing an object's data into a state. A store works in two passes: first
// every block it will write is allocated and linked, marked as added (a new
// state is marked new), leaving the blocks already there untouched; only when
// all allocations succeeded are the new blocks filled and the old ones they
// replace freed. A failure therefore rolls the state back to exactly what it
// was, and a whole tree can be planned before any object of it is changed.
#include "core/model/state_store.h"
#include "core/kernel/memory.h"
#include "core/model/state_internal.h"
#include "core/model/state_maps.h"

#include <cstring>
#include <initializer_list>

namespace {

StateBlock* block_of(Node* node)
{
    return reinterpret_cast<StateBlock*>(node);
}

bool is_added(const StateBlock* block)
{
    return block->extra & BLOCK_ADDED;
}

// The first block of that kind with or without the added mark.
StateBlock* find_block(const State* state, uint16_t kind, bool added)
{
    for (Node* n = state->blocks.head; n->next; n = n->next) {
        if (block_of(n)->kind == kind && is_added(block_of(n)) == added)
            return block_of(n);
    }
    return nullptr;
}

bool holds_group(const State* state, uint16_t group)
{
    if (state->flags & group)
        return true;
    for (Node* n = state->blocks.head; n->next; n = n->next) {
        if (state_kind_group(block_of(n)->kind) & group)
            return true;
    }
    return false;
}

StateBlock* frame_block(const Object* object, const char* name)
{
    const State* state = find_state(object, name);
    return state ? find_state_block(state, KIND_FRAME) : nullptr;
}

AxisFrame block_frame(const StateBlock* block)
{
    AxisFrame frame;
    std::memcpy(&frame, state_block_data(block), sizeof frame);
    return frame;
}

void set_block_frame(StateBlock* block, const AxisFrame* frame)
{
    std::memcpy(state_block_data(block), frame, sizeof *frame);
}

// The groups a store writes into the state.
uint16_t groups_to_store(const State* state, uint16_t mask)
{
    uint16_t groups = mask & STATE_ALL;
    if (mask & STATE_NEW)
        return groups;
    uint16_t held = 0;
    for (uint16_t g = STATE_GROUPING; g <= STATE_MAPS; g <<= 1) {
        if ((groups & g) && holds_group(state, g))
            held |= g;
    }
    return held;
}

bool add_block(State* state, uint16_t kind, uint32_t size, uint16_t mask)
{
    StateBlock* block = new_state_block(kind, size, BLOCK_ADDED | (mask & STATE_ALL));
    if (!block)
        return false;
    // Map blocks have the highest kinds: the new pairs go after everything,
    // in the order of the maps list, and the old ones go at the commit.
    if (state_kind_group(kind) == STATE_MAPS)
        list_add_tail(&state->blocks, &block->node);
    else
        insert_state_block(state, block);
    return true;
}

// First pass: allocates and links (marked) every block the store will write.
bool plan_blocks(const Object* object, const Object* source, State* state, uint16_t groups,
                 uint16_t mask)
{
    bool plain = object_shape(source) == SHAPE_PLAIN;
    if (groups & STATE_GROUPING) {
        // A top-level object keeps a Grouping block it already has.
        bool keep = !object->parent && find_block(state, KIND_FRAME, false);
        if (!keep && !add_block(state, KIND_FRAME, FRAME_BLOCK_SIZE, mask))
            return false;
    }
    if (groups & STATE_SHAPE) {
        if (!add_block(state, KIND_SIZE, SIZE_BLOCK_SIZE, mask))
            return false;
        if (plain && source->point_count > 0 && source->points &&
            !add_block(state, KIND_POINTS, 12u * source->point_count, mask))
            return false;
        if (source->knot_count > 0 && source->knots &&
            !add_block(state, KIND_KNOTS, sizeof(Knot) * source->knot_count, mask))
            return false;
    }
    if ((groups & STATE_FACE_COLORS) && plain && source->face_count > 0 && source->face_colors &&
        source->face_filters && source->face_reflects) {
        for (uint16_t kind : {KIND_FACE_COLORS, KIND_FACE_FILTERS, KIND_FACE_REFLECTS}) {
            if (!add_block(state, kind, 3u * source->face_count, mask))
                return false;
        }
    }
    if ((groups & STATE_PROPS) && !add_block(state, KIND_PROPS, PROPS_BLOCK_SIZE, mask))
        return false;
    if (groups & STATE_MAPS) {
        for (Node* n = source->maps.head; n->next; n = n->next) {
            auto* entry = reinterpret_cast<const MapEntry*>(n);
            if (!add_block(state, KIND_MAP_NAME, static_cast<uint32_t>(str_size(entry->name)),
                           mask) ||
                !add_block(state, entry->kind ? KIND_BRUSH : KIND_TEXTURE, map_block_size(entry),
                           mask))
                return false;
        }
    }
    return true;
}

// The source's frame relative to its parent, as a Grouping block holds it.
AxisFrame grouping_frame(const Object* object, const Object* source, const char* name,
                         bool child_mode)
{
    const Object* ancestor = object->parent;
    const Object* source_ancestor = source->parent;
    if (child_mode) {
        // Picked ancestors that hold the block are stored in the same pass:
        // go relative to the first one that is not picked or lacks it.
        while (ancestor && (ancestor->flags & OBJ_PICKED) && frame_block(ancestor, name)) {
            ancestor = ancestor->parent;
            source_ancestor = source_ancestor ? source_ancestor->parent : nullptr;
        }
    }
    AxisFrame relative = source->frame;
    if (source_ancestor)
        frame_to_local(&relative, &source_ancestor->frame, &source->frame);
    if (ancestor) {
        if (const StateBlock* base = frame_block(ancestor, name)) {
            AxisFrame base_frame = block_frame(base);
            frame_to_world(&relative, &relative, &base_frame);
        }
    }
    return relative;
}

// After a Grouping block changed from old to new, the Grouping blocks of the
// descendants in that state move with it.
void rebase_descendants(Object* object, const char* name, const AxisFrame* old_frame,
                        const AxisFrame* new_frame)
{
    for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object)) {
        StateBlock* block = frame_block(o, name);
        if (!block)
            continue;
        AxisFrame frame = block_frame(block);
        frame_to_local(&frame, old_frame, &frame);
        frame_to_world(&frame, &frame, new_frame);
        set_block_frame(block, &frame);
    }
}

void fill_block(StateBlock* block, const Object* object, const Object* source, const char* name,
                bool child_mode, const MapEntry** next_map)
{
    uint8_t* data = state_block_data(block);
    switch (block->kind) {
    case KIND_FRAME: {
        AxisFrame frame =
            object->parent ? grouping_frame(object, source, name, child_mode) : identity_frame();
        set_block_frame(block, &frame);
        break;
    }
    case KIND_POINTS:
        for (int i = 0; i < source->point_count; i++) {
            Vector local;
            world_to_local(&local, &source->frame, &source->points[i]);
            std::memcpy(data + std::size_t{12} * i, &local, 12);
        }
        break;
    case KIND_KNOTS:
        for (int i = 0; i < source->knot_count; i++) {
            Knot knot = source->knots[i];
            frame_to_local(&knot.frame, &source->frame, &knot.frame);
            std::memcpy(data + sizeof(Knot) * i, &knot, sizeof knot);
        }
        break;
    case KIND_SIZE:
        std::memcpy(data, &source->size, 12);
        break;
    case KIND_FACE_COLORS:
        std::memcpy(data, source->face_colors, block->size);
        break;
    case KIND_FACE_FILTERS:
        std::memcpy(data, source->face_filters, block->size);
        break;
    case KIND_FACE_REFLECTS:
        std::memcpy(data, source->face_reflects, block->size);
        break;
    case KIND_PROPS: {
        StateProps props{};
        std::memcpy(props.properties, source->properties, 8);
        props.lamp = source->lamp;
        props.intensity = source->intensity;
        props.fog_length = source->fog_length;
        std::memcpy(props.color, source->color, 4);
        std::memcpy(props.reflect, source->reflect, 4);
        std::memcpy(props.filter, source->filter, 4);
        std::memcpy(props.specular, source->specular, 4);
        std::memcpy(data, &props, sizeof props);
        break;
    }
    case KIND_MAP_NAME:
        if ((*next_map)->name)
            std::memcpy(data, (*next_map)->name, std::strlen((*next_map)->name));
        break;
    case KIND_BRUSH:
    case KIND_TEXTURE:
        map_to_block(*next_map, block);
        *next_map = reinterpret_cast<const MapEntry*>((*next_map)->node.next);
        break;
    default:
        break;
    }
}

// Second pass: fills the added blocks, frees the blocks they replace and
// clears the marks. Allocates nothing.
void commit_store(Object* object, const Object* source, State* state, const char* name,
                  uint16_t groups, bool child_mode)
{
    StateBlock* old_frame_block = find_block(state, KIND_FRAME, false);
    StateBlock* new_frame_block = find_block(state, KIND_FRAME, true);
    bool rebase = !child_mode && old_frame_block && new_frame_block;
    AxisFrame old_frame = rebase ? block_frame(old_frame_block) : AxisFrame{};

    const MapEntry* next_map = reinterpret_cast<const MapEntry*>(source->maps.head);
    for (Node* n = state->blocks.head; n->next; n = n->next) {
        if (is_added(block_of(n)))
            fill_block(block_of(n), object, source, name, child_mode, &next_map);
    }
    Node* n = state->blocks.head;
    while (n->next) {
        Node* next = n->next;
        StateBlock* block = block_of(n);
        uint16_t group = state_kind_group(block->kind);
        bool replaced = group & groups;
        if (block->kind == KIND_OLD_BRUSH || block->kind == KIND_OLD_TEXTURE)
            replaced = groups & STATE_MAPS;
        if (block->kind == KIND_FRAME && !new_frame_block)
            replaced = false; // a top-level object keeps its block
        if (!is_added(block) && replaced) {
            list_remove(n);
            free_state_block(block);
        }
        n = next;
    }
    state->flags |= groups;
    commit_state_marks(state);
    if (rebase) {
        AxisFrame new_frame = block_frame(new_frame_block);
        rebase_descendants(object, name, &old_frame, &new_frame);
    }
}

// First pass for one object: finds or makes the state and plans its blocks.
// Null (with the state rolled back) on failure; also null without a state
// when none exists and the mask does not create one.
State* plan_store(Object* object, const Object* source, const char* name, uint16_t mask,
                  uint16_t* groups)
{
    State* state = find_state(object, name);
    if (!state) {
        if (!(mask & STATE_NEW))
            return nullptr;
        state = new_state(name, mask | STATE_NEW);
        if (!state)
            return nullptr;
        list_add_tail(&object->states, &state->node);
    }
    *groups = groups_to_store(state, mask);
    if (!plan_blocks(object, source, state, *groups, mask)) {
        rollback_state(object, state);
        return nullptr;
    }
    return state;
}

} // namespace

void commit_state_marks(State* state)
{
    state->flags &= ~STATE_NEW;
    for (Node* n = state->blocks.head; n->next; n = n->next)
        block_of(n)->extra &= ~BLOCK_ADDED;
}

int state_store(Object* object, const Object* source, const char* name, uint16_t mask,
                bool child_mode)
{
    uint16_t groups = 0;
    State* state = plan_store(object, source, name, mask, &groups);
    if (!state)
        return 0;
    commit_store(object, source, state, name, groups, child_mode);
    return 1;
}

int state_store_tree(Object* object, const Object* source, const char* name, uint16_t mask)
{
    // Plan the whole tree, then commit it in pre-order so that every object
    // is stored against its ancestors' new Grouping blocks.
    bool ok = true;
    const Object* s = source;
    for (Object* o = object; o && s && ok;
         o = next_in_subtree(o, object), s = next_in_subtree(s, source)) {
        uint16_t groups = 0;
        bool exists = find_state(o, name) != nullptr;
        if (!plan_store(o, s, name, mask, &groups))
            ok = o != object && !exists && !(mask & STATE_NEW); // a descendant without the state
    }
    s = source;
    for (Object* o = object; o && s;
         o = next_in_subtree(o, object), s = next_in_subtree(s, source)) {
        State* state = find_state(o, name);
        if (!state)
            continue;
        if (!ok) {
            rollback_state(o, state);
            continue;
        }
        commit_store(o, s, state, name, groups_to_store(state, mask), true);
    }
    return ok ? 1 : 0;
}
