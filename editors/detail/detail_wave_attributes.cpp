// Functions/Wave, which ripples the first picked object, and Functions/Apply
// Attributes, which gives the other picked objects the surface of the first.
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/mesh/attribute_copy.h"
#include "editors/detail/mesh/wave.h"
#include "platform/ui/cursors.h"

void CDetailEditor::OnWave()
{
    if (list_is_empty(&picked_objects))
        return;
    if (!AskUndoMemory())
        return;
    Object* object = pick_node_object(picked_objects.head);
    EraseDirtyRects();
    wave_object(object);
    UpdateObjectCache(object);
    RedrawAllObjects();
    RestartSolidView();
}

void CDetailEditor::OnApplyAttributes()
{
    if (list_is_empty(&picked_objects))
        return;
    if (!AskUndoMemory())
        return;
    CWaitCursor wait;
    const Object* source = pick_node_object(picked_objects.head);
    bool failed = false;
    auto apply = [&](Object* o) {
        if (failed || o == source)
            return;
        if (!copy_attributes(o, source)) {
            failed = true;
            return;
        }
        // Blob settings changed: the blob meshes are brought up to date in
        // the idle steps.
        if (source->blob && o->blob) {
            o->state_flags |= STATE_FLAG_BLOB_PENDING;
            blobsDirty = 0;
        }
    };
    for (Node* n = picked_objects.head; n->next; n = n->next) {
        Object* root = pick_node_object(n);
        apply(root);
        if (pick_mode == PICK_GROUPS)
            for (Object* o = next_in_subtree(root, root); o; o = next_in_subtree(o, root))
                apply(o);
    }
    if (failed)
        report_message("Not enough memory");
    RestartSolidView();
    RedrawAllObjects();
}
