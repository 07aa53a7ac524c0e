// Search boxes: for each item of a leaf, where a ray can hit it, so that the
// walk tests only the items whose box the ray passes. The build gives them to
// the leaves it ends with, in the block of their item lists. A box is a low and a
// high byte along x, y and z on a grid of 256 steps over three times the
// leaf's extent, centred on the leaf; a low of 0 and a high of 255 stand for
// no limit, so an item reaching beyond the grid, a sphere (whose test also
// keeps the side it was met from) or a sliver triangle is always tested.
// Boxes are conservative: they hold every point at which the exact tests
// accept the item, with a margin of a grid step, so passing over an item
// whose box the ray misses never changes a hit. Only leaves of several
// items get boxes; the test of a few items costs less than their boxes.
#pragma once

#include "render/tracer/octree.h"

#include <cstdint>

// Leaves of fewer items keep testing every item.
constexpr int32_t LEAF_BOUNDS_MIN_ITEMS = 8;
// Leaves of at least this many items also keep a box per group of four
// items (the union of their boxes), so that the walk passes over whole
// groups the ray misses: consecutive items are neighbouring faces of a mesh.
constexpr int32_t LEAF_GROUPS_MIN_ITEMS = 32;

// A leaf's boxes are six rows (low x, high x, low y, high y, low z, high z)
// of this many bytes, so that four items are read at once.
inline long leaf_bounds_row(int32_t count)
{
    return (static_cast<long>(count) + 3) & ~3L;
}

// The groups of four items of a leaf with group boxes; 0 without.
inline int32_t leaf_group_count(int32_t count)
{
    return count >= LEAF_GROUPS_MIN_ITEMS ? (count + 3) / 4 : 0;
}

inline long leaf_bounds_bytes(int32_t count)
{
    return 6 * leaf_bounds_row(count) + 6 * leaf_bounds_row(leaf_group_count(count));
}

// The boxes of a leaf that has them: right after its item list.
inline uint8_t* leaf_search_boxes(const OctreeNode* leaf)
{
    return reinterpret_cast<uint8_t*>(leaf->items + leaf->count);
}

// The group boxes, in six rows of leaf_bounds_row(leaf_group_count(count))
// bytes after the items' boxes.
inline uint8_t* leaf_group_boxes(const OctreeNode* leaf)
{
    return leaf_search_boxes(leaf) + 6 * leaf_bounds_row(leaf->count);
}

// Fills the group boxes of a leaf whose item boxes are filled.
void fill_leaf_group_boxes(const OctreeNode* leaf);

// The grid of a leaf along one axis: its first line and its step.
struct LeafGridAxis {
    double origin;
    double step;
};

inline LeafGridAxis leaf_grid_axis(const float box[6], int axis)
{
    const double lo = box[2 * axis];
    const double size = double(box[2 * axis + 1]) - lo;
    return {lo - size, size * (3.0 / 256.0)};
}

// The box (lo, hi per axis) in which the exact tests can accept the item,
// whose corners are in p; false when it has no such box worth keeping (a
// sphere, a sliver or a degenerate triangle).
bool item_search_box(const OctreeItem* item, double lo[3], double hi[3]);
// The same box worked out one axis at a time: the rule the faster form
// above follows to the last bit, and the form where SSE2 is missing.
bool item_search_box_each_axis(const OctreeItem* item, double lo[3], double hi[3]);

// A leaf's grid along its three axes, with the steps per unit of length,
// made once for all the boxes put on it.
struct LeafGrid {
    double origin[3];
    double perStep[3];
};

LeafGrid leaf_grid(const float leafBox[6]);

// The box on the leaf's grid: lo and hi per axis, 0 and 255 for no limit.
void quantize_search_box(const LeafGrid& grid, const double lo[3], const double hi[3],
                         uint8_t out[6]);
// The same bytes one axis at a time: the rule the faster form above follows.
void quantize_search_box_each_axis(const LeafGrid& grid, const double lo[3], const double hi[3],
                                   uint8_t out[6]);
void quantize_search_box(const float leafBox[6], const double lo[3], const double hi[3],
                         uint8_t out[6]);

// A ray on a leaf's grid, set up each time the walk enters the leaf, with
// distances counted from where it enters (enter), which keeps the numbers
// small enough for single precision.
struct LeafRay {
    float start[3];   // the entry point, in grid steps from the grid's origin
    float inverse[3]; // distance along the ray per grid step
    // 0: the ray moves along the axis; 1: it does not (the box must hold its
    // start); 2: it moves too little to tell (the axis limits nothing).
    int still[3];
    float from; // the ray's origin, as a distance from the entry point
    // The ray's nearest hit so far, as a distance from the entry point: a
    // box the ray enters beyond it holds no nearer hit (its margin of a grid
    // step is far more than the rounding of these distances). 1e30 for none.
    float limit;
};

void leaf_ray_set(LeafRay* out, const float leafBox[6], const double o[3], const double d[3],
                  double enter);

// Of the four items from first on, a bit (1 << i) for each whose search box
// the ray passes before its limit.
unsigned leaf_ray_meets4(const LeafRay& ray, const uint8_t* bounds, long row, int32_t first);
