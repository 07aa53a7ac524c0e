/*
 * Turns the sphere elements of a blob hierarchy into one polygon mesh, either for the display
 * (with an editor) or for rendering and the Blob Mesh command (without one).
 * mesh_blob_object_result does the work: it drops the spheres' display meshes, converts their
 * radii to field radii, lets BlobMesher set up and polygonize, finishes the mesh for rendering
 * when there is no editor, restores the radii and builds the cache. mesh_scene_blobs drives it
 * from the display for pending spheres. mesh_blobs_for_command and place_meshed_blob build a
 * separate copy and swap it into the scene in place of the picked object. begin_blob_attributes
 * and finish_blob_attributes enclose an attribute edit and mark the object for remeshing when its
 * strength has changed.
 */
#include "geometry/mesh/blob_mesh.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/display_meshes.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "geometry/mesh/blob_weld.h"
#include "geometry/mesh/smooth.h"

namespace {

const ObjectEditorHooks* hooks_of(const BlobEditor* editor)
{
    return editor ? editor->hooks : nullptr;
}

// The visible radii of the spheres, kept so that they come back exactly: a
// round trip through the conversion factor would drift by a rounding step at
// every display meshing.
struct SavedRadii {
    float* radius = nullptr;
    int count = 0;
    ~SavedRadii() { mem_free(radius, 0); }
};

bool convert_radii(Object* root, SavedRadii* saved)
{
    for (Object* o = root; o; o = next_in_hierarchy(o))
        saved->count += object_shape(o) == SHAPE_SPHERE;
    // One slot more than the number of spheres keeps the request above zero when the hierarchy
    // holds no spheres.
    saved->radius =
        static_cast<float*>(mem_alloc(sizeof(float) * std::size_t(saved->count + 1), 0));
    if (!saved->radius)
        return false;
    int n = 0;
    for (Object* o = root; o; o = next_in_hierarchy(o)) {
        if (object_shape(o) != SHAPE_SPHERE)
            continue;
        saved->radius[n++] = o->size.x;
        const double factor = blob_radius_factor(blob_strength(o));
        // Strengths at or below the threshold give a factor of 0 and keep their radius. Example: a
        // strength of 1 and a visible radius of 1 give a field radius of about 2.106.
        if (factor > 0.0)
            o->size.x = float(o->size.x / factor);
    }
    return true;
}

void restore_radii(Object* root, const SavedRadii& saved)
{
    int n = 0;
    // Spheres are matched in the same hierarchy order as in convert_radii, so the hierarchy and
    // the sphere shapes must not change between the two calls.
    for (Object* o = root; o && n < saved.count; o = next_in_hierarchy(o)) {
        if (object_shape(o) == SHAPE_SPHERE)
            o->size.x = saved.radius[n++];
    }
}

// The render finish of the mesh and of the pieces split off it: duplicates
// merged, short edges welded (keeping the surface closed), the surface
// smoothed with its rim kept.
bool finish_for_render(Object* mesh, double step)
{
    return weld_blob_mesh(mesh, step / 4.0) && smooth_object(mesh, 5, true);
}

// Every element's flag byte: 1 shows it in the perspective pane alone,
// MARK_ALL_VIEWS in every pane.
void set_view_marks(uint8_t* marks, int count, uint8_t value = 1)
{
    for (int n = 0; marks && n < count; n++)
        marks[n] = value;
}

// Gives the spheres of a failed hierarchy their sphere display meshes back.
bool fall_back_to_spheres(Object* object, int sphere_points, const ObjectEditorHooks* hooks)
{
    for (Object* o = hierarchy_root(object); o; o = next_in_hierarchy(o)) {
        // Other spheres that already have points keep their meshes; the object itself is always
        // rebuilt.
        if (object_shape(o) != SHAPE_SPHERE || (o != object && o->point_count))
            continue;
        free_object_geometry(o, hooks);
        if (!build_sphere_mesh(o, sphere_points) || !alloc_object_cache(o))
            return false;
        update_object_cache(o, hooks);
    }
    return true;
}

} // namespace

