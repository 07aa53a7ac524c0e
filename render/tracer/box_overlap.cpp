// Whether an item touches a cell: the sphere's surface against the box, and
// the triangle against the box by corner outcodes and, when they cannot
// decide, by clipping the triangle to the box.
#include "render/tracer/octree.h"

#include <algorithm>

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
        const ClipPoint& b = in[(i + 1) % n];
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

bool box_face_overlap(const float box[6], const Vector corners[3])
{
    ClipPoint poly[12];
    ClipPoint next[12];
    int codes[3];
    for (int i = 0; i < 3; ++i) {
        poly[i].p[0] = corners[i].x;
        poly[i].p[1] = corners[i].y;
        poly[i].p[2] = corners[i].z;
        codes[i] = point_outcode(box, poly[i].p);
        if (codes[i] == 0)
            return true;
    }
    if (codes[0] & codes[1] & codes[2])
        return false;
    int n = 3;
    for (size_t axis = 0; axis < 3 && n > 0; ++axis) {
        n = clip_plane(poly, n, next, axis, box[2 * axis], false);
        n = clip_plane(next, n, poly, axis, box[2 * axis + 1], true);
    }
    return n > 0;
}
