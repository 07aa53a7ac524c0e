/*
 * Builds the standard objects of Object/New and changes object positions and freeze words, all
 * without a window. make_standard_object hands the two path kinds to the path module; every other
 * kind fills a new object and frees it again when its mesh cannot be built. The other functions
 * change the given objects in place.
 */
#include "editors/detail/detail_objects.h"

#include "core/kernel/messages.h"
#include "core/kernel/strings.h"
#include "core/model/display_meshes.h"
#include "geometry/path/path_objects.h"

Object* make_standard_object(int kind, const Vector& centre, int sphere_points, int ground_points,
                             double ground_size)
{
    // Path objects use neither centre nor the mesh settings.
    if (kind == STANDARD_OPEN_PATH || kind == STANDARD_CLOSED_PATH) {
        Object* path = create_path_object(kind == STANDARD_CLOSED_PATH);
        if (!path)
            error_no_memory();
        return path;
    }
    Object* o = new_object();
    if (!o) {
        error_no_memory();
        return nullptr;
    }
    bool ok = true;
    switch (kind) {
    case STANDARD_AXIS:
        set_name_field(o->name, "AXIS");
        o->frame.origin = centre;
        break;
    case STANDARD_SPHERE:
        set_name_field(o->name, "SPHERE");
        o->frame.origin = centre;
        o->type = SHAPE_SPHERE;
        ok = build_sphere_mesh(o, sphere_points);
        break;
    case STANDARD_GROUND:
        set_name_field(o->name, "GROUND");
        o->type = SHAPE_GROUND;
        // The ground keeps its origin at the world origin; only its size is set.
        o->size = Vector{320.0f, 200.0f, 1.0f};
        ok = build_ground_mesh(o, ground_points, ground_size);
        break;
    // An unknown kind frees the new object and is reported as running out of memory.
    default:
        ok = false;
        break;
    }
    if (!ok) {
        free_object(o, nullptr);
        error_no_memory();
        return nullptr;
    }
    return o;
}

// Adds centre to the origin and to each point, so a primitive built around the world origin ends
// up around the views' centre; for example origin (0,0,0) and centre (10,0,5) give (10,0,5).
void place_at_centre(Object* object, const Vector& centre)
{
    object->frame.origin.x += centre.x;
    object->frame.origin.y += centre.y;
    object->frame.origin.z += centre.z;
    for (int i = 0; i < object->point_count; i++) {
        object->points[i].x += centre.x;
        object->points[i].y += centre.y;
        object->points[i].z += centre.z;
    }
}

void release_freeze(Object* object, bool descendants)
{
    freeze_word(object) = 0;
    if (!descendants)
        return;
    // Walks the subtree below object, with object as the root that bounds the walk.
    for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object))
        freeze_word(o) = 0;
}

void release_all_freeze(List* list)
{
    // Masking with 0xF000 keeps only the top four bits: for example 0xF1FF becomes 0xF000.
    for (Object* o = first_object(list); o; o = next_object(o, list))
        freeze_word(o) &= 0xF000;
}
