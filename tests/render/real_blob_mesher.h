// The modeller's blob mesher as the renderers get it from the application,
// for render tests of scenes with blobs.
#pragma once

#include "editors/detail/mesh/blob_mesh.h"
#include "render/renderer/blob_mesh_hook.h"

inline int mesh_blob_for_test(void*, Object* blob, void*)
{
    return mesh_blob_object(blob, nullptr);
}

inline BlobMeshHook real_blob_mesher()
{
    return BlobMeshHook{mesh_blob_for_test, nullptr};
}
