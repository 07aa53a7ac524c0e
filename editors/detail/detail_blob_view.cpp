// The Detail editor meshes the blobs of its scene for the solid perspective
// view, with the view's working density; a waiting key or mouse button
// interrupts it, and the next idle step carries on.
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/blob_mesh.h"

void CDetailEditor::MeshSceneBlobs()
{
    BlobEditor blob{
        &blobMeshDensity, &blobsDirty, Hooks(),
        [](void* editor) { return static_cast<CDetailEditor*>(editor)->CheckInterrupt(); }, this};
    mesh_scene_blobs(&blob, &objectList, spherePoints);
}
