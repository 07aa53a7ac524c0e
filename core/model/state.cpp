// State records and blocks: making, finding, ordering, sizing, naming and
// deleting them, and undoing what a running operation added.
#include "core/model/state.h"

#include "core/kernel/memory.h"
#include "core/model/state_internal.h"

#include <cstdio>
#include <cstring>

namespace {

// The three kinds that make up a state's map entries: a name block followed by its brush or
// texture parameter block.
bool is_map_kind(uint16_t kind)
{
    return kind == KIND_MAP_NAME || kind == KIND_BRUSH || kind == KIND_TEXTURE;
}

StateBlock* block_of(Node* node)
{
    // This works because node is the first member of StateBlock, so a list node's address is its
    // block's address.
    return reinterpret_cast<StateBlock*>(node);
}

// Links node into list directly before the node before (the back sentinel
// for the end).
void insert_before(List* list, Node* node, Node* before)
{
    // When before is the first node, after is the front sentinel, whose prev is null; in that case
    // null is passed to list_insert instead of the sentinel.
    Node* after = before->prev;
    list_insert(list, node, after->prev ? after : nullptr);
}

bool state_named_in(const Object* object, const char* name)
{
    return find_state(object, name) != nullptr;
}

bool state_name_taken(const char* name, const Object* object, bool children)
{
    // Checks the object itself first, then, with children, each descendant in pre-order;
    // next_in_subtree with object as the root stops at the end of its subtree.
    if (state_named_in(object, name))
        return true;
    if (children) {
        for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object)) {
            if (state_named_in(o, name))
                return true;
        }
    }
    return false;
}

} // namespace

// --- Records -----------------------------------------------------------------------

State* new_state(const char* name, uint16_t flags)
{
    // MEMF_CLEAR zeroes the record, so every field not set below starts at zero.
    auto* state = static_cast<State*>(mem_alloc(sizeof(State), MEMF_CLEAR));
    if (!state)
        return nullptr;
    list_new(&state->blocks);
    set_name_field(state->name, name);
    state->flags = flags;
    return state;
}

StateBlock* new_state_block(uint16_t kind, uint32_t size, uint16_t extra)
{
    // Header and data are one allocation, and the data starts right after the header (see
    // state_block_data). free_state_block passes the same total back to mem_free, so size must not
    // change after this.
    auto* block =
        static_cast<StateBlock*>(mem_alloc(sizeof(StateBlock) + std::size_t{size}, MEMF_CLEAR));
    if (!block)
        return nullptr;
    block->size = size;
    block->kind = kind;
    block->extra = extra;
    return block;
}

void free_state_block(StateBlock* block)
{
    if (block)
        mem_free(block, sizeof(StateBlock) + std::size_t{block->size});
}

void free_state(State* state)
{
    if (!state)
        return;
    // Blocks are unlinked from the tail and freed one by one, and the state record is freed after
    // them.
    while (Node* node = list_rem_tail(&state->blocks))
        free_state_block(block_of(node));
    mem_free(state, sizeof(State));
}

void free_states(Object* object)
{
    while (Node* node = list_rem_tail(&object->states))
        free_state(reinterpret_cast<State*>(node));
}

uint8_t* state_block_data(StateBlock* block)
{
    return reinterpret_cast<uint8_t*>(block + 1);
}

const uint8_t* state_block_data(const StateBlock* block)
{
    return reinterpret_cast<const uint8_t*>(block + 1);
}

uint32_t state_block_size_of(const StateBlock* block)
{
    return block->size;
}

uint16_t state_block_kind(const StateBlock* block)
{
    return block->kind;
}

StateBlock* copy_state_block(const StateBlock* block)
{
    StateBlock* copy = new_state_block(block->kind, block->size, block->extra);
    // extra is copied too, so a BLOCK_ADDED mark carries over to the copy. mem_copy takes the
    // source first and the destination second.
    if (copy && block->size > 0)
        mem_copy(state_block_data(block), state_block_data(copy), block->size);
    return copy;
}

StateBlock* find_state_block(const State* state, uint16_t kind)
{
    // The walk stops at the back sentinel, whose next is null; an empty list gives null at once.
    for (Node* n = state->blocks.head; n->next; n = n->next) {
        if (kind == KIND_ANY || block_of(n)->kind == kind)
            return block_of(n);
    }
    return nullptr;
}

void insert_state_block(State* state, StateBlock* block)
{
    List* list = &state->blocks;
    Node* before = &list->back;
    StateBlock* first_name = find_state_block(state, KIND_MAP_NAME);
    // Once a name block exists, a map block goes right after the run of alternating name and
    // parameter blocks that starts at the first name. Example: with blocks 101, 109, 112, a new
    // 109 passes 109 and 112, reaches the sentinel and is appended. A following 113 then passes
    // 109, 112 and 109, stops at the sentinel, and lands after its name.
    if (is_map_kind(block->kind) && first_name) {
        // Step over the name/parameter pairs; the block goes where the run of
        // pairs breaks.
        bool expect_name = true;
        Node* n = &first_name->node;
        for (; n->next; n = n->next) {
            uint16_t kind = block_of(n)->kind;
            bool fits = expect_name ? kind == KIND_MAP_NAME
                                    : (kind == KIND_BRUSH || kind == KIND_TEXTURE);
            if (!fits)
                break;
            expect_name = !expect_name;
        }
        before = n;
    } else {
        // All other blocks, and map blocks while no name block exists, go before the first block
        // of an equal or higher kind. A new block therefore precedes an older one of the same
        // kind; with no such block it goes at the end.
        for (Node* n = list->head; n->next; n = n->next) {
            if (block_of(n)->kind >= block->kind) {
                before = n;
                break;
            }
        }
    }
    insert_before(list, &block->node, before);
}

