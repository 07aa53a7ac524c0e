#include "render/scanline/scan_objects.h"

#include "core/model/display_meshes.h"
#include "core/model/object.h"

int mesh_scan_object(Object* object, int spherePoints, bool meshGrounds, int groundDivisions,
                     double groundSize)
{
    const uint16_t shape = object_shape(object);
    if (shape != SHAPE_SPHERE && !(shape == SHAPE_GROUND && meshGrounds))
        return 1;
    // Meshed afresh for the render, whatever display mesh it carried.
    free_object_geometry(object, nullptr);
    const int ok = shape == SHAPE_SPHERE
                       ? build_sphere_mesh(object, spherePoints < 12 ? 12 : spherePoints)
                       : build_ground_mesh(object, groundDivisions, groundSize);
    if (!ok)
        return 0;
    object->type = static_cast<uint16_t>((object->type & ~TYPE_SHAPE_MASK) | SHAPE_PLAIN);
    return 1;
}
