// The ray tracer's octree: every traceable item of a frame (sphere records
// and render-face triangles) sorted into cells, so that a ray tests only the
// items of the cells it passes. The tree is built in small steps under a
// memory budget; a node the budget cannot split simply stays a leaf.
//
// The budget, the node free list and the walk's marked-item list belong to
// the octree itself, so several renders can each trace their own tree.
#pragma once

#include "core/kernel/list.h"
#include "render/renderer/render_records.h"

#include <cstdint>

// Item kind word: the low three bits give the kind, the high bits are the
// walk's marks.
constexpr uint16_t ITEM_KIND_MASK = 0x0007;
constexpr uint16_t ITEM_SPHERE = 0;
constexpr uint16_t ITEM_SMOOTH_FACE = 3;
constexpr uint16_t ITEM_FLAT_FACE = 4;
constexpr uint16_t ITEM_GROUND = 5;
constexpr uint16_t ITEM_MARKED = 0x8000;  // tested by the current ray
constexpr uint16_t ITEM_OUTSIDE = 0x4000; // sphere: last hit came from outside
// A sphere the ray starts inside: marked, yet tested again for its far side.
constexpr uint16_t ITEM_START_INSIDE = ITEM_MARKED | ITEM_OUTSIDE;

// Items are render faces: triangles (their three corners while the tree is
// built, the hit-test form once the tracer prepared them), and spheres (kind 0:
// centre in p[0], radius in n) of particle spheres and sphere objects.
using OctreeItem = RenderFace;

// Each node counts 64 bytes against the budget, each item array its size
// rounded up to 8.
constexpr long OCTREE_NODE_COST = 64;
constexpr long OCTREE_DEFAULT_BUDGET = 0x500000;
constexpr int OCTREE_MAX_DEPTH = 6;
// Item tests (one item against one octant) per build step: each step
// classifies eight items against all eight octants.
constexpr int OCTREE_TESTS_PER_STEP = 64;
constexpr int OCTREE_ITEMS_PER_STEP = OCTREE_TESTS_PER_STEP / 8;
// What a tree of the depth limit needs per item: the tracer's budget never
// goes below this, so that a scene of many items still gets a tree that
// splits down to its depth limit.
constexpr long OCTREE_BYTES_PER_ITEM = 200;

struct OctreeNode {
    OctreeItem** items; // owned; null for interior nodes
    int32_t count;
    // 1 when the leaf's search boxes (leaf_bounds.h) follow its item list in
    // the same block; 0 when every item is tested.
    uint32_t searchBoxes;
    OctreeNode* child[8]; // child k: upper half in x (bit 0), y (bit 1), z (bit 2)
    float box[6];         // x min, x max, y min, y max, z min, z max
};

struct OctreeNodeChunk;
struct RenderArena;

// Build states.
constexpr int OCTREE_IDLE = 0;
constexpr int OCTREE_START = 1;
constexpr int OCTREE_SPLIT = 2;
constexpr int OCTREE_CLASSIFY = 3;

struct Octree {
    OctreeNode* root = nullptr;
    int depthLimit = 0;
    // The frame's items (count + 1): the root's list until it is split,
    // then the walk's list of marked items.
    OctreeItem** items = nullptr;
    // While building, the octant masks of the items of the node being split.
    uint8_t* masks = nullptr;
    int32_t count = 0;
    float centre[3] = {};
    float size[3] = {};

    // Budget.
    long used = 0;
    long limit = 0;
    OctreeNode* freeList = nullptr; // linked through child[0]
    // Nodes are taken from chunks of many, freed only with the tree.
    OctreeNodeChunk* nodeChunks = nullptr;
    int chunkNodesLeft = 0;
    // In an arena, the item lists of split nodes are used again for the
    // lists of the levels below: the blocks given back, and the rest of the
    // one being cut up.
    struct OctreeFreeBlock* freeBlocks = nullptr;
    uint8_t* cut = nullptr;
    size_t cutLeft = 0;

    // Build cursor.
    int state = OCTREE_IDLE;
    int level = 0;
    OctreeNode* path[OCTREE_MAX_DEPTH + 1] = {};
    int pathChild[OCTREE_MAX_DEPTH + 1] = {};
    OctreeNode* splitting = nullptr;
    int32_t readIndex = 0;
    int32_t childCount[8] = {}; // items passing each octant so far

    // Whether the leaves the build ends with get search boxes for their
    // items (kept with their item lists, outside the budget).
    bool searchBoxes = true;

    // Items marked by the current walk, to be cleared at its end (in the
    // frame's item list once the root is split).
    OctreeItem** marked = nullptr;
    int32_t markedCount = 0;
    int32_t markedCapacity = 0;

    // When set (by the caller, before octree_init), the nodes and the item
    // and mask arrays come from these blocks and go back only when the owner
    // resets them; otherwise each is allocated and freed on its own.
    RenderArena* arena = nullptr;
    // Whether any item belongs to an object with a fog length: without one,
    // shadow rays need not ask each item they test.
    bool anyFog = false;
    // Statistics of the built tree, for tests and the benchmark.
    long nodeCount = 0;
};

// Starts a tree over the items of the render objects: sphere records first
// (one per sphere object, made by the caller) then every render face of each
// mesh object whose kind is not 1, in list order. depthLimit 1..6, budget in
// kilobytes (less than one byte means 5 MB). 1, or 0 on a depth above 6, a
// memory failure or a root that exceeds the budget (nothing kept).
int octree_init(Octree* tree, OctreeItem* spheres, int sphereCount, List* objects, int itemCount,
                int depthLimit, long budgetKb, const float centre[3], const float size[3]);
// The same over a root box given by its sides (x min, x max, y min, y max,
// z min, z max).
int octree_init_box(Octree* tree, OctreeItem* spheres, int sphereCount, List* objects,
                    int itemCount, int depthLimit, long budgetKb, const float box[6]);

// One bounded piece of the build: 1 more work, 0 done, 3 wrong state.
int octree_build_step(Octree* tree);

// The tracer's budget in kilobytes: the scene's (less than one byte meaning
// 5 MB), but never less than OCTREE_BYTES_PER_ITEM for each item.
long octree_budget_kb(long sceneBudgetKb, long itemCount);

// Frees every node, the free list and the arrays; safe on an empty tree.
void octree_release(Octree* tree);

// Whether the sphere's surface passes through the box.
bool box_sphere_overlap(const float box[6], const Vector& centre, double radius);
// Whether the triangle (three corners) meets the box, borders included.
bool box_face_overlap(const float box[6], const Vector corners[3]);
// Six bits: below/above the x slab 32/16, y 8/4, z 2/1.
int point_outcode(const float box[6], const double p[3]);
// Octant k of the box: the upper half in x when bit 0 of k is set, in y for
// bit 1, in z for bit 2, the halves meeting at the box's mid-planes.
void octant_box(const float box[6], int k, float out[6]);
// The octants of the box the item touches: bit k for octant k, each as
// box_face_overlap or box_sphere_overlap decides on octant_box(box, k).
uint8_t octant_overlap_mask(const float box[6], const OctreeItem* item);
