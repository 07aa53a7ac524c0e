/*
 * Maps pick modes to the kind of item they pick and keeps the index arrays of picked points, edges
 * and faces. ClearPicks sizes the arrays to the current object's counts. element_picks_append
 * grows a full array by whole blocks, and element_picks_remove closes the gap left by a removed
 * index. The destructor frees whatever arrays remain.
 */
#include "editors/common/pick_context.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "editors/common/pick_ops.h"

// Groups and Object modes both pick whole objects, and both point modes pick points; any mode from
// PICK_EDIT_PATH upward works on path knots, and the rest pick nothing.
int pick_mode_items(int pickMode)
{
    switch (pickMode) {
    case PICK_GROUPS:
    case PICK_OBJECT:
        return ITEMS_OBJECTS;
    case PICK_FACES:
        return ITEMS_FACES;
    case PICK_EDGES:
        return ITEMS_EDGES;
    case PICK_POINTS:
    case PICK_DRAG_POINTS:
        return ITEMS_POINTS;
    default:
        return pickMode >= PICK_EDIT_PATH ? ITEMS_KNOTS : ITEMS_NONE;
    }
}

CPickContext::CPickContext() = default;

CPickContext::~CPickContext()
{
    FreePickArrays(&picks);
}

void CPickContext::ClearHighlights()
{
    pick_clear_highlights(this);
}

namespace {

void free_element_picks(ElementPicks* picks)
{
    // Resetting to an empty ElementPicks zeroes count and size too, so a freed array reads as
    // empty and can be freed again.
    if (picks->items)
        mem_free(picks->items, picks->size * sizeof(uint16_t));
    *picks = ElementPicks{};
}

// Room for count indices, in whole growth blocks; none for 0.
int alloc_element_picks(ElementPicks* picks, int count)
{
    *picks = ElementPicks{};
    if (count <= 0)
        return 1;
    // Rounds up to a whole number of blocks: with a block of 16, a count of 20 gives 32 entries
    // and a count of 16 gives 16.
    uint32_t size = static_cast<uint32_t>((count + GROW_BLOCK - 1) / GROW_BLOCK * GROW_BLOCK);
    auto* items = static_cast<uint16_t*>(mem_alloc(size * sizeof(uint16_t), MEMF_CLEAR));
    if (!items)
        return 0;
    picks->items = items;
    picks->size = size;
    return 1;
}

} // namespace

void FreePickArrays(PickState* state)
{
    free_element_picks(&state->points);
    free_element_picks(&state->edges);
    free_element_picks(&state->faces);
}

int ClearPicks(CPickContext* ctx)
{
    PickState* state = &ctx->picks;
    FreePickArrays(state);
    const Object* object = ctx->current_object;
    if (!object)
        return 1;
    if (alloc_element_picks(&state->points, object->point_count) &&
        alloc_element_picks(&state->edges, object->edge_count) &&
        alloc_element_picks(&state->faces, object->face_count))
        return 1;
    FreePickArrays(state);
    error_no_memory();
    return 0;
}

int element_picks_append(ElementPicks* picks, uint16_t index)
{
    // A full or never-allocated array is replaced by a fresh one a block larger. The old entries
    // are copied before the old array is freed, so on failure the old array is left as it was.
    if (picks->count >= picks->size) {
        ElementPicks grown;
        if (!alloc_element_picks(&grown, static_cast<int>(picks->size) + GROW_BLOCK))
            return 0;
        if (picks->count)
            mem_copy(picks->items, grown.items, picks->count * sizeof(uint16_t));
        grown.count = picks->count;
        free_element_picks(picks);
        *picks = grown;
    }
    picks->items[picks->count++] = index;
    return 1;
}

int element_picks_remove(ElementPicks* picks, uint16_t index)
{
    for (int i = 0; i < picks->count; ++i) {
        if (picks->items[i] != index)
            continue;
        for (int j = i + 1; j < picks->count; ++j)
            picks->items[j - 1] = picks->items[j];
        --picks->count;
        return 1;
    }
    return 0;
}
