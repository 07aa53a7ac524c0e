// Functions/Wave, which ripples the first picked object, and Functions/Apply
// Attributes, which gives the other picked objects the surface of the first.
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/attribute_copy.h"
#include "geometry/mesh/shaping_targets.h"
#include "geometry/mesh/wave.h"
#include "platform/ui/cursors.h"

void CDetailEditor::OnWave()
{
    Object* object = first_picked_object(&picked_objects);
    if (!object)
        return;
    if (!AskUndoMemory())
        return;
    EraseDirtyRects();
    wave_object(object);
    UpdateObjectCache(object);
    RedrawAllObjects();
    RestartSolidView();
}

void CDetailEditor::OnApplyAttributes()
{
    const Object* source = first_picked_object(&picked_objects);
    if (!source)
        return;
    if (!AskUndoMemory())
        return;
    CWaitCursor wait;
    bool failed = false;
    const int mode = pick_mode == PICK_GROUPS ? PICK_GROUPS : PICK_OBJECT;
    for (Object* o : shaping_targets(&picked_objects, mode, source)) {
        if (!copy_attributes(o, source)) {
            failed = true;
            break;
        }
        // Blob settings changed: the blob meshes are brought up to date in
        // the idle steps.
        if (source->blob && o->blob) {
            o->state_flags |= STATE_FLAG_BLOB_PENDING;
            blobsDirty = 0;
        }
    }
    if (failed)
        report_message("Not enough memory");
    RestartSolidView();
    RedrawAllObjects();
}
