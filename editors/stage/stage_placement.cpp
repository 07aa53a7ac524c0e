/*
 * Works out two placements from axis frames: a camera frame put at an origin and aimed at a
 * target, and an object's frame carried from a reference's placement at one frame into the
 * reference's present placement. Both depend only on their arguments, and the camera function
 * writes `out` only when it succeeds.
 */
#include "editors/stage/stage_placement.h"

#include "animation/track_math.h"

bool view_from_object_camera(const Vector& origin, const Vector& target, const Axes& present,
                             ViewFromCamera* out)
{
    Vector direction;
    vsub(&direction, &target, &origin);
    const double distance = vlength(&direction);
    // The negated comparison also turns away a NaN distance, which `distance <=
    // VIEW_FROM_MIN_DISTANCE` would let through.
    if (!(distance > VIEW_FROM_MIN_DISTANCE))
        return false;
    ViewFromCamera v;
    v.camera.origin = origin;
    if (!aim_axes(&v.camera.axes, &direction, 0.0, &present))
        return false;
    v.distance = distance;
    *out = v;
    return true;
}

AxisFrame reset_relative_frame(ResetRelativeKind kind, const AxisFrame& pNow,
                               const AxisFrame& pAtFrame, const AxisFrame& qAtFrame,
                               const AxisFrame& qNow)
{
    AxisFrame placed = qNow;
    // Position maps Q's origin into P's local space at the frame, then back out through P now;
    // alignment takes Q's axes relative to P's at the frame and composes them with P's present
    // axes.
    if (kind == RESET_POSITION) {
        Vector local;
        world_to_local(&local, &pAtFrame, &qAtFrame.origin);
        local_to_world(&placed.origin, &local, &pNow);
    } else {
        Axes relative;
        axes_relative(&relative, &qAtFrame.axes, &pAtFrame.axes);
        axes_mul(&placed.axes, &relative, &pNow.axes);
    }
    return placed;
}
