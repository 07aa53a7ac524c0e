// Object/Strip Obj.: the data chosen in the Strip Object Data dialog are
// removed from, or reset on, the picked objects, and the views redrawn.
#include "core/model/object.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/strip_data_dlg.h"
#include "editors/detail/mesh/strip_object.h"

#include <algorithm>
#include <vector>

void CDetailEditor::OnStripObject()
{
    StripDataChoice choice;
    if (!run_strip_data_dialog(&choice, ShapingDialogParent()))
        return;
    if (!AskUndoMemory())
        return;
    std::vector<Object*> done;
    for (Node* n = picked_objects.head; n->next; n = n->next) {
        Object* root = pick_node_object(n);
        for (Object* o = root; o;
             o = pick_mode == PICK_GROUPS ? next_in_subtree(o, root) : nullptr) {
            if (std::find(done.begin(), done.end(), o) != done.end())
                continue;
            strip_object_data(choice, o);
            // An object drawn by its quick edges lost them: its display is
            // made again.
            if (choice.quickEdges && (o->flags & OBJ_QUICK_EDGES))
                o->flags |= OBJ_CACHE_STALE;
            done.push_back(o);
        }
    }
    EraseDirtyRects();
    RestartSolidView();
    RedrawAllObjects();
}