State* find_state(const Object* object, const char* name)
{
    if (!name)
        return nullptr;
    for (Node* n = object->states.head; n->next; n = n->next) {
        auto* state = reinterpret_cast<State*>(n);
        // A name that fills all NAME_SIZE bytes never matches, because the test also demands a
        // terminator within the field.
        if (std::strncmp(state->name, name, NAME_SIZE) == 0 && strnlen(name, NAME_SIZE) < NAME_SIZE)
            return state;
    }
    return nullptr;
}

int32_t expected_block_size(const Object* object, uint16_t kind, uint32_t stored_size)
{
    switch (kind) {
    case KIND_FRAME:
        return FRAME_BLOCK_SIZE;
    case KIND_POINTS:
        // Sizes follow the object's current counts, so a count of 0 gives 0 for that kind.
        return 12 * object->point_count;
    case KIND_KNOTS:
        return static_cast<int32_t>(sizeof(Knot)) * object->knot_count;
    case KIND_SIZE:
        return SIZE_BLOCK_SIZE;
    case KIND_FACE_COLORS:
    case KIND_FACE_FILTERS:
    case KIND_FACE_REFLECTS:
        return 3 * object->face_count;
    case KIND_PROPS:
        return PROPS_BLOCK_SIZE;
    case KIND_MAP_NAME:
        // A name block has no fixed size, so whatever size was stored is accepted.
        return static_cast<int32_t>(stored_size);
    case KIND_OLD_BRUSH:
        return OLD_BRUSH_BLOCK_SIZE;
    case KIND_OLD_TEXTURE:
        return OLD_TEXTURE_BLOCK_SIZE;
    case KIND_BRUSH:
        return BRUSH_BLOCK_SIZE;
    case KIND_TEXTURE:
        return TEXTURE_BLOCK_SIZE;
    default:
        return -1;
    }
}

int32_t state_block_size(Object* object, uint16_t kind, uint16_t extra, uint32_t stored_size)
{
    (void)extra;
    // A count still zero is taken from the block, within the limit of counts.
    auto take = [stored_size](uint16_t* count, uint32_t entry) {
        // Example: 100 stored bytes of points with point_count 0 give 8 points by integer
        // division, and the expected size of 96 then differs from the 100 stored. A quotient above
        // MAX_ELEMENTS leaves the count at 0.
        if (*count == 0 && stored_size / entry <= static_cast<uint32_t>(MAX_ELEMENTS))
            *count = static_cast<uint16_t>(stored_size / entry);
    };
    switch (kind) {
    case KIND_POINTS:
        take(&object->point_count, 12);
        break;
    case KIND_KNOTS:
        take(&object->knot_count, sizeof(Knot));
        break;
    case KIND_FACE_COLORS:
    case KIND_FACE_FILTERS:
    case KIND_FACE_REFLECTS:
        take(&object->face_count, 3);
        break;
    default:
        break;
    }
    return expected_block_size(object, kind, stored_size);
}

uint16_t state_kind_group(uint16_t kind)
{
    switch (kind) {
    case KIND_FRAME:
        return STATE_GROUPING;
    case KIND_POINTS:
    case KIND_KNOTS:
    case KIND_SIZE:
        return STATE_SHAPE;
    case KIND_FACE_COLORS:
    case KIND_FACE_FILTERS:
    case KIND_FACE_REFLECTS:
        return STATE_FACE_COLORS;
    case KIND_PROPS:
        return STATE_PROPS;
    case KIND_MAP_NAME:
    case KIND_BRUSH:
    case KIND_TEXTURE:
        return STATE_MAPS;
    default:
        return 0;
    }
}

void state_fix_mask(State* state)
{
    // This only applies when neither the props bit nor the maps bit is set, so a state that
    // already records maps is left as it is.
    if (!(state->flags & (STATE_PROPS | STATE_MAPS)) && find_state_block(state, KIND_PROPS))
        state->flags |= STATE_PROPS;
}

int state_has_shape(const Object* object, const char* name)
{
    const State* state = find_state(object, name);
    // This parses as (state && shape bit) ? 1 : 0, so a missing state gives 0.
    return state && (state->flags & STATE_SHAPE) ? 1 : 0;
}

uint16_t state_name_mask(const Object* object, const State* state, bool children)
{
    uint16_t mask = 0;
    // Without children the loop visits only the object; masking with STATE_ALL keeps STATE_NEW out
    // of the result.
    for (const Object* o = object; o; o = children ? next_in_subtree(o, object) : nullptr) {
        if (const State* s = find_state(o, state->name))
            mask |= s->flags & STATE_ALL;
    }
    return mask;
}

