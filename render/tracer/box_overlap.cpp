// Whether an item touches a cell: the sphere's surface against the box, and
// the triangle against the box by corner outcodes and, when they cannot
// decide, by clipping the triangle to the box. Splitting a node asks this of
// all eight octants at once: a corner's outcodes against every octant come
// from four comparisons per axis (the box's faces and its mid-plane).
#include "render/tracer/octree.h"

#include <algorithm>
#include <utility>

int point_outcode(const float box[6], const double p[3])
{
    int code = 0;
    for (size_t axis = 0; axis < 3; ++axis) {
        int below = 32 >> (2 * axis);
        if (p[axis] < box[2 * axis])
            code |= below;
        else if (p[axis] > box[2 * axis + 1])
            code |= below >> 1;
    }
    return code;
}

bool box_sphere_overlap(const float box[6], const Vector& centre, double radius)
{
    const double c[3] = {centre.x, centre.y, centre.z};
    double near2 = 0.0;
    double far2 = 0.0;
    for (size_t axis = 0; axis < 3; ++axis) {
        double lo = box[2 * axis];
        double hi = box[2 * axis + 1];
        double v = c[axis];
        if (v < lo)
            near2 += (lo - v) * (lo - v);
        else if (v > hi)
            near2 += (v - hi) * (v - hi);
        double far = std::max(v - lo, hi - v);
        far2 += far * far;
    }
    double r2 = radius * radius;
    // The surface passes through the box: its nearest point lies within the
    // radius and its farthest corner does not.
    return near2 <= r2 && far2 > r2;
}

namespace {

struct ClipPoint {
    double p[3];
};

// Keeps the part of the polygon on the inner side of one slab plane
// (borders included); returns the new point count.
int clip_plane(const ClipPoint* in, int n, ClipPoint* out, int axis, double bound, bool upper)
{
    auto inside = [&](const ClipPoint& q) {
        return upper ? q.p[axis] <= bound : q.p[axis] >= bound;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipPoint& a = in[i];
        const ClipPoint& b = in[i + 1 < n ? i + 1 : 0];
        bool ia = inside(a);
        bool ib = inside(b);
        if (ia)
            out[m++] = a;
        if (ia != ib) {
            double t = (bound - a.p[axis]) / (b.p[axis] - a.p[axis]);
            ClipPoint q;
            for (int k = 0; k < 3; ++k)
                q.p[k] = a.p[k] + (b.p[k] - a.p[k]) * t;
            q.p[axis] = bound;
            out[m++] = q;
        }
    }
    return m;
}

} // namespace

namespace {

// The triangle clipped to the box keeps some part: the test for corners the
// outcodes cannot decide.
bool face_clips_into_box(const float box[6], const Vector corners[3])
{
    ClipPoint a[12];
    ClipPoint b[12];
    for (int i = 0; i < 3; ++i) {
        a[i].p[0] = corners[i].x;
        a[i].p[1] = corners[i].y;
        a[i].p[2] = corners[i].z;
    }
    ClipPoint* poly = a;
    ClipPoint* spare = b;
    int n = 3;
    for (int plane = 0; plane < 6 && n > 0; ++plane) {
        const int axis = plane / 2;
        const bool upper = plane & 1;
        const double bound = box[plane];
        // A plane that keeps every point would only copy the polygon.
        bool keepsAll = true;
        for (int i = 0; i < n; ++i)
            keepsAll = keepsAll && (upper ? poly[i].p[axis] <= bound : poly[i].p[axis] >= bound);
        if (keepsAll)
            continue;
        n = clip_plane(poly, n, spare, axis, bound, upper);
        std::swap(poly, spare);
    }
    return n > 0;
}

float box_mid(const float box[6], int axis)
{
    const float lo = box[2 * axis];
    const float hi = box[2 * axis + 1];
    return lo + (hi - lo) * 0.5f;
}

} // namespace

bool box_face_overlap(const float box[6], const Vector corners[3])
{
    int codes[3];
    for (int i = 0; i < 3; ++i) {
        const double p[3] = {corners[i].x, corners[i].y, corners[i].z};
        codes[i] = point_outcode(box, p);
        if (codes[i] == 0)
            return true;
    }
    if (codes[0] & codes[1] & codes[2])
        return false;
    return face_clips_into_box(box, corners);
}

