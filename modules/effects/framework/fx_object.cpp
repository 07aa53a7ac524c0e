/*
 * Works on the program's object records through their linked lists, whose last node is a sentinel
 * with a null next, so every loop stops at the node whose next is null. Point-state blocks are
 * replaced in two phases: prepare builds all new blocks before anything changes, then commit
 * splices them in and frees the old ones, or discard frees them, so running out of memory leaves
 * the object untouched. New point and edge arrays come from an FxBlocks set and pass to the object
 * in fx_put_point_edge_arrays.
 */
#include "modules/effects/framework/fx_object.h"

#include "core/model/state.h"
#include "modules/effects/framework/fx_blocks.h"
#include "modules/effects/framework/fx_entry.h"

#include <cstring>

namespace {

Object* next_sibling(const Object* object)
{
    Node* next = object->node.next;
    // The node after the last child is the sentinel, whose own next is null, so the last child has
    // no sibling.
    return next && next->next ? node_object(next) : nullptr;
}

Object* first_child(const Object* object)
{
    Node* head = object->children.head;
    return head->next ? node_object(head) : nullptr;
}

// Puts `fresh` in the list place of `old`.
void replace_node(Node* old, Node* fresh)
{
    // Only the neighbours are relinked; old keeps its stale links and is freed by the caller.
    fresh->next = old->next;
    fresh->prev = old->prev;
    old->prev->next = fresh;
    old->next->prev = fresh;
}

uint32_t block_bytes(const StateBlock* block)
{
    return uint32_t(sizeof(StateBlock)) + block->size;
}

void* fx_alloc_array(const FxServices* services, int count, int size)
{
    return fx_alloc(services, uint32_t(count * size), true);
}

} // namespace

Object* fx_next_object(Object* object, const Object* root)
{
    if (Object* child = first_child(object))
        return child;
    // The climb stops at root, so from root's last descendant the walk ends with null instead of
    // leaving root's tree.
    for (const Object* o = object; o && o != root; o = o->parent) {
        if (Object* sibling = next_sibling(o))
            return sibling;
    }
    return nullptr;
}

Subgroup* fx_find_subgroup(Object* object, const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (Node* n = object->subgroups.head; n->next; n = n->next) {
        auto* subgroup = reinterpret_cast<Subgroup*>(n);
        if (std::strncmp(subgroup->name, name, NAME_SIZE) == 0)
            return subgroup;
    }
    return nullptr;
}

bool fx_face_corners(const Object* object, int face, int corners[3])
{
    if (face < 0 || face >= object->face_count || !object->faces || !object->edges)
        return false;
    const Face& f = object->faces[face];
    if (f.e[0] >= object->edge_count || f.e[1] >= object->edge_count)
        return false;
    const Edge& first = object->edges[f.e[0]];
    const Edge& second = object->edges[f.e[1]];
    corners[0] = first.p[0];
    corners[1] = first.p[1];
    // The second edge shares one point with the first and its other point is the third corner:
    // edges (4,7) and (7,9) give 4, 7, 9.
    corners[2] = second.p[0] != corners[0] && second.p[0] != corners[1] ? second.p[0] : second.p[1];
    // A second edge equal to the first, or an edge from a point to itself, ends here.
    if (corners[2] == corners[0] || corners[2] == corners[1] || corners[0] == corners[1])
        return false;
    for (int i = 0; i < 3; ++i)
        if (corners[i] >= object->point_count)
            return false;
    return true;
}