int same_shape(const Object* a, const Object* b)
{
    return a->type == b->type && a->point_count == b->point_count &&
                   a->edge_count == b->edge_count && a->face_count == b->face_count &&
                   a->knot_count == b->knot_count
               ? 1
               : 0;
}

int same_shape_tree(const Object* a, const Object* b, bool children)
{
    if (!same_shape(a, b))
        return 0;
    if (!children)
        return 1;
    // Both subtrees are walked in pre-order in step, and each pair of descendants must match. The
    // walks must also end together, so a subtree with one extra descendant gives 0.
    const Object* da = next_in_subtree(a, a);
    const Object* db = next_in_subtree(b, b);
    for (; da && db; da = next_in_subtree(da, a), db = next_in_subtree(db, b)) {
        if (!same_shape(da, db))
            return 0;
    }
    return !da && !db ? 1 : 0;
}

void make_state_name_unique(char* name, const Object* object, bool children)
{
    // A name that is already free is left unchanged.
    if (!state_name_taken(name, object, children))
        return;
    char base[NAME_SIZE];
    set_name_field(base, name);
    int end = static_cast<int>(strnlen(base, NAME_MAX_LENGTH));
    int digits = end;
    // Trailing digits are stripped, and counting continues from their value. Example: "Pose9"
    // gives the base "Pose" and tries "Pose10" next; "Walk" tries "Walk1"; an all-digit "123"
    // gives an empty base and tries "124".
    while (digits > 0 && base[digits - 1] >= '0' && base[digits - 1] <= '9')
        digits--;
    long number = 0;
    // At most nine digits are read, so the number fits a long; with no digits, counting starts
    // from 0.
    if (digits < end)
        std::sscanf(base + digits, "%9ld", &number);
    base[digits] = '\0';
    // The search stops at 999999999 even if that name is still taken.
    do {
        char text[32];
        int suffix = std::snprintf(text, sizeof text, "%ld", ++number);
        // The base is cut from its end so that base plus number fit in NAME_MAX_LENGTH. joined is
        // large enough for the kept base plus the whole suffix and its terminator.
        int keep = NAME_MAX_LENGTH - suffix;
        if (keep > digits)
            keep = digits;
        if (keep < 0)
            keep = 0;
        char joined[NAME_SIZE + 32];
        std::memcpy(joined, base, keep);
        std::memcpy(joined + keep, text, suffix + 1);
        set_name_field(name, joined);
    } while (state_name_taken(name, object, children) && number < 999999999L);
}

// --- Deleting and undoing ------------------------------------------------------------

void delete_state_data(State* state, uint16_t mask)
{
    // STATE_NEW removes the whole state, whatever the other mask bits are.
    if (mask & STATE_NEW) {
        list_remove(&state->node);
        free_state(state);
        return;
    }
    // Only the group bits are cleared from flags; a STATE_NEW mark in flags is left untouched
    // here.
    state->flags &= ~(mask & STATE_ALL);
    Node* n = state->blocks.head;
    while (n->next) {
        // next is saved before each removal, because the freed node's links can't be read
        // afterwards.
        Node* next = n->next;
        uint16_t group = state_kind_group(block_of(n)->kind);
        if (group == 0 || (group & mask)) {
            list_remove(n);
            free_state_block(block_of(n));
        }
        n = next;
    }
}

void state_delete_data(Object* object, const char* name, uint16_t mask)
{
    if (State* state = find_state(object, name))
        delete_state_data(state, mask);
}

void state_delete_data_tree(Object* object, const char* name, uint16_t mask)
{
    for (Object* o = object; o; o = next_in_subtree(o, object))
        state_delete_data(o, name, mask);
}

void states_delete_data(Object* object, uint16_t mask)
{
    Node* n = object->states.head;
    while (n->next) {
        Node* next = n->next;
        // next is read first, because a mask with STATE_NEW frees the state itself.
        delete_state_data(reinterpret_cast<State*>(n), mask);
        n = next;
    }
}

void states_delete_data_tree(Object* object, uint16_t mask)
{
    // Visits the object, then each descendant in pre-order.
    for (Object* o = object; o; o = next_in_subtree(o, object))
        states_delete_data(o, mask);
}

void rollback_state(Object* object, State* state)
{
    (void)object; // the state is unlinked from the object's list through its node
    // A new state goes whole. An older state keeps its flags, and only its blocks marked
    // BLOCK_ADDED are freed.
    if (state->flags & STATE_NEW) {
        list_remove(&state->node);
        free_state(state);
        return;
    }
    Node* n = state->blocks.head;
    while (n->next) {
        Node* next = n->next;
        if (block_of(n)->extra & BLOCK_ADDED) {
            list_remove(n);
            free_state_block(block_of(n));
        }
        n = next;
    }
}

void state_rollback(Object* object, const char* name)
{
    if (State* state = find_state(object, name))
        rollback_state(object, state);
}
