// Finding a ray's nearest hit: the walk through the octree's cells front to
// back, the ground planes, and the exact tests against spheres and
// triangles. Each item is tested at most once per ray: the walk marks the
// items it tested in their kind words and clears the marks when it ends, and
// the items a ray starts on are marked before it begins, so that a surface
// is not hit again at distance zero.
#pragma once

#include "core/kernel/vector.h"
#include "render/tracer/octree.h"

#include <cstdint>

struct WalkRay {
    Vector origin;
    Vector direction; // unit length
    uint8_t shadow;   // shadow rays pass through fog objects
    // Nearest hit: item (null when none), its kind word, distance and the
    // face coordinates a and b (distances from the edges AC and AB).
    OctreeItem* item;
    uint16_t kind;
    float t;
    float a;
    float b;
};

// An item the ray starts on or inside, with the word it is marked with.
struct WalkMark {
    OctreeItem* item;
    uint16_t word;
};

// Tolerance of the triangle test: rays through a shared edge or corner hit
// one of the faces that share it.
constexpr float FACE_EDGE_TOLERANCE = -0.0001f;

// O = p1, D = (p2 - p1) normalised; returns |p2 - p1|.
double ray_from_points(WalkRay* ray, const Vector& p1, const Vector& p2);

// Sets the ray's nearest hit (item null when none). The marks are the items
// the ray starts on; grounds are the ground plane items (kind 5, height in
// p[0].z), tested before the cells.
void octree_walk(Octree* tree, WalkRay* ray, const WalkMark* marks, int markCount,
                 OctreeItem* const* grounds, int groundCount);

// Tests the cell's items from the last to the first; non-zero when one
// became the nearest hit.
int test_cell_items(Octree* tree, WalkRay* ray, OctreeItem* const* items, int count);
// test_cell_items on a leaf that the ray enters at distance enter, passing
// over the items whose search box the ray misses when the leaf has boxes.
int test_leaf_items(Octree* tree, WalkRay* ray, const OctreeNode* leaf, double enter);

// 1 when the item became the ray's nearest hit.
int ray_sphere(WalkRay* ray, OctreeItem* item);
int ray_face(WalkRay* ray, OctreeItem* item);

// The item's object has a fog length: fog volumes cast no shadow.
bool item_is_fog(const OctreeItem* item);
