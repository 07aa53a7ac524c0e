// Whether an item touches a cell: the sphere's surface against the box, and
// the triangle against the box by corner outcodes and, when they cannot
// decide, by clipping the triangle to the box. Splitting a node asks this of
// all eight octants at once: a corner's outcodes against every octant come
// from four comparisons per axis (the box's faces and its mid-plane).
#include "render/tracer/octree.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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

// The octants on the lower side of each axis's mid-plane (as bits); the
// rest lie on its upper side.
constexpr uint8_t LOWER[3] = {0x55, 0x33, 0x0f};

// For the axes (as bits l and u) on which a point or a face lies in the
// lower or the upper half: the octants that hold it on every axis, and the
// octants it misses on some axis.
struct OctantTables {
    uint8_t holding[64];
    uint8_t missed[64];
};

constexpr OctantTables make_octant_tables()
{
    OctantTables t{};
    for (unsigned index = 0; index < 64; ++index) {
        const unsigned l = index & 7, u = index >> 3;
        unsigned hold = 0xff, miss = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const unsigned halves = ((l >> axis) & 1 ? LOWER[axis] : 0u) |
                                    ((u >> axis) & 1 ? 0xffu & ~unsigned(LOWER[axis]) : 0u);
            hold &= halves;
            miss |= halves;
        }
        t.holding[index] = static_cast<uint8_t>(hold);
        t.missed[index] = static_cast<uint8_t>(miss);
    }
    return t;
}

constexpr OctantTables OCTANT_TABLES = make_octant_tables();

// Where each corner of the face lies against the box, a bit per axis (bit 0
// x): inside the box and off its mid-plane, above the mid-plane, below the
// low face, below the mid-plane, above the high face. Comparisons with a
// coordinate that is not a number are false, as in the scalar rule.
void corner_sides(const float box[6], const OctreeItem* item, unsigned strict[3],
                  unsigned aboveMid[3], unsigned belowLo[3], unsigned belowMid[3],
                  unsigned aboveHi[3])
{
    float lo[3], hi[3], mid[3];
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = box[2 * axis];
        hi[axis] = box[2 * axis + 1];
        mid[axis] = box_mid(box, axis);
    }
#if defined(__SSE2__)
    const __m128 lo4 = _mm_setr_ps(lo[0], lo[1], lo[2], 0.0f);
    const __m128 hi4 = _mm_setr_ps(hi[0], hi[1], hi[2], 0.0f);
    const __m128 mid4 = _mm_setr_ps(mid[0], mid[1], mid[2], 0.0f);
    for (int i = 0; i < 3; ++i) {
        const Vector& p = item->p[i];
        const __m128 v = _mm_setr_ps(p.x, p.y, p.z, 0.0f);
        const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(v, lo4), _mm_cmple_ps(v, hi4)),
                                     _mm_cmpneq_ps(v, mid4));
        strict[i] = static_cast<unsigned>(_mm_movemask_ps(in)) & 7;
        aboveMid[i] = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(v, mid4))) & 7;
        belowLo[i] = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(v, lo4))) & 7;
        belowMid[i] = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(v, mid4))) & 7;
        aboveHi[i] = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(v, hi4))) & 7;
    }
#else
    for (int i = 0; i < 3; ++i) {
        const float v[3] = {item->p[i].x, item->p[i].y, item->p[i].z};
        strict[i] = aboveMid[i] = belowLo[i] = belowMid[i] = aboveHi[i] = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const unsigned bit = 1u << axis;
            const float c = v[axis];
            strict[i] |= (c >= lo[axis] && c <= hi[axis] && c != mid[axis]) ? bit : 0;
            aboveMid[i] |= c > mid[axis] ? bit : 0;
            belowLo[i] |= c < lo[axis] ? bit : 0;
            belowMid[i] |= c < mid[axis] ? bit : 0;
            aboveHi[i] |= c > hi[axis] ? bit : 0;
        }
    }
#endif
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
    // Per corner, a bit per axis for where it lies: strictly inside the box
    // and off the mid-plane (strict), above the mid-plane, and beyond each
    // face of the two halves.
    unsigned strict[3], aboveMid[3], belowLo[3], belowMid[3], aboveHi[3];
    corner_sides(box, item, strict, aboveMid, belowLo, belowMid, aboveHi);
    // Most faces lie in one octant: each corner inside the box and strictly
    // on the same side of every mid-plane. Every other octant then sees all
    // three corners outside across a mid-plane.
    if ((strict[0] & strict[1] & strict[2]) == 7 && aboveMid[0] == aboveMid[1] &&
        aboveMid[0] == aboveMid[2])
        return static_cast<uint8_t>(1 << aboveMid[0]);

    // A corner's outcode against octant k is zero on an axis when it lies
    // within k's half there, and two corners share an outside bit when both
    // lie beyond the same face of k's half. The tables give, for all eight
    // octants at once, the outcome of the outcode rule: a corner inside
    // touches; a face all of whose corners lie beyond one face misses.
    uint8_t inside = 0;
    for (int i = 0; i < 3; ++i) {
        const unsigned inLower = ~(belowLo[i] | aboveMid[i]) & 7;
        const unsigned inUpper = ~(belowMid[i] | aboveHi[i]) & 7;
        inside = static_cast<uint8_t>(inside | OCTANT_TABLES.holding[inLower | inUpper << 3]);
    }
    const unsigned lowerOut = (belowLo[0] & belowLo[1] & belowLo[2]) |
                              (aboveMid[0] & aboveMid[1] & aboveMid[2]);
    const unsigned upperOut = (belowMid[0] & belowMid[1] & belowMid[2]) |
                              (aboveHi[0] & aboveHi[1] & aboveHi[2]);
    const uint8_t outside = OCTANT_TABLES.missed[lowerOut | upperOut << 3];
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