int fx_prepare_point_states(const FxServices* services, Object* object, int old_point_count,
                            const int* source, int new_point_count, FxPointStates* states)
{
    *states = FxPointStates{};
    // Point entries are 12 bytes, so only blocks of exactly 12 x old_point_count bytes are
    // rebuilt.
    const uint32_t old_size = 12u * uint32_t(old_point_count);
    int count = 0;
    for (Node* sn = object->states.head; sn->next; sn = sn->next) {
        const auto* state = reinterpret_cast<const State*>(sn);
        if (!(state->flags & STATE_SHAPE))
            continue;
        for (Node* bn = state->blocks.head; bn->next; bn = bn->next) {
            const auto* block = reinterpret_cast<const StateBlock*>(bn);
            count += block->kind == KIND_POINTS && block->size == old_size;
        }
    }
    // With no matching block nothing is allocated and states stays empty, which commit and discard
    // both accept.
    if (count == 0)
        return 1;
    states->fresh = static_cast<StateBlock**>(fx_alloc_array(services, count, sizeof(void*)));
    states->old = static_cast<StateBlock**>(fx_alloc_array(services, count, sizeof(void*)));
    if (!states->fresh || !states->old) {
        fx_discard_point_states(services, states);
        return 0;
    }
    const uint32_t new_size = 12u * uint32_t(new_point_count);
    for (Node* sn = object->states.head; sn->next; sn = sn->next) {
        const auto* state = reinterpret_cast<const State*>(sn);
        if (!(state->flags & STATE_SHAPE))
            continue;
        for (Node* bn = state->blocks.head; bn->next; bn = bn->next) {
            auto* block = reinterpret_cast<StateBlock*>(bn);
            if (block->kind != KIND_POINTS || block->size != old_size)
                continue;
            auto* fresh = static_cast<StateBlock*>(
                fx_alloc(services, uint32_t(sizeof(StateBlock)) + new_size, true));
            // On failure discard releases the blocks built so far and the pointer arrays before 0
            // is returned.
            if (!fresh) {
                fx_discard_point_states(services, states);
                return 0;
            }
            fresh->size = new_size;
            fresh->kind = block->kind;
            fresh->extra = block->extra;
            const auto* from = reinterpret_cast<const uint8_t*>(block + 1);
            auto* to = reinterpret_cast<uint8_t*>(fresh + 1);
            // With source {2, 0} the new block holds old entries 2 then 0; source needs
            // new_point_count entries, each below old_point_count.
            for (int i = 0; i < new_point_count; ++i)
                std::memcpy(to + 12 * i, from + 12 * source[i], 12);
            states->old[states->count] = block;
            states->fresh[states->count++] = fresh;
        }
    }
    return 1;
}

void fx_commit_point_states(const FxServices* services, FxPointStates* states)
{
    for (int i = 0; i < states->count; ++i) {
        // The fresh entry is cleared once the block belongs to the object, so it is never freed as
        // uncommitted.
        replace_node(&states->old[i]->node, &states->fresh[i]->node);
        fx_free(services, states->old[i], block_bytes(states->old[i]));
        states->fresh[i] = nullptr;
    }
    states->count = 0;
    fx_discard_point_states(services, states);
}

void fx_discard_point_states(const FxServices* services, FxPointStates* states)
{
    if (states->fresh) {
        for (int i = 0; i < states->count; ++i)
            if (states->fresh[i])
                fx_free(services, states->fresh[i], block_bytes(states->fresh[i]));
    }
    const int slots = states->count;
    fx_free(services, states->fresh, uint32_t(slots * sizeof(void*)));
    fx_free(services, states->old, uint32_t(slots * sizeof(void*)));
    *states = FxPointStates{};
}

bool fx_take_point_edge_arrays(FxBlocks& blocks, int points, int edges, FxPointEdgeArrays* arrays)
{
    // A failed take marks the set failed, so one check of failed() covers all five arrays; arrays
    // taken before a failure stay in the set and go back with it.
    arrays->points = blocks.array<Vector>(points);
    arrays->point_marks = blocks.array<uint8_t>(points);
    arrays->edges = blocks.array<Edge>(edges);
    arrays->edge_marks = blocks.array<uint8_t>(edges);
    // source is never kept, so the set frees it when it ends.
    arrays->source = blocks.array<int>(points);
    arrays->point_count = points;
    arrays->edge_count = edges;
    return !blocks.failed();
}

void fx_put_point_edge_arrays(const FxServices* services, FxBlocks& blocks, Object* object,
                              const FxPointEdgeArrays& arrays)
{
    blocks.keep(arrays.points);
    blocks.keep(arrays.point_marks);
    blocks.keep(arrays.edges);
    blocks.keep(arrays.edge_marks);
    // The old arrays are freed at sizes from the old counts, so the counts change only after all
    // four replacements.
    fx_replace_array(services, object->points, arrays.points, object->point_count);
    fx_replace_array(services, object->point_marks, arrays.point_marks, object->point_count);
    fx_replace_array(services, object->edges, arrays.edges, object->edge_count);
    fx_replace_array(services, object->edge_marks, arrays.edge_marks, object->edge_count);
    object->point_count = uint16_t(arrays.point_count);
    object->edge_count = uint16_t(arrays.edge_count);
}
