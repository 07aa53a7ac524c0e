/*
 * Acts only on objects that carry blob data and have type word 0. One pass flags them as pending
 * for meshing and counts them. The other pass gives each of them a sphere mesh and refreshes its
 * display cache, and it stops at the first failure.
 */
#include "editors/common/blob_display.h"

#include "core/kernel/messages.h"
#include "core/model/display_meshes.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"

namespace {

bool is_blob_object(const Object* o)
{
    return o->blob && o->type == 0;
}

} // namespace

int mark_blobs_for_meshing(List* objects)
{
    int marked = 0;
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        if (!is_blob_object(o))
            continue;
        o->state_flags |= STATE_FLAG_BLOB_PENDING;
        ++marked;
    }
    return marked;
}

int free_blob_meshes(List* objects, int spherePoints, const ObjectEditorHooks* hooks)
{
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        if (!is_blob_object(o))
            continue;
        free_object_geometry(o, hooks);
        if (!build_sphere_mesh(o, spherePoints)) {
            // A refused section count has been told already.
            MeshCounts counts;
            // A failed build is reported as lack of memory only when spherePoints gives valid mesh
            // counts; a refused section count returns 0 without a second message.
            if (sphere_mesh_counts(spherePoints, &counts))
                error_no_memory();
            return 0;
        }
        if (!ensure_object_cache(o, hooks)) {
            error_no_memory();
            return 0;
        }
        update_object_cache(o, hooks);
    }
    return 1;
}
