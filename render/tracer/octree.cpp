// Building the octree: the root over every item, then level by level each
// node with items split into its eight octants, at most 64 item tests per
// step, within the memory budget.
#include "render/tracer/octree.h"

#include "render/tracer/leaf_bounds.h"
#include "render/tracer/ray_tests.h"

#include "render/renderer/render_arena.h"

#include "core/kernel/clear_record.h"
#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <algorithm>
#include <cstring>

// Nodes in chunks: a tree of tens of thousands of nodes takes a few pieces
// of memory, and the nodes a split takes lie side by side.
constexpr int NODES_PER_CHUNK = 512;

struct OctreeNodeChunk {
    OctreeNodeChunk* next;
    OctreeNode nodes[NODES_PER_CHUNK];
};

// An item list given back during the build, kept in its own first bytes.
struct OctreeFreeBlock {
    OctreeFreeBlock* next;
    size_t bytes;
};

namespace {

// The tree's nodes, arrays and item lists: from its arena when it has one
// (given back with the arena's reset), else its own.
void* tree_alloc(Octree* tree, size_t bytes)
{
    return tree->arena ? arena_alloc(tree->arena, bytes) : mem_alloc(bytes, 0);
}

void tree_free(Octree* tree, void* block, size_t bytes)
{
    if (!tree->arena || !arena_owns(tree->arena, block))
        mem_free(block, bytes);
}

long array_cost(long count)
{
    return (count * static_cast<long>(sizeof(OctreeItem*)) + 7) & ~7L;
}

// A cleared node: from the free list first, else new within the budget.
OctreeNode* take_node(Octree* tree)
{
    OctreeNode* node = tree->freeList;
    if (node) {
        tree->freeList = node->child[0];
        clear_record(node);
        return node;
    }
    if (tree->used + OCTREE_NODE_COST > tree->limit)
        return nullptr;
    if (tree->chunkNodesLeft == 0) {
        auto* chunk = static_cast<OctreeNodeChunk*>(tree_alloc(tree, sizeof(OctreeNodeChunk)));
        if (!chunk)
            return nullptr;
        chunk->next = tree->nodeChunks;
        tree->nodeChunks = chunk;
        tree->chunkNodesLeft = NODES_PER_CHUNK;
    }
    node = &tree->nodeChunks->nodes[NODES_PER_CHUNK - tree->chunkNodesLeft--];
    clear_record(node);
    tree->used += OCTREE_NODE_COST;
    ++tree->nodeCount;
    return node;
}

void give_back_node(Octree* tree, OctreeNode* node)
{
    clear_record(node);
    node->child[0] = tree->freeList;
    tree->freeList = node;
}

// Memory for an item list: in an arena, cut from the lists given back
// before (each list lies whole in one block), else new. Fresh memory costs
// far more than its reuse.
void* list_alloc(Octree* tree, size_t bytes)
{
    if (!tree->arena)
        return mem_alloc(bytes, 0);
    bytes = (bytes + 7) & ~size_t{7};
    if (tree->cutLeft < bytes) {
        // The next block given back that holds the list; smaller ones stay
        // unused until the arena's reset.
        while (tree->freeBlocks && tree->freeBlocks->bytes < bytes)
            tree->freeBlocks = tree->freeBlocks->next;
        OctreeFreeBlock* block = tree->freeBlocks;
        if (!block)
            return arena_alloc(tree->arena, bytes);
        tree->freeBlocks = block->next;
        tree->cut = reinterpret_cast<uint8_t*>(block);
        tree->cutLeft = block->bytes;
    }
    void* p = tree->cut;
    tree->cut += bytes;
    tree->cutLeft -= bytes;
    return p;
}

// Gives back a list no longer read: to the blocks for reuse in an arena.
void list_free(Octree* tree, void* list, size_t bytes)
{
    if (!tree->arena || !arena_owns(tree->arena, list)) {
        mem_free(list, bytes);
        return;
    }
    if (bytes < sizeof(OctreeFreeBlock))
        return;
    auto* block = static_cast<OctreeFreeBlock*>(list);
    block->next = tree->freeBlocks;
    block->bytes = bytes & ~size_t{7};
    tree->freeBlocks = block;
}

// An item list within the budget, with room for search boxes after it when
// asked (not counted: the boxes never change what the tree holds).
OctreeItem** take_items(Octree* tree, long count, long boxBytes = 0)
{
    long cost = array_cost(count);
    if (tree->used + cost > tree->limit)
        return nullptr;
    auto* items = static_cast<OctreeItem**>(list_alloc(tree, cost + boxBytes));
    if (items)
        tree->used += cost;
    return items;
}

void free_items(Octree* tree, OctreeNode* node)
{
    if (!node->items)
        return;
    long cost = array_cost(node->count);
    if (node->items != tree->items) // the root's are the frame's own
        list_free(tree, node->items, cost);
    tree->used -= cost;
    node->items = nullptr;
    node->count = 0;
}

void free_subtree(Octree* tree, OctreeNode* node)
{
    if (!node)
        return;
    for (OctreeNode* c : node->child)
        free_subtree(tree, c);
    if (node->items && node->items != tree->items)
        tree_free(tree, node->items, array_cost(node->count));
}

// Releases the children of the node being split back to the free list.
void release_children(Octree* tree, OctreeNode* node)
{
    for (OctreeNode*& c : node->child) {
        if (!c)
            continue;
        free_items(tree, c);
        give_back_node(tree, c);
        c = nullptr;
    }
}

bool split_node(Octree* tree, OctreeNode* node)
{
    for (int k = 0; k < 8; ++k) {
        OctreeNode* c = take_node(tree);
        if (!c) {
            release_children(tree, node);
            return false;
        }
        octant_box(node->box, k, c->box);
        node->child[k] = c;
    }
    return true;
}

// The next node with items at the build level, in depth-first order with
// children 0..7; fresh starts at the root.
OctreeNode* next_at_level(Octree* tree, bool fresh)
{
    int level = tree->level;
    int d;
    if (fresh) {
        d = 0;
        tree->path[0] = tree->root;
        tree->pathChild[0] = -1;
    } else {
        d = level - 1;
    }
    while (d >= 0) {
        OctreeNode* node = tree->path[d];
        int k = tree->pathChild[d] + 1;
        while (k < 8 && !node->child[k])
            ++k;
        if (k == 8) {
            --d;
            continue;
        }
        tree->pathChild[d] = k;
        OctreeNode* c = node->child[k];
        if (d + 1 == level) {
            if (c->count > 0) {
                tree->path[level] = c;
                return c;
            }
            continue;
        }
        ++d;
        tree->path[d] = c;
        tree->pathChild[d] = -1;
    }
    return nullptr;
}

// Moves on to the next node to split; 0 when the build is done.
int next_node(Octree* tree)
{
    OctreeNode* next = next_at_level(tree, false);
    while (!next) {
        ++tree->level;
        if (tree->level >= tree->depthLimit) {
            tree->state = OCTREE_IDLE;
            return 0;
        }
        next = next_at_level(tree, true);
        if (!next) {
            tree->state = OCTREE_IDLE;
            return 0;
        }
    }
    tree->splitting = next;
    tree->state = OCTREE_SPLIT;
    return 1;
}

// Gives each octant of the node being split its items, octant by octant
// within the budget, from the items' octant masks; octants no item touches
// go back to the free list. Octants that are leaves for good (at the depth
// limit) and hold several items also get their items' search boxes. False
// when the budget stops the split of this node: every octant is released
// and the node stays a leaf.
bool fill_octants(Octree* tree)
{
    OctreeNode* node = tree->splitting;
    const uint8_t* masks = tree->masks;
    const bool finalLeaves = tree->searchBoxes && tree->level + 1 >= tree->depthLimit;
    OctreeItem** arrays[8] = {};
    uint8_t* boxes[8] = {};
    LeafGrid grids[8];
    unsigned boxed = 0; // octants with search boxes
    for (int k = 0; k < 8; ++k) {
        OctreeNode*& c = node->child[k];
        const int32_t count = tree->childCount[k];
        if (count == 0) {
            give_back_node(tree, c);
            c = nullptr;
            continue;
        }
        const bool withBoxes = finalLeaves && count >= LEAF_BOUNDS_MIN_ITEMS;
        arrays[k] = take_items(tree, count, withBoxes ? leaf_bounds_bytes(count) : 0);
        if (!arrays[k]) {
            release_children(tree, node);
            return false;
        }
        c->items = arrays[k];
        c->count = count;
        if (withBoxes) {
            c->searchBoxes = 1;
            boxes[k] = leaf_search_boxes(c);
            grids[k] = leaf_grid(c->box);
            boxed |= 1u << k;
        }
    }
    int32_t filled[8] = {};
    for (int32_t i = 0; i < node->count; ++i) {
        OctreeItem* item = node->items[i];
        const unsigned mask = masks[i];
        double lo[3], hi[3];
        const bool bounded = (mask & boxed) && item_search_box(item, lo, hi);
        for (unsigned m = mask; m != 0; m &= m - 1) {
            const int k = __builtin_ctz(m);
            if (boxes[k]) {
                uint8_t box[6] = {0, 255, 0, 255, 0, 255};
                if (bounded)
                    quantize_search_box(grids[k], lo, hi, box);
                const long row = leaf_bounds_row(node->child[k]->count);
                for (int b = 0; b < 6; ++b)
                    boxes[k][b * row + filled[k]] = box[b];
            }
            arrays[k][filled[k]++] = item;
        }
    }
    for (unsigned m = boxed; m != 0; m &= m - 1)
        fill_leaf_group_boxes(node->child[__builtin_ctz(m)]);
    return true;
}

} // namespace

