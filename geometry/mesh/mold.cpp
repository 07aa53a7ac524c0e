/*
 * Runs Extrude, Replicate, Spin and Sweep. Each command checks its parameters and then calls
 * mold_add_sections through rebuild. That call rebuilds the object's arrays, returns the old
 * object as previous, and fills a layout that gives each new point its source point, section and
 * placement. place_points then sets the world position of every point that does not stay, using a
 * lambda for each command, and finish_rebuild frees previous, drops the stale states' and Forms
 * data and remakes the cache. A failed rebuild returns before anything is placed.
 */
#include "geometry/mesh/mold.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "core/model/state.h"
#include "geometry/mesh/mold_path.h"
#include "geometry/mesh/mold_sections.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr uint16_t STATE_GROUPS_SHAPE_AND_COLOURS = STATE_SHAPE | STATE_FACE_COLORS;

// Places every point the rebuild repeated or moved: place(local point in
// the object's frame as it was, section, far-end copy) gives its world
// position.
void place_points(Object* object, const Object* previous, const MoldLayout& layout,
                  const std::function<Vector(Vector, int, bool)>& place)
{
    // The frame is read once; each source point is taken into it and the lambda maps the result
    // back to the world.
    const AxisFrame frame = object->frame;
    for (size_t i = 0; i < layout.source.size(); ++i) {
        if (layout.placement[i] == MOLD_STAYS)
            continue;
        Vector local;
        world_to_local(&local, &frame, &previous->points[layout.source[i]]);
        object->points[i] = place(local, layout.section[i], layout.placement[i] == MOLD_FAR);
    }
}

// What follows a rebuild: the states' shape and face colours no longer fit,
// the Forms data neither, and the display cache is made anew.
void finish_rebuild(Object* object, Object* previous, const ObjectEditorHooks* hooks)
{
    // previous is freed only here, after place_points has finished reading its points.
    free_object(previous, nullptr);
    states_delete_data(object, STATE_GROUPS_SHAPE_AND_COLOURS);
    free_forms_data(object);
    update_object_cache(object, hooks);
}

bool rebuild(Object* object, const MoldRequest& request, MoldLayout* layout, Object** previous)
{
    int result = mold_add_sections(object, request, layout, previous);
    if (result != MOLD_OK) {
        // Every result other than MOLD_TOO_MANY gets its message here.
        if (result != MOLD_TOO_MANY)
            error_message(mold_message(result));
        return false;
    }
    return true;
}

void illegal_parameters()
{
    error_message("Illegal Parameters");
}

} // namespace

