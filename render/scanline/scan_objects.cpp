/*
 * Gives perfect spheres, and grounds when asked, a real mesh for a scan render, and marks the
 * object type so restore_scan_objects can later put back the original shape.
 */
#include "render/scanline/scan_objects.h"

#include "core/model/display_meshes.h"
#include "core/model/object.h"

int mesh_scan_object(Object* object, int spherePoints, bool meshGrounds, int groundDivisions,
                     double groundSize)
{
    const uint16_t shape = object_shape(object);
    // Any other shape, and a ground when meshGrounds is off, is left untouched and counts as
    // success.
    if (shape != SHAPE_SPHERE && !(shape == SHAPE_GROUND && meshGrounds))
        return 1;
    // Meshed afresh for the render, whatever display mesh it carried.
    free_object_geometry(object, nullptr);
    // The number of sections is raised to at least 12: a request for 8 builds 12.
    const int ok = shape == SHAPE_SPHERE
                       ? build_sphere_mesh(object, spherePoints < 12 ? 12 : spherePoints)
                       : build_ground_mesh(object, groundDivisions, groundSize);
    if (!ok)
        return 0;
    uint16_t marks = TYPE_RENDER_MESHED;
    if (shape == SHAPE_GROUND)
        marks |= TYPE_RENDER_MESHED_GROUND;
    // The shape bits become SHAPE_PLAIN plus the marks, and the rest of the render treats the
    // object as an ordinary mesh.
    object->type = static_cast<uint16_t>((object->type & ~TYPE_SHAPE_MASK) | SHAPE_PLAIN | marks);
    return 1;
}

void restore_scan_objects(List* objects)
{
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        if (!(o->type & TYPE_RENDER_MESHED))
            continue;
        // Only the type bits are restored, to ground or sphere according to the ground mark; the
        // render mesh is left in place.
        const uint16_t shape = (o->type & TYPE_RENDER_MESHED_GROUND) ? SHAPE_GROUND : SHAPE_SPHERE;
        o->type = static_cast<uint16_t>(
            (o->type & ~(TYPE_SHAPE_MASK | TYPE_RENDER_MESHED | TYPE_RENDER_MESHED_GROUND)) |
            shape);
    }
}