int octree_init(Octree* tree, OctreeItem* spheres, int sphereCount, List* objects, int itemCount,
                int depthLimit, long budgetKb, const float centre[3], const float size[3])
{
    float box[6];
    for (size_t axis = 0; axis < 3; ++axis) {
        box[2 * axis] = centre[axis] - size[axis] / 2.0f;
        box[2 * axis + 1] = centre[axis] + size[axis] / 2.0f;
    }
    if (!octree_init_box(tree, spheres, sphereCount, objects, itemCount, depthLimit, budgetKb, box))
        return 0;
    for (size_t axis = 0; axis < 3; ++axis) {
        tree->centre[axis] = centre[axis];
        tree->size[axis] = size[axis];
    }
    return 1;
}

int octree_init_box(Octree* tree, OctreeItem* spheres, int sphereCount, List* objects,
                    int itemCount, int depthLimit, long budgetKb, const float box[6])
{
    octree_release(tree);
    if (depthLimit > OCTREE_MAX_DEPTH || itemCount < 0)
        return 0;
    tree->depthLimit = depthLimit;
    tree->count = itemCount;
    tree->used = 0;
    tree->limit = budgetKb * 1024;
    if (tree->limit < 1)
        tree->limit = OCTREE_DEFAULT_BUDGET;

    tree->root = take_node(tree);
    tree->items = static_cast<OctreeItem**>(
        tree_alloc(tree, sizeof(OctreeItem*) * (static_cast<size_t>(itemCount) + 1)));
    tree->masks = static_cast<uint8_t*>(tree_alloc(tree, static_cast<size_t>(itemCount) + 1));
    if (!tree->root || !tree->items || !tree->masks) {
        octree_release(tree);
        return 0;
    }

    int n = 0;
    int s = 0;
    for (Object* o = objects ? first_object(objects) : nullptr; o; o = next_object(o, objects)) {
        uint16_t shape = object_shape(o);
        if (shape == SHAPE_SPHERE) {
            if (s < sphereCount && spheres[s].object == o && n < itemCount) {
                tree->items[n++] = &spheres[s];
                tree->anyFog = tree->anyFog || item_is_fog(&spheres[s]);
            }
            if (s < sphereCount && spheres[s].object == o)
                ++s;
            continue;
        }
        if (shape != SHAPE_PLAIN && shape != 3)
            continue;
        RenderFace* faces = object_render_faces(o);
        for (int i = 0; faces && i < object_render_face_count(o) && n < itemCount; ++i) {
            if (faces[i].kind != RFACE_NONE) {
                tree->items[n++] = &faces[i];
                tree->anyFog = tree->anyFog || item_is_fog(&faces[i]);
            }
        }
    }
    tree->count = n;

    if (n > 0) {
        // The root lists the frame's items in place, counted as a copy.
        if (tree->used + array_cost(n) > tree->limit) {
            octree_release(tree);
            return 0;
        }
        tree->used += array_cost(n);
        tree->root->items = tree->items;
        tree->root->count = n;
    }
    for (size_t axis = 0; axis < 3; ++axis) {
        tree->root->box[2 * axis] = box[2 * axis];
        tree->root->box[2 * axis + 1] = box[2 * axis + 1];
        tree->centre[axis] = (box[2 * axis] + box[2 * axis + 1]) / 2.0f;
        tree->size[axis] = box[2 * axis + 1] - box[2 * axis];
    }
    tree->marked = tree->items;
    tree->markedCapacity = itemCount + 1;
    tree->markedCount = 0;
    tree->state = OCTREE_START;
    return 1;
}

