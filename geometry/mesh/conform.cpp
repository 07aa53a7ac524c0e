/*
 * Moves the points of the picked objects onto a sphere, around a cylinder or along an open path;
 * each mapping reads a point in a local frame, bends it there and writes it back to the world.
 * conform_objects settles the frame or the path once. For a path it also sums the length and
 * measures the Y extent of the points that will move in a first pass. It then sends every moving
 * point of every target through one Conformer and, outside point mode, lets each target's axes and
 * sizes follow. The sphere and cylinder frame is copied from the first picked object before any
 * point moves, so every target sees that frame unchanged.
 */
#include "geometry/mesh/conform.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "geometry/mesh/shaping_targets.h"
#include "geometry/path/segment.h"

#include <cmath>
#include <numbers>
#include <vector>

ConformParams conform_defaults(int kind)
{
    // Only the kind is set; radius, extent and path keep the struct's own defaults.
    ConformParams p;
    p.kind = kind;
    return p;
}

void conform_point_to_sphere(Vector* point, double R, double r, const AxisFrame& frame)
{
    if (r == 0.0 || !std::isfinite(r))
        return;
    Vector q;
    world_to_local(&q, &frame, point);
    // theta is the direction around local Y and d the distance from it; phi grows with d so that d
    // = r gives π/2, and the height y shrinks the radius to R - y. Example: R 50, r 160, a point
    // at x 160, y 0 lands at (50, 50, 0) on the equator, while the origin stays put.
    const double theta = std::atan2(double(q.z), double(q.x));
    const double d = std::sqrt(double(q.x) * q.x + double(q.z) * q.z);
    const double phi = (d / r) * std::numbers::pi / 2;
    const double s = (R - q.y) * std::sin(phi);
    Vector out;
    vset(&out, s * std::cos(theta), R - (R - q.y) * std::cos(phi), s * std::sin(theta));
    local_to_world(point, &out, &frame);
}

void conform_point_to_cylinder(Vector* point, double R, double W, const AxisFrame& frame)
{
    if (W == 0.0 || !std::isfinite(W))
        return;
    Vector q;
    world_to_local(&q, &frame, point);
    // x = W gives phi π, so a point at y 0 lands 2R above the origin on the far side; z is kept as
    // it was.
    const double phi = (q.x / W) * std::numbers::pi;
    Vector out;
    vset(&out, (R - q.y) * std::sin(phi), R - (R - q.y) * std::cos(phi), q.z);
    local_to_world(point, &out, &frame);
}

AxisFrame path_knot_frame_at(const Object* path, double s)
{
    const int count = path->knots ? path->knot_count : 0;
    if (count == 0)
        return path->frame;
    for (int i = 0; i + 1 < count; ++i) {
        // A knot's lengths[1] is taken as the length of the segment it starts; whole segments are
        // subtracted until s falls inside one.
        const double segment = path->knots[i].lengths[1];
        if (s > segment) {
            s -= segment;
            continue;
        }
        // A segment of no length has nowhere to go but its start.
        double t = segment > 0 ? s / segment : 0.0;
        // A negative s or a NaN clamps t to the segment's start.
        if (!(t >= 0))
            t = 0;
        // The knot is copied so that path_segment_frame can write the frame at t into the copy.
        Knot at = path->knots[i];
        path_segment_frame(&at, &path->knots[i], &path->knots[i + 1], t);
        return at.frame;
    }
    return path->knots[count - 1].frame;
}

void conform_point_to_path(Vector* point, const Object* path, double length, double lowest,
                           double range)
{
    Vector q;
    world_to_local(&q, &path->frame, point);
    // Example: lowest -10, range 20 and length 100 put a point at local y 0 at distance 50 along
    // the path.
    const double s = range != 0 ? ((q.y - lowest) / range) * length : 0.0;
    AxisFrame frame = path_knot_frame_at(path, s);
    Vector across;
    vset(&across, q.x, 0.0, q.z);
    local_to_world(point, &across, &frame);
}

const Object* find_conform_path(const List* objects, const char* name)
{
    const Object* path = find_object(name, objects, false);
    if (!path) {
        error_message("Can't find path object");
        return nullptr;
    }
    if (!(path->type & TYPE_PATH)) {
        error_message("Wrong type of path object");
        return nullptr;
    }
    if (path->type & TYPE_CLOSED_PATH) {
        error_message("Closed paths are not supported");
        return nullptr;
    }
    return path;
}

