#include "geometry/mesh/display_mesh.h"

#include "core/model/display_meshes.h"
#include "core/model/object.h"

DisplayMeshResult build_display_mesh(Object* object, const DisplayMeshSettings& settings,
                                     bool path_spheres)
{
    const uint16_t shape = object_shape(object);
    if (shape == SHAPE_SPHERE) {
        if (!path_spheres && (object->type & TYPE_PATH))
            return DISPLAY_MESH_NONE;
        // A blob element is shown through the blob mesh of its hierarchy
        // while blobs are shown; the mesher builds it at its next step.
        if (object->blob && settings.show_blobs) {
            object->state_flags |= STATE_FLAG_BLOB_PENDING;
            return DISPLAY_MESH_BLOB_PENDING;
        }
        return build_sphere_mesh(object, settings.sphere_points) ? DISPLAY_MESH_BUILT
                                                                 : DISPLAY_MESH_NO_MEMORY;
    }
    if (shape == SHAPE_GROUND)
        return build_ground_mesh(object, settings.ground_points, settings.ground_size)
                   ? DISPLAY_MESH_BUILT
                   : DISPLAY_MESH_NO_MEMORY;
    return DISPLAY_MESH_NONE;
}
