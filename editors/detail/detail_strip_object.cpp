// Object/Strip Obj.: the data chosen in the Strip Object Data dialog are
// removed from, or reset on, the picked objects, and the views redrawn.
#include "core/model/object.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/strip_data_dlg.h"
#include "geometry/mesh/shaping_targets.h"
#include "geometry/mesh/strip_object.h"

#include <algorithm>
#include <vector>

void CDetailEditor::OnStripObject()
{
    StripDataChoice choice;
    if (!run_strip_data_dialog(&choice, ShapingDialogParent()))
        return;
    if (!AskUndoMemory())
        return;
    // Every picked object (in Groups with its descendants), each once.
    std::vector<Object*> done;
    const int mode = pick_mode == PICK_GROUPS ? PICK_GROUPS : PICK_OBJECT;
    for (Object* o : shaping_targets(&picked_objects, mode)) {
        if (std::find(done.begin(), done.end(), o) != done.end())
            continue;
        strip_object_data(choice, o);
        // An object drawn by its quick edges lost them: its display is made
        // again.
        if (choice.quickEdges && (o->flags & OBJ_QUICK_EDGES))
            o->flags |= OBJ_CACHE_STALE;
        done.push_back(o);
    }
    EraseDirtyRects();
    RestartSolidView();
    RedrawAllObjects();
}
