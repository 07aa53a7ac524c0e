/*
 * Turns perfect spheres, and grounds when asked, into ordinary mesh objects for a render. It
 * clears the object's geometry, builds a new mesh, and replaces the shape bits of the type word
 * with SHAPE_PLAIN plus run-time marks. mesh_scan_blob meshes a whole blob hierarchy, or falls
 * back to meshing each element here. restore_scan_objects must run after the render; it reads the
 * marks to put SHAPE_GROUND or SHAPE_SPHERE back.
 */
#include "render/raster/scan_objects.h"

#include "core/model/display_meshes.h"
#include "core/model/object.h"
#include "core/model/object_hierarchy.h"
#include "geometry/mesh/blob_mesh.h"

int mesh_scan_object(Object* object, int spherePoints, bool meshGrounds, int groundDivisions,
                     double groundSize)
{
    const uint16_t shape = object_shape(object);
    if (shape != SHAPE_SPHERE && !(shape == SHAPE_GROUND && meshGrounds))
        return 1;
    // Meshed afresh for the render, whatever display mesh it carried.
    free_object_geometry(object, nullptr);
    // Fewer than 12 sphere points are raised to 12, so a request for 5 still yields a 12-section
    // mesh.
    const int ok = shape == SHAPE_SPHERE
                       ? build_sphere_mesh(object, spherePoints < 12 ? 12 : spherePoints)
                       : build_ground_mesh(object, groundDivisions, groundSize);
    if (!ok)
        return 0;
    // The ground bit is the only record of a meshed ground; without it restore_scan_objects would
    // give every marked object back as a sphere.
    uint16_t marks = TYPE_RENDER_MESHED;
    if (shape == SHAPE_GROUND)
        marks |= TYPE_RENDER_MESHED_GROUND;
    // Only the shape bits are replaced, so every other type bit survives the render.
    object->type = static_cast<uint16_t>((object->type & ~TYPE_SHAPE_MASK) | SHAPE_PLAIN | marks);
    return 1;
}

int mesh_scan_blob(Object* object, int spherePoints)
{
    if (object_shape(object) != SHAPE_SPHERE || !object->blob)
        return 1;
    // Welded and smoothed for good, with no editor.
    if (mesh_blob_object(object, nullptr))
        return 1;
    // Every element at once: the hierarchy would only fail again for each of
    // them, telling the user each time.
    for (Object* e = hierarchy_root(object); e; e = next_in_hierarchy(e)) {
        if (object_shape(e) == SHAPE_SPHERE && e->blob &&
            !mesh_scan_object(e, spherePoints, false, 0, 0.0))
            return 0;
    }
    return 1;
}

void restore_scan_objects(List* objects)
{
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        if (!(o->type & TYPE_RENDER_MESHED))
            continue;
        const uint16_t shape = (o->type & TYPE_RENDER_MESHED_GROUND) ? SHAPE_GROUND : SHAPE_SPHERE;
        o->type = static_cast<uint16_t>(
            (o->type & ~(TYPE_SHAPE_MASK | TYPE_RENDER_MESHED | TYPE_RENDER_MESHED_GROUND)) |
            shape);
    }
}
