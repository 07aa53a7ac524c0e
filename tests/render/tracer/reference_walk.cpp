// The reference walk: the tracer's first octree walk, its cell test and its
// triangle test, unchanged but for their names and the list of marked items,
// which is the walk's own.
#include "tests/render/tracer/reference_walk.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The items the walk marked, to be cleared at its end (a list of its own, so
// that the reference leaves the tree's arrays alone).
using Marked = std::vector<OctreeItem*>;

// Finds where the ray meets the face's plane, t = n·(p0 - o) / (d·n). It then projects the hit
// point, relative to p0, onto p[1] and p[2] to get a and b. The face counts as hit only when a, b
// and the third-edge value e all reach FACE_EDGE_TOLERANCE.
int reference_ray_face(WalkRay* ray, OctreeItem* item)
{
    const Vector& n = item->normal;
    const Vector& o = ray->origin;
    const Vector& d = ray->direction;
    double dn = double(d.x) * n.x + double(d.y) * n.y + double(d.z) * n.z;
    if (std::fabs(dn) < FLT_MIN) // zero or denormal: parallel to the face
        return 0;
    const Vector& p0 = item->p[0];
    double px = double(p0.x) - o.x, py = double(p0.y) - o.y, pz = double(p0.z) - o.z;
    double t = (n.x * px + n.y * py + n.z * pz) / dn;
    // A plane behind the origin is no hit.
    if (t < 0.0)
        return 0;
    // w is the hit point o + d t minus p0, since px, py and pz hold p0 - o.
    double wx = d.x * t - px, wy = d.y * t - py, wz = d.z * t - pz;
    const Vector& u = item->p[1];
    const Vector& v = item->p[2];
    double a = u.x * wx + u.y * wy + u.z * wz;
    double b = v.x * wx + v.y * wy + v.z * wz;
    if (a < FACE_EDGE_TOLERANCE || b < FACE_EDGE_TOLERANCE)
        return 0;
    double k = item->k;
    // The sign of k chooses which of the two forms of the third edge is tested, using the face's m
    // or n.
    double e = k >= 0.0 ? item->m - (k * a + b) : (k * b - a) + item->n;
    if (e < FACE_EDGE_TOLERANCE)
        return 0;
    // Only a strictly nearer hit replaces the one already held, so at an equal t the item tested
    // earlier keeps it.
    if (ray->item && !(t < ray->t))
        return 0;
    ray->t = static_cast<float>(t);
    ray->item = item;
    ray->kind = item->kind;
    ray->a = static_cast<float>(a);
    ray->b = static_cast<float>(b);
    return 1;
}

// Tests a cell's items from last to first. Each item is marked and listed the first time it is
// seen, so an item that spans several cells is tested only once per walk. An item already marked
// is tested again only when its kind word equals ITEM_START_INSIDE.
int reference_cell_items(Marked& marked, WalkRay* ray, OctreeItem* const* items, int count)
{
    int hit = 0;
    for (int i = count - 1; i >= 0; --i) {
        OctreeItem* item = items[i];
        if (item->kind & ITEM_MARKED) {
            if (item->kind != ITEM_START_INSIDE)
                continue;
        } else {
            item->kind |= ITEM_MARKED;
            marked.push_back(item);
        }
        // Shadow rays go through fog items.
        if (ray->shadow && item_is_fog(item))
            continue;
        // Items of any other kind are not tested.
        switch (item->kind & ITEM_KIND_MASK) {
        case ITEM_SPHERE:
            hit |= ray_sphere(ray, item);
            break;
        case ITEM_SMOOTH_FACE:
        case ITEM_FLAT_FACE:
            hit |= reference_ray_face(ray, item);
            break;
        default:
            break;
        }
    }
    // This is 1 when some item in this cell became the nearest hit.
    return hit;
}

// One interior node on the walk's path: the ray's span inside it, its
// mid-plane crossings and the octant being visited.
struct WalkFrame {
    const OctreeNode* node;
    double t0;
    double t1;
    // The ray parameter at each axis's mid-plane, or HUGE_VAL when the ray runs parallel to it.
    double tm[3];
    double tEnter; // span of the current octant
    int octant;    // -1 before the first
    int crossed;   // axes whose mid-plane lies behind
};

