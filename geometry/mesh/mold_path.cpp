/*
 * Builds and samples the path that Extrude follows. make_mold_path takes a snapshot: the knots of
 * a path object, with the length summed from each knot's second length entry, or the edges of any
 * other object as point pairs with their straight lengths. mold_path_at walks that snapshot by arc
 * distance to find a position and a direction. align_section_axes turns a section's axes so that
 * its Y axis points along that direction.
 */
#include "geometry/mesh/mold_path.h"

#include "core/model/object.h"
#include "geometry/path/segment.h"

#include <cmath>

MoldPath make_mold_path(const Object* object)
{
    MoldPath path;
    if (object->type & TYPE_PATH) {
        path.knots = true;
        path.closed = (object->type & TYPE_CLOSED_PATH) != 0;
        if (object->knots)
            path.knot_list.assign(object->knots, object->knots + object->knot_count);
        for (size_t i = 0; i < path.knot_list.size(); ++i)
            // An open path's last knot starts no segment.
            if (path.closed || i + 1 < path.knot_list.size())
                path.length += path.knot_list[i].lengths[1];
        return path;
    }
    const int ne = object->edges ? object->edge_count : 0;
    for (int e = 0; e < ne; ++e) {
        const Edge& edge = object->edges[e];
        // An edge whose point numbers are out of range adds neither points nor length.
        if (edge.p[0] >= object->point_count || edge.p[1] >= object->point_count)
            continue;
        const Vector& a = object->points[edge.p[0]];
        const Vector& b = object->points[edge.p[1]];
        path.chain_points.push_back(a);
        path.chain_points.push_back(b);
        path.length += vdist(&a, &b);
    }
    if (ne > 0 && !path.chain_points.empty()) {
        const Edge& first = object->edges[0];
        const Edge& last = object->edges[ne - 1];
        const Vector& end = path.chain_points.back();
        const Vector& start = path.chain_points.front();
        // The chain counts as closed when the last edge ends where the first begins, or when its
        // end and start points are exactly equal.
        path.closed =
            last.p[1] == first.p[0] || (end.x == start.x && end.y == start.y && end.z == start.z);
    }
    return path;
}

void mold_path_at(const MoldPath& path, double distance, bool last, Vector* position,
                  Vector* direction)
{
    *position = Vector{0, 0, 0};
    *direction = Vector{0, 1, 0};
    // With nothing to walk, the result stays at the origin with direction +Y.
    if (path.knots) {
        const int count = int(path.knot_list.size());
        if (count == 0)
            return;
        const Knot* k = path.knot_list.data();
        if (last && !path.closed) {
            *position = k[count - 1].frame.origin;
            *direction = k[count - 1].frame.axes.Y;
            return;
        }
        // A closed path has one more segment, from the last knot back to the first, through (i +
        // 1) % count.
        const int segments = path.closed ? count : count - 1;
        for (int i = 0; i < segments; ++i) {
            const double length = k[i].lengths[1];
            // A segment that the distance overruns is skipped, but the last segment takes whatever
            // remains; for example, lengths 10 and 20 with distance 25 give t = 0.75 on the
            // second.
            if (distance > length && i + 1 < segments) {
                distance -= length;
                continue;
            }
            // A segment of no length has nowhere to go but its start.
            double t = length > 0 ? distance / length : 0.0;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            Knot at = k[i];
            path_segment_frame(&at, &k[i], &k[(i + 1) % count], t);
            *position = at.frame.origin;
            *direction = at.frame.axes.Y;
            return;
        }
        *position = k[count - 1].frame.origin;
        *direction = k[count - 1].frame.axes.Y;
        return;
    }
    // The pieces are walked in edge order as stored, whether or not they join end to end.
    const int pieces = int(path.chain_points.size() / 2);
    for (int i = 0; i < pieces; ++i) {
        const Vector& a = path.chain_points[2 * i];
        const Vector& b = path.chain_points[2 * i + 1];
        const double length = vdist(&a, &b);
        if (distance > length && i + 1 < pieces) {
            distance -= length;
            continue;
        }
        double t = length > 0 ? distance / length : 0.0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        Vector d;
        vsub(&d, &b, &a);
        vaddscaled(position, &a, t, &d);
        // A piece of no length keeps the default direction +Y.
        if (vnormalize(&d) > 0)
            *direction = d;
        return;
    }
}

void align_section_axes(const Axes& base, Axes* out, const Vector& direction, int alignment)
{
    *out = base;
    if (alignment == MOLD_ALIGN_NONE)
        return;
    Vector t = direction;
    if (vnormalize(&t) == 0)
        return;
    Vector axis;
    // With a unit base Y, the length of Y × t is the sine of the angle between them and the dot
    // product is its cosine.
    vcross(&axis, &base.Y, &t);
    double sin = vnormalize(&axis);
    double cos = vdot(&base.Y, &t);
    // Y already lies along the direction, so the axes stay as they were.
    if (sin < 1e-9) {
        if (cos > 0)
            return;
        // Y turned right round: about X, which keeps the turn a rotation.
        axis = base.X;
        vnormalize(&axis);
        sin = 0.0;
        cos = -1.0;
    }
    vrotate(&out->X, &axis, cos, sin);
    vrotate(&out->Y, &axis, cos, sin);
    vrotate(&out->Z, &axis, cos, sin);
    // Y is set exactly to the direction, which removes rounding left by the rotation.
    out->Y = t;
    // X is rebuilt as (Y.y, −Y.x, 0), with no Z part; this is skipped when Y is almost parallel to
    // Z, where that vector would nearly vanish.
    if (alignment == MOLD_ALIGN_Y_X_HORIZONTAL && out->Y.z > -0.999 && out->Y.z < 0.999) {
        Vector x;
        vset(&x, out->Y.y, -double(out->Y.x), 0.0);
        vnormalize(&x);
        out->X = x;
        vcross(&out->Z, &out->X, &out->Y);
        vnormalize(&out->Z);
        // Negating both X and Z leaves Y unchanged and keeps Z = X × Y.
        if (vdot(&out->Y, &base.Z) < 0) {
            vneg(&out->X, &out->X);
            vneg(&out->Z, &out->Z);
        }
    }
}
