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
    // Drawing the changed objects again over their old drawing would keep
    // the lines of the way they were drawn before: the scene is drawn anew.
    if (apply_quickdraw(&objectList, operation, kind))
        RedrawScene(1, 1);
    RedrawViews(1);
}

void pick_highlight(C3DEditor& e, int step)
{
    MoveHighlight(&e, step);
}

void pick_highlighted(C3DEditor& e)
{
    PickHighlighted(&e, is_shift_down() != 0);
}

void unpick_highlighted(C3DEditor& e)
{
    UnpickHighlighted(&e);
}

void unpick_last_picked(C3DEditor& e)
{
    UnpickLastPicked(&e);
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
