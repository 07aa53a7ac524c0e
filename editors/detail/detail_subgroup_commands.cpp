// Pick menu commands on the current object: Pick More, Hide Unpicked and
// Unhide All.
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_subgroup_picks.h"

void CDetailEditor::OnPickMore()
{
    pick_more(this);
    RedrawPicks();
}

void CDetailEditor::OnHideUnpicked()
{
    if (!AskUndoMemory())
        return;
    ClearHighlights();
    mark_unpicked_points(this);
    HideHighlightedPoints();
}

void CDetailEditor::OnUnhideAll()
{
    if (!AskUndoMemory())
        return;
    if (!unhide_all(this))
        return;
    if (const ObjectEditorHooks* hooks = Hooks(); hooks && hooks->free_shade_data)
        hooks->free_shade_data(hooks->context, current_object);
    // The scene again, so that the axes, the centre marker and the picks lie
    // over the elements shown again, as a redraw draws them.
    RedrawPicks();
    RestartSolidView();
}