void octant_box(const float box[6], int k, float out[6])
{
    for (size_t axis = 0; axis < 3; ++axis) {
        const float mid = box_mid(box, axis);
        if (k & (1 << axis)) {
            out[2 * axis] = mid;
            out[2 * axis + 1] = box[2 * axis + 1];
        } else {
            out[2 * axis] = box[2 * axis];
            out[2 * axis + 1] = mid;
        }
    }
}

uint8_t octant_overlap_mask(const float box[6], const OctreeItem* item)
{
    uint8_t mask = 0;
    float octant[6];
    if ((item->kind & ITEM_KIND_MASK) == ITEM_SPHERE) {
        for (int k = 0; k < 8; ++k) {
            octant_box(box, k, octant);
            if (box_sphere_overlap(octant, item->p[0], item->n))
                mask = static_cast<uint8_t>(mask | (1 << k));
        }
        return mask;
    }
    float lo[3], hi[3], mid[3];
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = box[2 * axis];
        hi[axis] = box[2 * axis + 1];
        mid[axis] = box_mid(box, axis);
    }
    const float corner[3][3] = {{item->p[0].x, item->p[0].y, item->p[0].z},
                                {item->p[1].x, item->p[1].y, item->p[1].z},
                                {item->p[2].x, item->p[2].y, item->p[2].z}};
    // Most faces lie in one octant: each corner inside the box and strictly
    // on the same side of every mid-plane. Every other octant then sees all
    // three corners outside across a mid-plane.
    int octantOf[3];
    bool strict = true;
    for (int i = 0; i < 3; ++i) {
        int k = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float v = corner[i][axis];
            strict = strict & (v >= lo[axis]) & (v <= hi[axis]) & (v != mid[axis]);
            k |= (v > mid[axis]) << axis;
        }
        octantOf[i] = k;
    }
    if (strict && octantOf[0] == octantOf[1] && octantOf[0] == octantOf[2])
        return static_cast<uint8_t>(1 << octantOf[0]);

    // Per axis, the octants (as bits) on its lower and its upper side; a
    // corner's outcode against octant k is zero on an axis when it lies
    // within k's half there, and two corners share an outside bit when both
    // lie beyond the same face of k's half. These masks give, for all eight
    // octants at once, the outcome of the outcode rule: a corner inside
    // touches; a face all of whose corners lie beyond one face misses.
    static constexpr uint8_t LOWER[3] = {0x55, 0x33, 0x0f};
    uint8_t outside = 0;
    uint8_t cornerIn[3] = {0xff, 0xff, 0xff};
    for (int axis = 0; axis < 3; ++axis) {
        const uint8_t lower = LOWER[axis];
        const uint8_t upper = static_cast<uint8_t>(~lower);
        bool allBelowLo = true, allAboveMid = true, allBelowMid = true, allAboveHi = true;
        for (int i = 0; i < 3; ++i) {
            const float v = corner[i][axis];
            const bool belowLo = v<lo[axis], aboveMid = v> mid[axis];
            const bool belowMid = v<mid[axis], aboveHi = v> hi[axis];
            const uint8_t halves = static_cast<uint8_t>((!belowLo && !aboveMid ? lower : 0) |
                                                        (!belowMid && !aboveHi ? upper : 0));
            cornerIn[i] &= halves;
            allBelowLo = allBelowLo && belowLo;
            allAboveMid = allAboveMid && aboveMid;
            allBelowMid = allBelowMid && belowMid;
            allAboveHi = allAboveHi && aboveHi;
        }
        outside |= static_cast<uint8_t>((allBelowLo || allAboveMid ? lower : 0) |
                                        (allBelowMid || allAboveHi ? upper : 0));
    }
    const uint8_t inside = static_cast<uint8_t>(cornerIn[0] | cornerIn[1] | cornerIn[2]);
    mask = inside;
    // The rest: the face clipped to the octant decides.
    for (unsigned open = static_cast<uint8_t>(~(inside | outside)); open != 0; open &= open - 1) {
        const int k = __builtin_ctz(open);
        octant_box(box, k, octant);
        if (face_clips_into_box(octant, item->p))
            mask = static_cast<uint8_t>(mask | (1 << k));
    }
    return mask;
}
