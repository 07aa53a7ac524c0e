// The exact tests of a ray against the items of a cell: spheres and
// triangles, each item at most once per ray through the marks in its kind
// word. The triangle test evaluates all its conditions and decides once, so
// that the tests of a cell's items run without a branch per condition; in a
// leaf with search boxes only the items whose box the ray passes are tested.
#include "render/tracer/ray_tests.h"

#include "core/model/object.h"
#include "render/tracer/leaf_bounds.h"

#include <cfloat>
#include <cmath>

double ray_from_points(WalkRay* ray, const Vector& p1, const Vector& p2)
{
    ray->origin = p1;
    Vector d;
    vsub(&d, &p2, &p1);
    double length = vnormalize(&d);
    ray->direction = d;
    return length;
}

bool item_is_fog(const OctreeItem* item)
{
    return item->object && item->object->fog_length > 0.0f;
}

int ray_sphere(WalkRay* ray, OctreeItem* item)
{
    const Vector& c = item->p[0];
    double r = item->n;
    const Vector& o = ray->origin;
    const Vector& d = ray->direction;
    double vx = double(o.x) - c.x, vy = double(o.y) - c.y, vz = double(o.z) - c.z;
    double dd = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    if (dd == 0.0)
        return 0;
    double b = (d.x * vx + d.y * vy + d.z * vz) / dd;
    double disc = b * b + r * r - (vx * vx + vy * vy + vz * vz);
    if (disc < 0.0)
        return 0;
    double s = std::sqrt(disc);
    double t;
    if (item->kind == ITEM_START_INSIDE) {
        // The ray starts inside this sphere: only its far side counts.
        t = s - b;
        item->kind &= ~ITEM_OUTSIDE;
        if (!(t > 0.0))
            return 0;
    } else {
        t = -s - b;
        if (t > 0.0) {
            item->kind |= ITEM_OUTSIDE;
        } else {
            item->kind &= ~ITEM_OUTSIDE;
            t = s - b;
            if (!(t > 0.0))
                return 0;
        }
    }
    if (ray->item && !(t < ray->t))
        return 0;
    ray->t = static_cast<float>(t);
    ray->item = item;
    ray->kind = item->kind;
    return 1;
}

namespace {

// The ray's origin and direction widened once for all the tests of a walk.
struct RayValues {
    double o[3];
    double d[3];
};

RayValues ray_values(const WalkRay* ray)
{
    return {{ray->origin.x, ray->origin.y, ray->origin.z},
            {ray->direction.x, ray->direction.y, ray->direction.z}};
}

// The triangle test; the hit's distance and face coordinates when it is the
// new nearest one. The conditions are those of a test that returns at the
// first failing one, in the same arithmetic, so the outcome is the same.
inline bool face_test(const RayValues& r, const WalkRay* ray, const OctreeItem* item, double* tOut,
                      double* aOut, double* bOut)
{
    const Vector& n = item->normal;
    const double dn = r.d[0] * n.x + r.d[1] * n.y + r.d[2] * n.z;
    const Vector& p0 = item->p[0];
    const double px = double(p0.x) - r.o[0], py = double(p0.y) - r.o[1], pz = double(p0.z) - r.o[2];
    const double t = (n.x * px + n.y * py + n.z * pz) / dn;
    const double wx = r.d[0] * t - px, wy = r.d[1] * t - py, wz = r.d[2] * t - pz;
    const Vector& u = item->p[1];
    const Vector& v = item->p[2];
    const double a = u.x * wx + u.y * wy + u.z * wz;
    const double b = v.x * wx + v.y * wy + v.z * wz;
    const double k = item->k;
    const double e = k >= 0.0 ? item->m - (k * a + b) : (k * b - a) + item->n;
    // Zero or denormal: parallel to the face.
    const bool miss = (std::fabs(dn) < FLT_MIN) | (t < 0.0) | (a < FACE_EDGE_TOLERANCE) |
                      (b < FACE_EDGE_TOLERANCE) | (e < FACE_EDGE_TOLERANCE) |
                      (ray->item != nullptr && !(t < ray->t));
    *tOut = t;
    *aOut = a;
    *bOut = b;
    return !miss;
}

void accept_face(WalkRay* ray, OctreeItem* item, double t, double a, double b)
{
    ray->t = static_cast<float>(t);
    ray->item = item;
    ray->kind = item->kind;
    ray->a = static_cast<float>(a);
    ray->b = static_cast<float>(b);
}

} // namespace

int ray_face(WalkRay* ray, OctreeItem* item)
{
    double t, a, b;
    if (!face_test(ray_values(ray), ray, item, &t, &a, &b))
        return 0;
    accept_face(ray, item, t, a, b);
    return 1;
}

