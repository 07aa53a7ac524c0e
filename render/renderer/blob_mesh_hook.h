// How a renderer meshes the blob hierarchies of its scene. The renderers
// cannot mesh blobs themselves: the mesher belongs to the modeller, which
// hands it to every render it starts. Without a routine every blob counts as
// failing to mesh and renders as the spheres it is made of.
#pragma once

struct Object;

struct BlobMeshHook {
    // Meshes the hierarchy that holds blob (a perfect sphere with blob
    // attributes); 0 on failure, the user told through messageWindow.
    int (*mesh)(void* context, Object* blob, void* messageWindow) = nullptr;
    void* context = nullptr;
};

// Runs the hook; a missing routine is a failure.
inline int mesh_with_hook(const BlobMeshHook& hook, Object* blob, void* messageWindow)
{
    return hook.mesh ? hook.mesh(hook.context, blob, messageWindow) : 0;
}
