/*
 * Moves the interior picked points of the current object onto the line through the first and last
 * picked points, by orthogonal projection. The endpoints themselves stay where they are.
 */
#include "geometry/mesh/taut.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "geometry/mesh/mesh_edit.h"

int taut_points(MeshEditor* editor)
{
    Object* object = editor->object;
    const std::vector<uint16_t>& picked = editor->picks.points;
    if (!object || picked.empty())
        return 0;
    // Every index is checked before anything moves, so a bad pick changes nothing.
    for (uint16_t q : picked) {
        if (q >= object->point_count)
            return 0;
    }
    const Vector a = object->points[picked.front()];
    const Vector b = object->points[picked.back()];
    Vector d;
    vsub(&d, &b, &a);
    const double length = vlength(&d);
    // A single picked point is both first and last, so it also ends here.
    if (length == 0) {
        error_message("First and last point must be distinct");
        return 0;
    }
    if (!mesh_ask_undo(editor))
        return 0;
    // Unit direction, computed in double; s is the signed distance of p along it from a. For
    // example, a=(0,0,0), b=(10,0,0) and p=(3,4,0) give s=3, and p moves to (3,0,0).
    const double dx = (double(b.x) - a.x) / length, dy = (double(b.y) - a.y) / length,
                 dz = (double(b.z) - a.z) / length;
    for (std::size_t k = 1; k + 1 < picked.size(); k++) {
        Vector& p = object->points[picked[k]];
        const double s =
            (double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy + (double(p.z) - a.z) * dz;
        vset(&p, a.x + s * dx, a.y + s * dy, a.z + s * dz);
    }
    if (object->cache)
        update_object_cache(object, editor->hooks);
    else
        update_bbox(object);
    return 1;
}
