#include "geometry/path/spline_rings.h"

#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

#include <cmath>

namespace {

// A direction in the x-z plane, normalised; false when it has no length.
bool planar_unit(double x, double z, Vector* out)
{
    const double length = std::hypot(x, z);
    if (!(length > 0.0))
        return false;
    vset(out, x / length, 0.0, z / length);
    return true;
}

// The direction of travel leaving knot k (its outgoing handle, else the
// chord to the next knot) and arriving at it. A handle of length 0 keeps
// its direction; only a handle without a direction takes the chord.
bool leaving(const Knot* knots, int count, int k, Vector* d)
{
    const Knot& K = knots[k];
    if (planar_unit(K.frame.axes.Z.x, K.frame.axes.Z.z, d))
        return true;
    const int n = knot_next(&K, count);
    return n >= 0 && planar_unit(double(knots[n].frame.origin.x) - K.frame.origin.x,
                                 double(knots[n].frame.origin.z) - K.frame.origin.z, d);
}

bool arriving(const Knot* knots, int count, int k, Vector* d)
{
    const Knot& K = knots[k];
    if (planar_unit(-K.frame.axes.X.x, -K.frame.axes.X.z, d))
        return true;
    const int p = knot_prev(&K, count);
    return p >= 0 && planar_unit(double(K.frame.origin.x) - knots[p].frame.origin.x,
                                 double(K.frame.origin.z) - knots[p].frame.origin.z, d);
}

// The left-hand normal of a direction of travel: outward on a clockwise
// outline.
void left_normal(const Vector& d, double sense, Vector* n)
{
    vset(n, -d.z * sense, 0.0, d.x * sense);
}

} // namespace

void knot_offset_normal(const Knot* knots, int count, int k, Vector* normal, double* scale)
{
    const Knot& K = knots[k];
    const double sense = (K.flags & KNOT_REVERSED) ? -1.0 : 1.0;
    Vector out{0, 0, 0}, in{0, 0, 0};
    const bool hasOut = leaving(knots, count, k, &out);
    const bool hasIn = arriving(knots, count, k, &in);
    *scale = 1.0;
    vset(normal, 0.0, 0.0, 0.0);
    if (!hasOut && !hasIn)
        return;
    Vector nOut{0, 0, 0}, nIn{0, 0, 0};
    if (hasOut)
        left_normal(out, sense, &nOut);
    if (hasIn)
        left_normal(in, sense, &nIn);
    if (!(K.flags & KNOT_DISCONTINUOUS) || !hasOut || !hasIn) {
        *normal = hasOut ? nOut : nIn;
        return;
    }
    const double sx = double(nOut.x) + nIn.x, sz = double(nOut.z) + nIn.z;
    const double length = std::hypot(sx, sz);
    if (length < 1e-6) {
        *normal = nOut; // a spike: the sides turn back on each other
        return;
    }
    vset(normal, sx / length, 0.0, sz / length);
    *scale = std::min(2.0 / length, RING_CORNER_LIMIT);
}

std::vector<Knot> offset_knots(const Knot* knots, int count, double width)
{
    std::vector<Knot> moved(knots, knots + count);
    for (int k = 0; k < count; ++k) {
        Vector normal;
        double scale;
        knot_offset_normal(knots, count, k, &normal, &scale);
        vaddscaled(&moved[k].frame.origin, &knots[k].frame.origin, width * scale, &normal);
    }
    for (int k = 0; k < count; ++k) {
        const int n = knot_next(&knots[k], count);
        if (n < 0)
            continue;
        const double before = vdist(&knots[k].frame.origin, &knots[n].frame.origin);
        if (!(before > 0.0))
            continue;
        const double ratio = vdist(&moved[k].frame.origin, &moved[n].frame.origin) / before;
        moved[k].lengths[KNOT_SIDE_Z] = float(knots[k].lengths[KNOT_SIDE_Z] * ratio);
        moved[n].lengths[KNOT_SIDE_X] = float(knots[n].lengths[KNOT_SIDE_X] * ratio);
    }
    return moved;
}

Vector ring_point(const Knot* knots, int count, const OutlinePoint& point)
{
    const Knot& a = knots[point.knot];
    if (point.t == 0.0f)
        return a.frame.origin;
    const int n = knot_next(&a, count);
    if (n < 0)
        return a.frame.origin;
    const SegmentCubic cubic = knot_segment_cubic(&a, &knots[n]);
    Vector at;
    segment_point(&at, &cubic, point.t);
    return at;
}
