// Blobs in the perspective view: blob objects are meshed for the solid view
// while Show Blobs is on, and shown as their spheres otherwise.
#pragma once

struct List;
struct ObjectEditorHooks;

// Marks every blob object (blob attributes, type word 0) of the list for
// meshing; returns how many were marked.
int mark_blobs_for_meshing(List* objects);

// Gives every blob object of the list its sphere display mesh back in place
// of its blob mesh. 0 when memory ran out (the user was told once; the
// objects done so far keep their spheres).
int free_blob_meshes(List* objects, int spherePoints, const ObjectEditorHooks* hooks);