double hit_limit(const WalkRay* ray)
{
    // With no hit yet, nothing is cut off by distance.
    return ray->item ? double(ray->t) : HUGE_VAL;
}

// Span of the ray inside the box; false when it misses.
bool slab_span(const WalkRay* ray, const float box[6], double* enter, double* exit)
{
    const double o[3] = {ray->origin.x, ray->origin.y, ray->origin.z};
    const double d[3] = {ray->direction.x, ray->direction.y, ray->direction.z};
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    for (size_t axis = 0; axis < 3; ++axis) {
        double bmin = box[2 * axis], bmax = box[2 * axis + 1];
        // A ray parallel to a slab misses unless its origin lies between the slab's faces.
        if (d[axis] == 0.0) {
            if (o[axis] < bmin || o[axis] > bmax)
                return false;
            continue;
        }
        double ta = (bmin - o[axis]) / d[axis];
        double tb = (bmax - o[axis]) / d[axis];
        // A negative direction reaches the upper face first, so the two are swapped.
        if (ta > tb)
            std::swap(ta, tb);
        lo = std::max(lo, ta);
        hi = std::min(hi, tb);
    }
    *enter = lo;
    *exit = hi;
    // enter is negative when the origin is inside the box.
    return lo <= hi;
}

void start_frame(WalkFrame* f, const WalkRay* ray, const OctreeNode* node, double t0, double t1)
{
    f->node = node;
    f->t0 = t0;
    f->t1 = t1;
    f->octant = -1;
    const double o[3] = {ray->origin.x, ray->origin.y, ray->origin.z};
    const double d[3] = {ray->direction.x, ray->direction.y, ray->direction.z};
    int octant = 0;
    int crossed = 0;
    for (size_t axis = 0; axis < 3; ++axis) {
        float lo = node->box[2 * axis];
        float hi = node->box[2 * axis + 1];
        // The midpoint is computed in float, so the mid-planes match the octants' own bounds
        // exactly.
        double mid = lo + (hi - lo) * 0.5f; // as the octants were made
        bool upper;
        if (d[axis] == 0.0) {
            f->tm[axis] = HUGE_VAL;
            upper = o[axis] >= mid;
            // A parallel ray never crosses this mid-plane, so the axis counts as done from the
            // start.
            crossed |= 1 << axis;
        } else {
            double tm = (mid - o[axis]) / d[axis];
            f->tm[axis] = tm;
            if (tm <= t0) {
                crossed |= 1 << axis; // already on the far side at entry
                upper = d[axis] > 0.0;
            } else {
                // The crossing still lies ahead, so the ray starts on the side it comes from. With
                // d.x > 0, for example, that is the lower half.
                upper = d[axis] < 0.0;
            }
        }
        if (upper)
            octant |= 1 << axis;
    }
    f->crossed = crossed;
    f->tEnter = t0;
    // The 0x100 bit makes the first next_octant return the entry octant unchanged.
    f->octant = octant | 0x100; // not yet visited
}

// Moves to the next octant of the frame; false when the ray leaves the node.
bool next_octant(WalkFrame* f)
{
    if (f->octant & 0x100) {
        f->octant &= 0xff;
        return true;
    }
    double next = HUGE_VAL;
    for (size_t axis = 0; axis < 3; ++axis)
        if (!(f->crossed & (1 << axis)) && f->tm[axis] < next)
            next = f->tm[axis];
    // That crossing lies at or beyond the node's exit, so the ray leaves the node.
    if (next >= f->t1)
        return false;
    for (size_t axis = 0; axis < 3; ++axis)
        if (!(f->crossed & (1 << axis)) && f->tm[axis] == next) {
            f->crossed |= 1 << axis;
            f->octant ^= 1 << axis;
        }
    f->tEnter = next;
    return true;
}

// End of the current octant's span.
double octant_exit(const WalkFrame* f)
{
    // The current octant ends at the next crossing still ahead, or at the node's exit.
    double exit = f->t1;
    for (size_t axis = 0; axis < 3; ++axis)
        if (!(f->crossed & (1 << axis)) && f->tm[axis] < exit)
            exit = f->tm[axis];
    return exit;
}

