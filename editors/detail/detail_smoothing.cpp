// Functions/Smoothing Tool: the picked objects, or the picked elements of the
// current object, are smoothed by moving their points toward the centre of
// their neighbours.
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/smoothing_dlg.h"
#include "geometry/mesh/shaping_targets.h"
#include "geometry/mesh/smooth.h"
#include "geometry/mesh/smooth_set.h"
#include "platform/ui/cursors.h"

#include <algorithm>
#include <vector>

namespace {

// The picked objects, and in Groups their descendants, each once.
std::vector<Object*> smoothing_targets(const List* picked, int pick_mode)
{
    std::vector<Object*> objects;
    for (Object* o : shaping_targets(picked, pick_mode))
        if (std::find(objects.begin(), objects.end(), o) == objects.end())
            objects.push_back(o);
    return objects;
}

} // namespace

void CDetailEditor::OnSmoothingTool()
{
    SmoothingParams params;
    if (!run_smoothing_dialog(&params, ShapingDialogParent()) || params.iterations == 0)
        return;
    if (!AskUndoMemory())
        return;
    CWaitCursor wait;
    const bool lock = params.lockPerimeter != 0;
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT) {
        // The picked objects' old lines go before they are drawn smoothed.
        EraseDirtyRects();
        const std::vector<Object*> objects = smoothing_targets(&picked_objects, pick_mode);
        if (!smooth_object_set(objects, params.iterations, lock))
            report_message("Not enough memory");
        for (Object* o : objects)
            UpdateObjectCache(o);
        RedrawAllObjects();
    } else if (Object* object = current_object) {
        ClearHighlights();
        FlushWireViews();
        lock_unpicked_element_points(object, pick_mode);
        if (!smooth_object_set({object}, params.iterations, lock))
            report_message("Not enough memory");
        clear_point_locks(object);
        UpdateObjectCache(object);
        // The object's old lines are still in the panes: the scene is drawn
        // again.
        RedrawScene(1, 0);
    }
    RestartSolidView();
}