namespace {

// Asks for both lines of memory an item's test reads.
inline void prefetch_item(const OctreeItem* item)
{
    const char* at = reinterpret_cast<const char*>(item);
    __builtin_prefetch(at);
    __builtin_prefetch(at + sizeof(OctreeItem) - 1);
}

// One item of a cell: marked on its first test; 1 when it became the
// nearest hit.
inline int test_item(Octree* tree, WalkRay* ray, const RayValues& r, OctreeItem* item)
{
    const uint16_t kind = item->kind;
    if (kind & ITEM_MARKED) {
        if (kind != ITEM_START_INSIDE)
            return 0;
    } else {
        item->kind = static_cast<uint16_t>(kind | ITEM_MARKED);
        if (tree->markedCount < tree->markedCapacity)
            tree->marked[tree->markedCount++] = item;
    }
    if (ray->shadow && tree->anyFog && item_is_fog(item))
        return 0;
    switch (kind & ITEM_KIND_MASK) {
    case ITEM_SPHERE:
        return ray_sphere(ray, item);
    case ITEM_SMOOTH_FACE:
    case ITEM_FLAT_FACE: {
        double t, a, b;
        if (!face_test(r, ray, item, &t, &a, &b))
            return 0;
        accept_face(ray, item, t, a, b);
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

int test_cell_items(Octree* tree, WalkRay* ray, OctreeItem* const* items, int count)
{
    const RayValues r = ray_values(ray);
    for (int i = count - 1; i >= 0; --i)
        prefetch_item(items[i]);
    int hit = 0;
    for (int i = count - 1; i >= 0; --i)
        hit |= test_item(tree, ray, r, items[i]);
    return hit;
}

namespace {

// The items from first to first + 3 whose search box the ray passes before
// its nearest hit, tested from the last to the first, as every cell is.
inline int test_four(Octree* tree, WalkRay* ray, const RayValues& r, const OctreeNode* leaf,
                     LeafRay* grid, double enter, const uint8_t* bounds, long row, int32_t first)
{
    // Boxes that begin beyond the nearest hit hold no nearer one.
    if (ray->item)
        grid->limit = static_cast<float>(double(ray->t) - enter);
    unsigned meets = leaf_ray_meets4(*grid, bounds, row, first);
    if (first + 4 > leaf->count)
        meets &= (1u << (leaf->count - first)) - 1;
    // The items lie apart in memory: ask for all of them before the first test.
    for (unsigned m = meets; m != 0; m &= m - 1)
        prefetch_item(leaf->items[first + __builtin_ctz(m)]);
    int hit = 0;
    while (meets) {
        const int i = 31 - __builtin_clz(meets);
        meets &= ~(1u << i);
        hit |= test_item(tree, ray, r, leaf->items[first + i]);
    }
    return hit;
}

} // namespace

int test_leaf_items(Octree* tree, WalkRay* ray, const OctreeNode* leaf, double enter)
{
    if (!leaf->searchBoxes)
        return test_cell_items(tree, ray, leaf->items, leaf->count);
    const uint8_t* bounds = leaf_search_boxes(leaf);
    const RayValues r = ray_values(ray);
    LeafRay grid;
    leaf_ray_set(&grid, leaf->box, r.o, r.d, enter);
    const long row = leaf_bounds_row(leaf->count);
    int hit = 0;
    const int32_t groups = leaf_group_count(leaf->count);
    if (groups == 0) {
        for (int32_t first = (leaf->count - 1) & ~3; first >= 0; first -= 4)
            hit |= test_four(tree, ray, r, leaf, &grid, enter, bounds, row, first);
        return hit;
    }
    // Four groups of four items at a time: only the groups whose box the ray
    // passes are looked into, the last first.
    const uint8_t* groupBounds = leaf_group_boxes(leaf);
    const long groupRow = leaf_bounds_row(groups);
    for (int32_t firstGroup = (groups - 1) & ~3; firstGroup >= 0; firstGroup -= 4) {
        if (ray->item)
            grid.limit = static_cast<float>(double(ray->t) - enter);
        unsigned meets = leaf_ray_meets4(grid, groupBounds, groupRow, firstGroup);
        if (firstGroup + 4 > groups)
            meets &= (1u << (groups - firstGroup)) - 1;
        while (meets) {
            const int g = 31 - __builtin_clz(meets);
            meets &= ~(1u << g);
            hit |= test_four(tree, ray, r, leaf, &grid, enter, bounds, row, 4 * (firstGroup + g));
        }
    }
    return hit;
}