BlobResult mesh_blob_object_result(Object* object, BlobEditor* editor)
{
    Object* root = hierarchy_root(object);
    if (!root)
        return BLOB_NO_ELEMENT;
    const ObjectEditorHooks* hooks = hooks_of(editor);
    for (Object* o = root; o; o = next_in_hierarchy(o)) {
        // The sphere display meshes are dropped before meshing; after a failure, mesh_scene_blobs
        // gives them back through fall_back_to_spheres.
        if (object_shape(o) == SHAPE_SPHERE)
            free_object_geometry(o, hooks);
    }
    SavedRadii saved;
    if (!convert_radii(root, &saved)) {
        error_no_memory();
        return BLOB_NO_MEMORY;
    }
    BlobMesher mesher(root, editor);
    BlobResult result = mesher.set_up();
    // Whether the setup succeeded decides further down whether the mesher's target must be
    // discarded after a later failure.
    const bool set_up = result == BLOB_OK;
    if (set_up)
        result = mesher.polygonize();
    Object* target = mesher.target();
    if (result == BLOB_OK && !editor) {
        bool ok = finish_for_render(target, mesher.step());
        // The pieces split off the mesh are the last piece_count children of target, so the walk
        // goes backward from the tail.
        Node* piece = target->children.tailpred;
        for (int n = 0; ok && n < mesher.piece_count(); n++, piece = piece->prev)
            ok = finish_for_render(node_object(piece), mesher.step());
        if (!ok) {
            error_no_memory();
            result = BLOB_NO_MEMORY;
        }
    }
    // This runs before the sphere types change at the end, because restore_radii recognises
    // spheres by their shape. It runs on failure too, so the user's radii survive every outcome.
    restore_radii(root, saved);
    if (result != BLOB_OK) {
        if (set_up)
            mesher.discard();
        return result;
    }
    // The display mesh is marked for the perspective pane alone; mesh_blobs_for_command widens the
    // marks to every pane.
    set_view_marks(target->point_marks, target->point_count);
    set_view_marks(target->edge_marks, target->edge_count);
    set_view_marks(target->face_marks, target->face_count);
    target->flags &= uint16_t(~OBJ_QUICK_EDGES);
    free_object_cache(target);
    if (!alloc_object_cache(target)) {
        error_no_memory();
        mesher.discard();
        return BLOB_NO_MEMORY;
    }
    // Only now, with nothing left to fail: a failed call must leave the
    // spheres spheres, for the renderers draw them as such instead.
    if (!editor) {
        for (Object* o = root; o; o = next_in_hierarchy(o)) {
            if (object_shape(o) == SHAPE_SPHERE)
                o->type = uint16_t((o->type & ~TYPE_SHAPE_MASK) | SHAPE_PLAIN);
        }
    }
    update_object_cache(target, hooks);
    target->flags |= OBJ_CACHE_STALE;
    return BLOB_OK;
}

int mesh_blob_object(Object* object, BlobEditor* editor)
{
    return mesh_blob_object_result(object, editor) == BLOB_OK;
}

int mesh_scene_blobs(BlobEditor* editor, List* objects, int sphere_points)
{
    int unused_flag = 1;
    // Without a flag from the caller, a local flag set to 1 is used instead, so the check after a
    // success never stops the loop and every pending sphere is meshed in one call.
    int* complete = editor->meshing_complete ? editor->meshing_complete : &unused_flag;
    bool any = false;
    // Objects are visited from last to first, and only spheres that have a blob record and the
    // pending state flag are meshed.
    for (Object* o = last_object(objects); o; o = prev_object(o, objects)) {
        if (!o->blob || !(o->state_flags & STATE_FLAG_BLOB_PENDING) ||
            object_shape(o) != SHAPE_SPHERE)
            continue;
        any = true;
        const BlobResult result = mesh_blob_object_result(o, editor);
        if (result != BLOB_OK) {
            // An interrupted run carries on at the next idle step; any other
            // failure would only fail again, so the display settles.
            *complete = result == BLOB_INTERRUPTED ? 0 : 1;
            if (!fall_back_to_spheres(o, sphere_points, editor->hooks)) {
                error_no_memory();
                *complete = 1;
                return 1;
            }
            if (result == BLOB_INTERRUPTED)
                return 1;
        }
        // When the caller's flag is still 0 after a success, only this object is meshed now and
        // the rest wait for later calls.
        if (!*complete)
            return 1;
    }
    *complete = 1;
    // 0 tells the caller that nothing was pending; otherwise the result is 1, even after failures.
    return any ? 1 : 0;
}

namespace {

BlobResult mesh_blobs_result(Object* copy, Object** meshed)
{
    *meshed = nullptr;
    const BlobResult result = mesh_blob_object_result(copy, nullptr);
    // On failure the copy is freed here, so the caller must not use it or free it again.
    if (result != BLOB_OK) {
        free_object(copy, nullptr);
        return result;
    }
    // The object returned is the copy itself, with the blob records of its whole hierarchy freed.
    free_blob_attributes(copy);
    *meshed = copy;
    return BLOB_OK;
}

} // namespace

Object* mesh_blobs(Object* copy)
{
    Object* meshed = nullptr;
    mesh_blobs_result(copy, &meshed);
    return meshed;
}

