// The pick methods, quickdraw, the Pick menu's highlight commands and Sort,
// and the pick-mode indicator.
#include "core/kernel/prompts.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/pick_ops.h"
#include "editors/common/quickdraw.h"
#include "editors/common/view_commands.h"
#include "platform/ui/key_input.h"

void pick_method(C3DEditor& e, int box, int lasso)
{
    e.pickByBox = box;
    e.pickByLasso = lasso;
}

void C3DEditor::SetQuickdraw(int operation)
{
    int kind = 0;
    if (operation != QUICKDRAW_OP_NONE) {
        const char* items[] = {"Bounding Box", "Quick Edges"};
        kind = ask_choice("Quickdraw Type", items, 2, 0);
        if (!kind)
            return;
    }
    const int changed = apply_quickdraw(&objectList, operation, kind);
    if (operation == QUICKDRAW_OP_TOGGLE) {
        // The picked objects are drawn in the pick overlay: it goes, and
        // every object is drawn again on cleared panes, unpicked first, then
        // picked, so that nothing of a toggled object's former way stays.
        EraseDirtyRects();
        RedrawScene(1, 1);
    } else if (changed) {
        RedrawScene(1, 1);
    }
    RedrawViews(1);
}

// The highlighted element drawn alone covers the points and axes that a
// redraw draws over the edges: the scene is drawn again.
void pick_highlight(C3DEditor& e, int step)
{
    MoveHighlight(&e, step);
    if (pick_mode_items(e.pick_mode) != ITEMS_OBJECTS)
        e.RedrawPicks();
}

// Pick Highlighted clears the picks first without drawing them again, and
// Unpick Highlighted and Unpick Last Picked draw the item alone in its new
// state, over the items that share its pixels (the links between an object
// and its parent, an edge's end points) in another order than a redraw: all
// draw the scene again.
void pick_highlighted(C3DEditor& e)
{
    PickHighlighted(&e, is_shift_down() != 0);
    e.RedrawPicks();
}

void unpick_highlighted(C3DEditor& e)
{
    UnpickHighlighted(&e);
    e.RedrawPicks();
}

void unpick_last_picked(C3DEditor& e)
{
    UnpickLastPicked(&e);
    e.RedrawPicks();
}

void pick_sort(C3DEditor& e)
{
    if (PickSort(&e))
        e.RedrawScene(1, 1);
}

std::string pick_indicator_of(C3DEditor& e)
{
    return pick_indicator_text(e.pick_mode, e.editorKind, picked_item_count(&e), e.PointsPlaced());
}