int octree_build_step(Octree* tree)
{
    switch (tree->state) {
    case OCTREE_START:
        tree->level = 0;
        tree->splitting = tree->root;
        tree->path[0] = tree->root;
        tree->pathChild[0] = -1;
        if (!tree->root || tree->root->count == 0 || tree->depthLimit < 1) {
            tree->state = OCTREE_IDLE;
            return 0;
        }
        tree->state = OCTREE_SPLIT;
        return 1;

    case OCTREE_SPLIT:
        if (!split_node(tree, tree->splitting)) {
            tree->state = OCTREE_IDLE;
            return 0;
        }
        tree->readIndex = 0;
        for (int32_t& n : tree->childCount)
            n = 0;
        tree->state = OCTREE_CLASSIFY;
        return 1;

    case OCTREE_CLASSIFY: {
        OctreeNode* node = tree->splitting;
        uint8_t* masks = tree->masks;
        const int32_t end = std::min(node->count, tree->readIndex + OCTREE_ITEMS_PER_STEP);
        for (int32_t i = tree->readIndex; i < end; ++i) {
            // The items lie apart in memory: fetch those of the next step.
            if (i + OCTREE_ITEMS_PER_STEP < node->count) {
                const OctreeItem* ahead = node->items[i + OCTREE_ITEMS_PER_STEP];
                __builtin_prefetch(&ahead->p[0]);
                __builtin_prefetch(&ahead->p[2] + 1);
            }
            const uint8_t mask = octant_overlap_mask(node->box, node->items[i]);
            masks[i] = mask;
            for (unsigned m = mask; m != 0; m &= m - 1)
                ++tree->childCount[__builtin_ctz(m)];
        }
        tree->readIndex = end;
        if (end < node->count)
            return 1;
        if (!fill_octants(tree))
            return next_node(tree); // the budget keeps this node a leaf
        bool anyChild = false;
        for (OctreeNode* c : node->child)
            anyChild = anyChild || c != nullptr;
        // A node none of whose octants took an item keeps its items, so that
        // nothing is lost to rounding at the octant borders.
        if (anyChild)
            free_items(tree, node);
        return next_node(tree);
    }

    default:
        return 3;
    }
}