Object* mesh_blobs_for_command(Object* picked, const BlobMeshPrefs& prefs,
                               const ObjectEditorHooks* hooks)
{
    // Records and densities are settled on the picked hierarchy before copying, so the copy
    // carries them; on failure the memory message has already been shown.
    if (!set_blob_defaults(picked))
        return nullptr;
    // The copy is a top-level hierarchy of its own.
    Object* copy = copy_object(picked);
    if (!copy) {
        error_no_memory();
        return nullptr;
    }
    for (Object* o = copy; o; o = next_in_hierarchy(o)) {
        const uint16_t shape = object_shape(o);
        // Spheres and grounds in the copy lose their display meshes before meshing; any object
        // left without points afterwards gets a new mesh below.
        if ((shape == SHAPE_SPHERE || shape == SHAPE_GROUND) && o->point_count)
            free_object_geometry(o, nullptr);
    }
    Object* result = nullptr;
    const BlobResult status = mesh_blobs_result(copy, &result);
    if (!result) {
        // Memory and grid failures have told the user already.
        if (status == BLOB_NO_ELEMENT || status == BLOB_INTERRUPTED)
            error_message("The Blob Mesh failed");
        return nullptr;
    }
    // The meshing marks its mesh for the perspective pane alone, as the
    // display blobs are; the command's result is an ordinary object that
    // every pane shows.
    set_view_marks(result->point_marks, result->point_count, MARK_ALL_VIEWS);
    set_view_marks(result->edge_marks, result->edge_count, MARK_ALL_VIEWS);
    set_view_marks(result->face_marks, result->face_count, MARK_ALL_VIEWS);
    for (Object* o = result; o; o = next_in_hierarchy(o)) {
        if (o->point_count)
            continue;
        int ok = 1;
        if (object_shape(o) == SHAPE_SPHERE)
            ok = build_sphere_mesh(o, prefs.sphere_points);
        else if (object_shape(o) == SHAPE_GROUND)
            ok = build_ground_mesh(o, prefs.ground_points, prefs.ground_size);
        if (!ok) {
            free_object(result, nullptr);
            error_no_memory();
            return nullptr;
        }
    }
    if (!ensure_object_cache(result, hooks)) {
        free_object(result, nullptr);
        error_no_memory();
        return nullptr;
    }
    // Only the bits in OBJ_UNPICK_MASK survive, and the cache is marked stale. The children's pick
    // flags are cleared as well, so place_meshed_blob alone decides what ends up picked.
    result->flags = uint16_t((result->flags & OBJ_UNPICK_MASK) | OBJ_CACHE_STALE);
    clear_pick_flags(&result->children);
    return result;
}

void place_meshed_blob(List* objects, Object* picked, Object* result, List* picked_list,
                       int pick_mode, const ObjectEditorHooks* hooks)
{
    List* list = picked->parent ? &picked->parent->children : objects;
    // The result is linked next to the picked object, in both the object list and the picked list,
    // while the picked object's nodes are still there as anchors. Only after that is the picked
    // object unlinked and freed; the result takes over its parent.
    list_insert(list, &result->node, &picked->node);
    result->parent = picked->parent;
    list_insert(picked_list, &result->pick_node, &picked->pick_node);
    list_remove(&picked->pick_node);
    list_remove(&picked->node);
    free_object(picked, hooks);
    result->flags |= OBJ_PICKED;
    // In pick mode 0, every object in the result's subtree is picked as well; other modes pick
    // only the result.
    if (pick_mode == 0) {
        for (Object* o = next_in_subtree(result, result); o; o = next_in_subtree(o, result))
            o->flags |= OBJ_PICKED;
    }
}

int begin_blob_attributes(Object* object, float* remembered_strength)
{
    *remembered_strength = object->blob ? object->blob->strength : 0.0f;
    if (!object->blob && !(object->blob = new_blob_attributes())) {
        error_no_memory();
        return 0;
    }
    return 1;
}

bool blob_density_accepted(long value)
{
    return value >= 0 && value <= BLOB_MAX_DENSITY;
}

// Expects begin_blob_attributes to have run first, because object->blob is read directly here.
int finish_blob_attributes(Object* object, float remembered_strength, int* meshing_complete)
{
    set_blob_defaults(object);
    // An unchanged strength needs no remeshing, and 0 is returned. Otherwise the object is marked
    // pending and the caller's completion flag is cleared, so that mesh_scene_blobs picks the
    // object up.
    if (object->blob->strength == remembered_strength)
        return 0;
    object->state_flags |= STATE_FLAG_BLOB_PENDING;
    if (meshing_complete)
        *meshing_complete = 0;
    return 1;
}
