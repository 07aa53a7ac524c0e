// The walk of one ray through the octree. Cells are visited strictly front
// to back: when the walk enters an interior node it orders the ray's
// crossings of the node's three mid-planes by distance once, which gives the
// node's octants in the order the ray passes them and where each one ends.
// The walk stops at the first cell that begins beyond the nearest hit.
#include "render/tracer/ray_tests.h"

#include <cmath>
#include <utility>

namespace {

// One interior node on the walk's path: the octants the ray passes, in
// order, and the distances at which the ray enters them (bound[i] the entry
// of octant[i], bound[count] the exit from the node).
struct WalkFrame {
    const OctreeNode* node;
    int count;
    int next; // the next octant to visit
    int octant[4];
    double bound[5];
};

double hit_limit(const WalkRay* ray)
{
    return ray->item ? double(ray->t) : HUGE_VAL;
}

// Span of the ray inside the box; false when it misses.
bool slab_span(const double o[3], const double d[3], const float box[6], double* enter,
               double* exit)
{
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    for (size_t axis = 0; axis < 3; ++axis) {
        double bmin = box[2 * axis], bmax = box[2 * axis + 1];
        if (d[axis] == 0.0) {
            if (o[axis] < bmin || o[axis] > bmax)
                return false;
            continue;
        }
        double ta = (bmin - o[axis]) / d[axis];
        double tb = (bmax - o[axis]) / d[axis];
        if (ta > tb)
            std::swap(ta, tb);
        lo = std::max(lo, ta);
        hi = std::min(hi, tb);
    }
    *enter = lo;
    *exit = hi;
    return lo <= hi;
}

// The octants of the node the ray passes between t0 and t1. Each mid-plane
// the ray crosses inside that span flips its axis's bit; planes crossed at
// the same distance flip together. The crossings are chosen and ordered
// without branches on their distances, which a ray's path makes hard to
// foresee.
void start_frame(WalkFrame* f, const double o[3], const double d[3], const double inv[3],
                 const OctreeNode* node, double t0, double t1)
{
    f->node = node;
    f->next = 0;
    int octant = 0;
    double crossing[3];
    int axes[3] = {0, 1, 2};
    int pending = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = node->box[2 * axis];
        const float hi = node->box[2 * axis + 1];
        const double mid = lo + (hi - lo) * 0.5f; // as the octants were made
        int upper;
        if (d[axis] == 0.0) {
            upper = o[axis] >= mid;
            crossing[axis] = HUGE_VAL;
        } else {
            const double tm = (mid - o[axis]) * inv[axis];
            const bool passed = tm <= t0; // already on the far side at entry
            upper = passed ? d[axis] > 0.0 : d[axis] < 0.0;
            const bool crosses = !passed && tm < t1;
            crossing[axis] = crosses ? tm : HUGE_VAL;
            pending += crosses;
        }
        octant |= upper << axis;
    }
    // Three compare-and-swaps order the crossings (those not crossed last).
    auto order = [&](int i, int j) {
        const bool swap = crossing[j] < crossing[i];
        const double ci = crossing[i], cj = crossing[j];
        const int ai = axes[i], aj = axes[j];
        crossing[i] = swap ? cj : ci;
        crossing[j] = swap ? ci : cj;
        axes[i] = swap ? aj : ai;
        axes[j] = swap ? ai : aj;
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
    f->octant[0] = octant;
    f->bound[0] = t0;
    int count = 1;
    for (int i = 0; i < pending; ++i) {
        if (i > 0 && crossing[i] == crossing[i - 1]) {
            f->octant[count - 1] ^= 1 << axes[i];
            continue;
        }
        f->bound[count] = crossing[i];
        f->octant[count] = f->octant[count - 1] ^ (1 << axes[i]);
        ++count;
    }
    f->bound[count] = t1;
    f->count = count;
}

void clear_marks(Octree* tree, OctreeItem* const* grounds, int groundCount)
{
    for (int i = 0; i < tree->markedCount; ++i)
        tree->marked[i]->kind &= 0x3fff;
    tree->markedCount = 0;
    for (int i = 0; i < groundCount; ++i)
        grounds[i]->kind &= 0x3fff;
}

// A root that was never split lists the frame's items in the array that
// otherwise keeps the marked ones: the walk then keeps no list and clears
// every item's marks, which costs no more than the walk's test of them all.
bool root_lists_in_place(const Octree* tree)
{
    return tree->root && tree->root->items && tree->root->items == tree->marked;
}

void walk_cells(Octree* tree, WalkRay* ray)
{
    const OctreeNode* root = tree->root;
    if (!root)
        return;
    const double o[3] = {ray->origin.x, ray->origin.y, ray->origin.z};
    const double d[3] = {ray->direction.x, ray->direction.y, ray->direction.z};
    const double inv[3] = {1.0 / d[0], 1.0 / d[1], 1.0 / d[2]};
    double enter, exit;
    if (!slab_span(o, d, root->box, &enter, &exit) || exit < 0.0)
        return;
    double t0 = enter > 0.0 ? enter : 0.0;
    if (t0 > hit_limit(ray))
        return;
    if (root->items) {
        test_leaf_items(tree, ray, root, t0);
        return;
    }

    WalkFrame stack[OCTREE_MAX_DEPTH + 2];
    int top = 0;
    start_frame(&stack[0], o, d, inv, root, t0, exit);
    while (top >= 0) {
        WalkFrame* f = &stack[top];
        if (f->next == f->count) {
            --top;
            continue;
        }
        const int i = f->next++;
        const double cEnter = f->bound[i];
        if (cEnter > hit_limit(ray))
            return; // every later cell begins beyond the nearest hit
        const OctreeNode* c = f->node->child[f->octant[i]];
        if (!c)
            continue;
        const double cExit = f->bound[i + 1];
        if (c->items) {
            test_leaf_items(tree, ray, c, cEnter);
            if (ray->item && double(ray->t) <= cExit)
                return;
            continue;
        }
        if (top + 1 < OCTREE_MAX_DEPTH + 2)
            start_frame(&stack[++top], o, d, inv, c, cEnter, cExit);
    }
}

} // namespace