void octree_release(Octree* tree)
{
    free_subtree(tree, tree->root);
    tree->root = nullptr;
    tree->freeList = nullptr;
    while (OctreeNodeChunk* chunk = tree->nodeChunks) {
        tree->nodeChunks = chunk->next;
        tree_free(tree, chunk, sizeof *chunk);
    }
    tree->chunkNodesLeft = 0;
    tree->freeBlocks = nullptr;
    tree->cut = nullptr;
    tree->cutLeft = 0;
    tree_free(tree, tree->items, sizeof(OctreeItem*) * (static_cast<size_t>(tree->count) + 1));
    tree->items = nullptr;
    tree_free(tree, tree->masks, static_cast<size_t>(tree->count) + 1);
    tree->masks = nullptr;
    tree->marked = nullptr;
    tree->markedCount = 0;
    tree->markedCapacity = 0;
    tree->count = 0;
    tree->used = 0;
    tree->state = OCTREE_IDLE;
    tree->splitting = nullptr;
    tree->nodeCount = 0;
    tree->anyFog = false;
}

long octree_budget_kb(long sceneBudgetKb, long itemCount)
{
    const long scene = sceneBudgetKb >= 1 ? sceneBudgetKb : OCTREE_DEFAULT_BUDGET / 1024;
    const long needed = (std::max(itemCount, 0L) * OCTREE_BYTES_PER_ITEM + 1023) / 1024;
    return std::max(scene, needed);
}