int extrude_object(const List* objects, Object* object, int pick_mode, int replicate,
                   const ExtrudeGeneral& general, const ExtrudeTransforms& tf,
                   const ObjectEditorHooks* hooks)
{
    if (!object)
        return 0;
    const bool along = general.method == EXTRUDE_ALONG_PATH;
    MoldPath path;
    double length = general.length;
    bool closed = false;
    int alignment = MOLD_ALIGN_NONE;
    if (along) {
        const Object* found = find_object(general.path.c_str(), objects, false);
        if (!found) {
            error_message("Can't find path object");
            return 0;
        }
        // A snapshot: the object may follow its own edges.
        path = make_mold_path(found);
        length = path.length;
        closed = path.closed;
        // Pick modes 2 and above work on faces or edges, which cannot follow a closed path.
        if (closed && pick_mode >= 2) {
            error_message("Closed path not allowed in Edge or Face mode");
            return 0;
        }
        if (general.align_y)
            alignment = general.keep_x_horizontal ? MOLD_ALIGN_Y_X_HORIZONTAL : MOLD_ALIGN_Y;
    }
    const int s = general.sections;
    // The section count and the length must be both zero or both non-zero; for example, 5 sections
    // with length 0 are refused.
    if (s < 0 || (s == 0) != (length == 0) || !std::isfinite(length)) {
        illegal_parameters();
        return 0;
    }
    // No sections and no length: every copy would lie on the object.
    if (s == 0)
        return 1;
    // A closed extrusion of one or two sections would join copies to
    // themselves or twice to each other.
    if (closed && !replicate && s < 3) {
        illegal_parameters();
        return 0;
    }
    MoldRequest request;
    request.pick_mode = pick_mode;
    request.sections = s;
    request.closed = closed;
    request.replicate = replicate;
    MoldLayout layout;
    Object* previous = nullptr;
    if (!rebuild(object, request, &layout, &previous))
        return 0;

    const AxisFrame frame = object->frame;
    // The sheet's rotation is in degrees.
    const double rotation = tf.y_rotation * std::numbers::pi / 180.0;
    place_points(object, previous, layout, [&](Vector q, int section, bool far_copy) {
        // f runs from 0 at the original section to 1 at the last. For example, with s = 4, section
        // 1 gets 0.25, and an X scaling of 3 gives it a factor of 1.5.
        const double f = double(section) / s;
        double x = q.x, y = q.y, z = q.z;
        // Mirroring the far-end copy flips its local Y.
        if (far_copy && general.mirror_ends)
            y = -y;
        x *= (tf.x_scaling - 1) * f + 1;
        z *= (tf.z_scaling - 1) * f + 1;
        const double a = f * rotation;
        // Each section turns by its share of the rotation, about the local Y axis.
        const double rx = x * std::cos(a) + z * std::sin(a);
        const double rz = -x * std::sin(a) + z * std::cos(a);
        x = rx + f * tf.x_translation;
        z = rz + f * tf.z_translation;
        Vector local, world;
        // A straight extrusion moves section f by f × length along the object's own Y axis.
        if (!along) {
            vset(&local, x, y + f * length, z);
            local_to_world(&world, &local, &frame);
            return world;
        }
        Vector position, direction;
        // On a path the section sits at arc distance f × length, and the last section is flagged
        // so that an open path ends exactly on its last knot.
        mold_path_at(path, f * length, section == s, &position, &direction);
        Axes axes;
        align_section_axes(frame.axes, &axes, direction, alignment);
        AxisFrame at{position, axes};
        vset(&local, x, y, z);
        local_to_world(&world, &local, &at);
        return world;
    });
    finish_rebuild(object, previous, hooks);
    return 1;
}

int spin_object(Object* object, int pick_mode, int spin, const SpinParams& params,
                const ObjectEditorHooks* hooks)
{
    if (!object)
        return 0;
    // The tests are made on the angle as a 32-bit float, so that exactly
    // 360 means the float 360.
    const float angle = static_cast<float>(params.angle);
    const int s = params.sections;
    // A full turn needs at least 3 sections, for the same reason as a closed extrusion.
    if (s < 0 || (s == 0) != (angle == 0.0f) || (angle == 360.0f && s < 3) ||
        !std::isfinite(angle)) {
        illegal_parameters();
        return 0;
    }
    if (s == 0)
        return 1;
    // Spin keeps its first and last points on the axis, so an object of 2 points or fewer is
    // returned unchanged as a success.
    if (spin && object->point_count <= 2)
        return 1;
    MoldRequest request;
    request.pick_mode = pick_mode;
    request.sections = s;
    request.closed = angle == 360.0f;
    request.axis_ends = spin;
    MoldLayout layout;
    Object* previous = nullptr;
    if (!rebuild(object, request, &layout, &previous))
        return 0;
    const AxisFrame frame = object->frame;
    const double radians = angle * (std::numbers::pi / 180.0);
    place_points(object, previous, layout, [&](Vector q, int section, bool) {
        const double a = double(section) / s * radians;
        Vector local, world;
        // A rotation by a about the local Z axis: at 90 degrees the point (1, 0, z) goes to (0, 1,
        // z).
        vset(&local, q.x * std::cos(a) - q.y * std::sin(a), q.y * std::cos(a) + q.x * std::sin(a),
             q.z);
        local_to_world(&world, &local, &frame);
        return world;
    });
    finish_rebuild(object, previous, hooks);
    return 1;
}