namespace {

struct Conformer {
    // Held by reference, so the params must outlive the conformer.
    const ConformParams& params;
    AxisFrame reference;
    const Object* path = nullptr;
    double length = 0, lowest = 0, range = 0;

    // Every kind other than sphere and cylinder is treated as the path.
    void operator()(Vector* p) const
    {
        switch (params.kind) {
        case CONFORM_SPHERE:
            conform_point_to_sphere(p, params.radius, params.extent, reference);
            break;
        case CONFORM_CYLINDER:
            conform_point_to_cylinder(p, params.radius, params.extent, reference);
            break;
        default:
            conform_point_to_path(p, path, length, lowest, range);
            break;
        }
    }
};

bool moves(const Object* object, int i, bool picked_only)
{
    // In point mode a point moves only when its object has marks and the point's mark is picked.
    return !picked_only || (object->point_marks && (object->point_marks[i] & OBJ_PICKED));
}

// The axes follow: the tips origin + axis/8 and the origin move like
// points; each axis is the moved tip less the moved origin, its size scaled
// by 8 times that length; then the axes are made orthonormal again, Z first.
void conform_axes(Object* object, const Conformer& conform)
{
    AxisFrame& f = object->frame;
    Vector tips[3];
    const Vector* axes[3] = {&f.axes.X, &f.axes.Y, &f.axes.Z};
    for (int k = 0; k < 3; ++k)
        vaddscaled(&tips[k], &f.origin, 0.125, axes[k]);
    Vector origin = f.origin;
    conform(&origin);
    for (int k = 0; k < 3; ++k)
        conform(&tips[k]);
    float* sizes[3] = {&object->size.x, &object->size.y, &object->size.z};
    Vector* out[3] = {&f.axes.X, &f.axes.Y, &f.axes.Z};
    for (int k = 0; k < 3; ++k) {
        Vector axis;
        vsub(&axis, &tips[k], &origin);
        // Example: a tip that ends 0.25 from the moved origin doubles the size along that axis, 8
        // times 0.25.
        double len = vnormalize(&axis);
        // A tip that fell onto the origin leaves that axis as it was.
        if (len > 0) {
            *out[k] = axis;
            *sizes[k] = static_cast<float>(*sizes[k] * 8.0 * len);
        }
    }
    f.origin = origin;
    orthonormalize_zxy(&f.axes);
}

} // namespace

int conform_objects(const List* objects, const List* picked, int pick_mode,
                    const ConformParams& params, const ObjectEditorHooks* hooks)
{
    // No picks means nothing to do, and that counts as success.
    const Object* first = first_picked_object(picked);
    if (!first)
        return 1;
    Conformer conform{params, first->frame};
    const bool picked_only = pick_mode == SHAPING_PICK_POINTS;
    std::vector<Object*> targets = shaping_targets(picked, pick_mode);
    if (params.kind == CONFORM_PATH) {
        conform.path = find_conform_path(objects, params.path.c_str());
        if (!conform.path)
            return 0;
        // The segments of an open path: every knot but the last starts one.
        for (int i = 0; i + 1 < conform.path->knot_count && conform.path->knots; ++i)
            conform.length += conform.path->knots[i].lengths[1];
        // First pass: the extent along the path's Y of what will move.
        bool seen = false;
        // When no point moves, lowest and high stay 0, and a range of 0 maps every point to the
        // path's start.
        double high = 0;
        for (Object* object : targets)
            for (int i = 0; object->points && i < object->point_count; ++i) {
                if (!moves(object, i, picked_only))
                    continue;
                Vector q;
                world_to_local(&q, &conform.path->frame, &object->points[i]);
                if (!seen || q.y < conform.lowest)
                    conform.lowest = q.y;
                if (!seen || q.y > high)
                    high = q.y;
                seen = true;
            }
        conform.range = high - conform.lowest;
    }
    for (Object* object : targets) {
        for (int i = 0; object->points && i < object->point_count; ++i)
            if (moves(object, i, picked_only))
                conform(&object->points[i]);
        // The path itself may be among the targets: its frame stays, so the
        // other objects still see it as it was measured.
        if (!picked_only && object != conform.path)
            conform_axes(object, conform);
        // Every target's cache is updated, even when none of its points moved.
        update_object_cache(object, hooks);
    }
    return 1;
}
