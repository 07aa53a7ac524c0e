// Object/Mesh Blobs, which turns the picked blob hierarchies into ordinary
// triangle objects for good, and Functions/Blob Attributes, which sets an
// element's strength and its hierarchy's mesh density.
#include "core/kernel/prompts.h"
#include "core/model/object.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/blob_field.h"
#include "geometry/mesh/blob_mesh.h"
#include "geometry/mesh/effect_reconcile.h"
#include "platform/ui/cursors.h"

#include <vector>

namespace {

std::vector<Object*> picked_in_order(List* picked)
{
    std::vector<Object*> objects;
    for (Node* n = picked->head; n->next; n = n->next)
        objects.push_back(pick_node_object(n));
    return objects;
}

} // namespace

void CDetailEditor::OnMeshBlobs()
{
    // A declined undo copy ends the command without a further message.
    if (!AskUndoMemory())
        return;
    CWaitCursor wait;
    ClearHighlights();
    FlushWireViews();
    const BlobMeshPrefs prefs{spherePoints, groundPoints, groundSize};
    for (Object* picked : picked_in_order(&picked_objects)) {
        Object* result = mesh_blobs_for_command(picked, prefs, Hooks());
        if (!result)
            continue;
        reconcile_rebuilt_object(result);
        place_meshed_blob(&objectList, picked, result, &picked_objects, pick_mode, Hooks());
    }
    RestartSolidView();
    // The spheres' circles go with them: the scene is drawn anew.
    RedrawScene(1, 0);
    RedrawViews(1);
}

void CDetailEditor::OnBlobAttributes()
{
    bool changed = false;
    for (Object* object : picked_in_order(&picked_objects)) {
        float remembered = 0.0f;
        if (!begin_blob_attributes(object, &remembered))
            break;
        if (!object->parent) {
            long density = object->blob->density;
            while (ask_int("Mesh Density", &density) && !blob_density_accepted(density)) {
            }
            if (blob_density_accepted(density))
                object->blob->density = uint16_t(density);
        }
        float strength = object->blob->strength;
        if (ask_float("Strength", &strength))
            object->blob->strength = strength;
        if (finish_blob_attributes(object, remembered, &blobsDirty))
            changed = true;
    }
    if (changed)
        RestartSolidView();
}