void octree_walk(Octree* tree, WalkRay* ray, const WalkMark* marks, int markCount,
                 OctreeItem* const* grounds, int groundCount)
{
    ray->item = nullptr;
    ray->kind = 0;
    ray->t = 0.0f;
    tree->markedCount = 0;
    const bool inPlace = root_lists_in_place(tree);
    const int32_t capacity = tree->markedCapacity;
    if (inPlace)
        tree->markedCapacity = 0;

    for (int i = 0; i < markCount; ++i) {
        OctreeItem* item = marks[i].item;
        if (!item)
            continue;
        bool wasMarked = (item->kind & ITEM_MARKED) != 0;
        item->kind = marks[i].word | ITEM_MARKED;
        if (!wasMarked && (item->kind & ITEM_KIND_MASK) != ITEM_GROUND &&
            tree->markedCount < tree->markedCapacity)
            tree->marked[tree->markedCount++] = item;
    }

    const Vector& o = ray->origin;
    const Vector& d = ray->direction;
    if (d.z != 0.0f) {
        for (int i = 0; i < groundCount; ++i) {
            OctreeItem* g = grounds[i];
            if (g->kind & ITEM_MARKED)
                continue;
            double h = g->p[0].z;
            if (h == o.z)
                continue;
            double t = (h - o.z) / d.z;
            if (!(t > 0.0))
                continue;
            if (!ray->item || t <= ray->t) {
                g->kind = ITEM_MARKED | ITEM_GROUND;
                ray->item = g;
                ray->kind = g->kind;
                ray->t = static_cast<float>(t);
            }
        }
    }

    walk_cells(tree, ray);
    clear_marks(tree, grounds, groundCount);
    if (inPlace) {
        for (int32_t i = 0; i < tree->root->count; ++i)
            tree->root->items[i]->kind &= 0x3fff;
        tree->markedCapacity = capacity;
    }
}
