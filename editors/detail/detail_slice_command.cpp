// Object/Slice: the picked objects are cut against each other and replaced
// by the pieces, gathered under a new object "PARTS".
#include "core/model/object_names.h"
#include "core/model/state.h"
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/slice.h"

namespace {

CDetailEditor* editor_of(void* context)
{
    return static_cast<CDetailEditor*>(context);
}

} // namespace

void CDetailEditor::OnObjectSlice()
{
    if (pick_mode != PICK_GROUPS && pick_mode != PICK_OBJECT)
        return;
    if (!CheckStateLoss(STATE_SHAPE | STATE_FACE_COLORS, 1, 1))
        return;
    int count = 0;
    Object** objects = slice_collect_objects(&picked_objects, pick_mode == PICK_GROUPS, &count);
    if (!objects)
        return;

    SliceHooks hooks;
    hooks.context = this;
    hooks.check_interrupt = [](void* e) { return editor_of(e)->CheckInterrupt(); };
    hooks.show_status = [](void* e, const char* text) {
        if (EditorHost* host = editor_of(e)->Host())
            host->SetStatusMessage(text, true);
    };
    hooks.ask_undo = [](void* e) { return editor_of(e)->AskUndoMemory(); };
    int outcome = 0;
    Object* parts = slice_objects(objects, count, hooks, &outcome);
    slice_free_objects(objects, count);
    if (!parts)
        return;

    // The originals go only now that their pieces exist.
    DiscardEdgeLine();
    DeletePickedObjects();
    StopSolidView();
    make_unique_name(parts, &objectList, false);
    list_add_tail(&objectList, &parts->node);
    RedrawScene(1, 1);
    RestartSolidView();
}