void clear_marks(Marked& marked, OctreeItem* const* grounds, int groundCount)
{
    for (OctreeItem* item : marked)
        item->kind &= 0x3fff;
    marked.clear();
    for (int i = 0; i < groundCount; ++i)
        grounds[i]->kind &= 0x3fff;
}

void walk_cells(Octree* tree, Marked& marked, WalkRay* ray)
{
    const OctreeNode* root = tree->root;
    if (!root)
        return;
    double enter, exit;
    // The ray misses the root box, or the box lies entirely behind the origin.
    if (!slab_span(ray, root->box, &enter, &exit) || exit < 0.0)
        return;
    // An origin inside the box starts the walk at t = 0.
    double t0 = enter > 0.0 ? enter : 0.0;
    // A ground hit nearer than the box ends the walk.
    if (t0 > hit_limit(ray))
        return;
    // A root with items is a leaf and the only cell.
    if (root->items) {
        reference_cell_items(marked, ray, root->items, root->count);
        return;
    }

    // Depth + 2 frames are enough. Deeper nodes are skipped by the check below.
    WalkFrame stack[OCTREE_MAX_DEPTH + 2];
    int top = 0;
    start_frame(&stack[0], ray, root, t0, exit);
    while (top >= 0) {
        WalkFrame* f = &stack[top];
        if (!next_octant(f)) {
            --top;
            continue;
        }
        if (f->tEnter > hit_limit(ray))
            return; // every later cell begins beyond the nearest hit
        const OctreeNode* c = f->node->child[f->octant];
        if (!c)
            continue;
        double cExit = octant_exit(f);
        if (c->items) {
            reference_cell_items(marked, ray, c->items, c->count);
            // A hit inside this cell cannot be beaten by a later cell. A hit beyond cExit can
            // still be beaten by an item further on, so the walk goes on.
            if (ray->item && double(ray->t) <= cExit)
                return;
            continue;
        }
        if (top + 1 < OCTREE_MAX_DEPTH + 2)
            start_frame(&stack[++top], ray, c, f->tEnter, cExit);
    }
}

} // namespace

void reference_walk(Octree* tree, WalkRay* ray, const WalkMark* marks, int markCount,
                    OctreeItem* const* grounds, int groundCount)
{
    // The result is reset, so the walk always starts with no hit.
    ray->item = nullptr;
    ray->kind = 0;
    ray->t = 0.0f;
    Marked marked;

    for (int i = 0; i < markCount; ++i) {
        OctreeItem* item = marks[i].item;
        if (!item)
            continue;
        bool wasMarked = (item->kind & ITEM_MARKED) != 0;
        // A start mark replaces the item's whole kind word with the mark's word and the marked
        // bit.
        item->kind = marks[i].word | ITEM_MARKED;
        // Only newly marked non-ground items need the list. Grounds are cleared from the grounds
        // array.
        if (!wasMarked && (item->kind & ITEM_KIND_MASK) != ITEM_GROUND)
            marked.push_back(item);
    }

    const Vector& o = ray->origin;
    const Vector& d = ray->direction;
    // Grounds are treated as horizontal planes at height p[0].z, so a ray with no z direction
    // never meets one.
    if (d.z != 0.0f) {
        for (int i = 0; i < groundCount; ++i) {
            OctreeItem* g = grounds[i];
            if (g->kind & ITEM_MARKED)
                continue;
            double h = g->p[0].z;
            // An origin lying on the ground plane does not hit it.
            if (h == o.z)
                continue;
            double t = (h - o.z) / d.z;
            // Written as !(t > 0.0), this rejects zero and NaN as well as negative t.
            if (!(t > 0.0))
                continue;
            // With <= here, a later ground at an equal distance takes the hit.
            if (!ray->item || t <= ray->t) {
                g->kind = ITEM_MARKED | ITEM_GROUND;
                ray->item = g;
                ray->kind = g->kind;
                ray->t = static_cast<float>(t);
            }
        }
    }

    // Faces in the cells replace the ground hit only when strictly nearer.
    walk_cells(tree, marked, ray);
    clear_marks(marked, grounds, groundCount);
}
