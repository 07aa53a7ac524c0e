// Blob meshing for its three callers.
//
// Display (the solid view of an editor): at the start of an idle step, while
// blobs are shown (showBlobs) and the meshes are not current (blobsDirty 0),
// call
//     BlobEditor blob{&blobMeshDensity, &blobsDirty, &hooks,
//                     [](void* e) { return static_cast<C3DEditor*>(e)->CheckInterrupt(); },
//                     this};
//     mesh_scene_blobs(&blob, &objects, sphere_points_preference);
// and, while blobsDirty is still 0, do nothing else in that step. The mesher
// asks CheckInterrupt at the first cube of a walk and every 32nd after it.
//
// Renderers (their own scene copy, no editor): for every object of type 0
// that has blob attributes, call mesh_blob_object(object, nullptr); on 0 free
// the object's geometry and mesh it as a plain sphere instead. Past 25000
// elements the mesh is split into child objects of the target, each with a
// copy of its brushes and textures; they must be prepared like any object.
//
// Detail editor, Object/Mesh Blobs: after AskUndoMemory (a "no" ends the
// command without a message), for each picked object in pick order:
//     Object* result = mesh_blobs_for_command(picked, prefs, hooks);
//     if (result) { reconcile subgroups and states as after an effect;
//                   place_meshed_blob(objects, picked, result, picked_list, pick_mode, hooks); }
// then restart the solid view and redraw.
//
// Detail editor, Functions/Blob Attributes, for each picked object:
//     float old; if (!begin_blob_attributes(object, &old)) stop;
//     top-level only: ask "Mesh Density" until blob_density_accepted(value),
//                     store it in object->blob->density;
//     ask "Strength"; on OK store it in object->blob->strength;
//     changed |= finish_blob_attributes(object, old, &blobsDirty);
// and restart the solid view when any strength changed.
#pragma once

#include "geometry/mesh/blob_field.h"
#include "geometry/mesh/blob_mesher.h"

struct List;
struct Object;
struct ObjectEditorHooks;

// Meshes the hierarchy that holds the object into its target (the first
// sphere in depth-first order). With an editor it is a raw triangle display
// mesh; without one it is welded, smoothed and its spheres become ordinary
// objects. The radii the user edits are kept exactly. 1, or 0 on failure
// (no sphere, interrupted, out of memory, grid too large), with no mesh.
int mesh_blob_object(Object* object, BlobEditor* editor);
// The same with the reason of a failure.
BlobResult mesh_blob_object_result(Object* object, BlobEditor* editor);

// Display meshing of every pending blob hierarchy of the list, walked from
// the last object backwards. A hierarchy that fails falls back to sphere
// display meshes. 1 when it stopped early, fell back or meshed anything,
// else 0. An interrupted run leaves meshing_complete at 0 so that the next
// idle step carries on; otherwise it ends at 1.
int mesh_scene_blobs(BlobEditor* editor, List* objects, int sphere_points);

// Meshes a detached copy of a hierarchy for good and frees its blob records.
// The meshed copy, or null with the copy freed.
Object* mesh_blobs(Object* copy);

// Display-mesh preferences the Mesh Blobs command rebuilds with.
struct BlobMeshPrefs {
    int sphere_points = 12;
    int ground_points = 10;
    double ground_size = 1000.0;
};

// The worker of Mesh Blobs for one picked object: blob defaults, a copy of
// its hierarchy, the sphere and ground meshes of the copy dropped, the copy
// meshed, display meshes rebuilt for what has no points, caches made and pick
// flags cleared. The result (not yet in any list), or null after one message
// ("Not enough memory" or "The Blob Mesh failed").
Object* mesh_blobs_for_command(Object* picked, const BlobMeshPrefs& prefs,
                               const ObjectEditorHooks* hooks);
// Puts the result where the picked object was (top-level list or the parent's
// children) and its pick link after the picked one's, then unlinks and frees
// the picked object and marks the result picked (with its descendants in
// pick mode 0, Groups).
void place_meshed_blob(List* objects, Object* picked, Object* result, List* picked_list,
                       int pick_mode, const ObjectEditorHooks* hooks);

// Blob Attributes: remembers the current strength (0 without a record) and
// gives the object a record {1.0, 0.6, 8} when it has none. 0 when the record
// could not be made ("Not enough memory" shown; the command ends).
int begin_blob_attributes(Object* object, float* remembered_strength);
// The mesh density entry is asked again until this holds (0..32767).
bool blob_density_accepted(long value);
// After the entries: blob defaults for the hierarchy; when the strength
// differs from the remembered one the object's blob mesh is marked pending
// and the display's meshes-current flag (may be null) cleared. 1 when the
// strength changed.
int finish_blob_attributes(Object* object, float remembered_strength, int* meshing_complete);
