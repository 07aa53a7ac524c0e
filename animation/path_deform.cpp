// Bending an object along the path it follows (align to path with Conform
// Object or Conform Group).
#include "animation/follow_path.h"
#include "animation/stage_evaluator.h"
#include "animation/tracks.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"

namespace {

constexpr uint16_t CONFORM_GROUP = 0x0200;

// A point given along the object's frame (x and z sideways, y along the
// path) placed in the path's frame at s + y.
void bend_point(Vector* p, const AxisFrame& base, const Object* path, double s)
{
    Vector local;
    world_to_local(&local, &base, p);
    AxisFrame along;
    path_frame(&along, path, s + local.y);
    const Vector side{local.x, 0.0f, local.z};
    local_to_world(p, &side, &along);
}

void bend_points(Object* object, const AxisFrame& base, const Object* path, double s)
{
    for (int i = 0; object->points && i < object->point_count; ++i)
        bend_point(&object->points[i], base, path, s);
    update_bbox(object);
}

// A descendant's frame carried along the path by its offset along Y.
void bend_frame(Object* object, const AxisFrame& base, const Object* path, double s)
{
    Vector local;
    world_to_local(&local, &base, &object->frame.origin);
    AxisFrame along;
    path_frame(&along, path, s + local.y);
    const Vector side{local.x, 0.0f, local.z};
    local_to_world(&object->frame.origin, &side, &along);
    Axes relative;
    axes_relative(&relative, &object->frame.axes, &base.axes);
    axes_mul(&object->frame.axes, &relative, &along.axes);
    orthonormalize_zxy(&object->frame.axes);
}

} // namespace

void apply_path_deform(CStageEvaluator& ev, Object* object, const PendingPath& pending)
{
    if (!pending.present || !pending.conform || !pending.path)
        return;
    Object* path = ev.BuildDependency(pending.path, pending.frame, pending.subFrame);
    if (!path)
        return;
    if (path->knots && path->knot_count > 0) {
        // The path may have changed length since the distance was taken.
        double s = pending.distance;
        if (pending.length != 0.0f)
            s *= path_length(path) / pending.length;
        const AxisFrame base = object->frame;
        bend_points(object, base, path, s);
        if (pending.conform & CONFORM_GROUP) {
            for (Object* d = next_in_subtree(object, object); d; d = next_in_subtree(d, object)) {
                bend_frame(d, base, path, s);
                bend_points(d, base, path, s);
            }
        }
    }
    ev.ReleaseBuilt(pending.path, path);
}
