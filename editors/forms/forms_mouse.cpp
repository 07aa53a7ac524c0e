// The Forms editor's mouse input: the click dispatcher by pending section
// pick and edit mode, double clicks, and the coordinates under the cursor.
#include "editors/common/editor_host.h"
#include "editors/common/pick_hit.h"
#include "editors/forms/forms_editor.h"
#include "platform/ui/key_input.h"
#include "platform/ui/keys.h"

int CFormsEditor::OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y)
{
    // A double click is two single clicks.
    return OnLButtonDown(window, fromPane, flags, x, y);
}

// The base handler sees the move first. Only moves over a pane show coordinates and count as
// handled.
int CFormsEditor::OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y)
{
    if (C3DEditor::OnMouseMove(window, fromPane, flags, x, y))
        return 1;
    if (!fromPane)
        return 0;
    ShowCoordinatesUnder(window, x, y);
    return 1;
}

// Coordinates are shown only when they are switched on and PaneWorldPoint gives a non-negative
// result for the point.
void CFormsEditor::ShowCoordinatesUnder(QWidget* window, int x, int y)
{
    Vector world;
    if (coordinatesOn && PaneWorldPoint(window, x, y, &world) >= 0)
        ShowCoordinates(world);
}

int CFormsEditor::OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y)
{
    // The base handler gets the click first; anything it consumes never reaches the forms logic.
    if (C3DEditor::OnLButtonDown(window, fromPane, flags, x, y))
        return 1;
    if (!fromPane)
        return 0;
    const int kind = PaneIndexOf(window);
    // The perspective pane shows the mesh only; its camera drags are the
    // base's.
    if (kind == PANE_PERSPECTIVE)
        return 1;
    // A negative kind means the window is not one of the panes.
    CPaneCanvas* canvas = kind >= 0 ? Drawing().WidePane(kind) : nullptr;
    if (!canvas)
        return 0;
    Vector world;
    // The result of PaneWorldPoint is not checked here, unlike in ShowCoordinatesUnder.
    PaneWorldPoint(window, x, y, &world);
    ShowCoordinates(world);
    if (!editObject)
        return 1;
    PickClick hit;
    hit.proj = &canvas->proj;
    hit.x = x;
    hit.y = y;
    hit.world = world;
    // FindPointAtClick returns the point index plus one, or 0 on a miss. Every click is consumed
    // while a section pick waits, hit or not.
    if (sectionPick) {
        if (const int found = FindPointAtClick(this, hit, 0))
            SectionPicked(found - 1);
        return 1;
    }
    const bool shift = (flags & MK_SHIFT) || is_shift_down();
    const bool ctrl = (flags & MK_CONTROL) || is_ctrl_down();
    // In add mode any existing picks are dropped before the new point is placed.
    if (editMode == FORMS_ADD) {
        if (picks.points.count) {
            UnpickAll();
            ClearHighlights();
            RefreshScene(0);
        }
        if (const int found = FindPointAtClick(this, hit, 0))
            AddPoint(found - 1, window, x, y);
        return 1;
    }
    // Ctrl in edit mode only drags the existing picks, and only when the first pick is shown in
    // the clicked pane; a ctrl click never picks.
    if (editMode == FORMS_EDIT && ctrl) {
        if (picks.points.count && PointShownIn(picks.points.items[0], kind) && AskUndoMemory())
            DragPicked(window, x, y);
        return 1;
    }
    // A plain click starts a fresh pick. A shift click in a pane that does not show the current
    // picks is ignored.
    if (!shift) {
        UnpickAll();
        ClearHighlights();
        RefreshScene(0);
    } else if (picks.points.count && !PointShownIn(picks.points.items[0], kind)) {
        return 1;
    }
    // A single-point pick; a miss, or a point PickPoint refuses, ends the click.
    if (!pickByBox && !pickByLasso) {
        const int found = FindPointAtClick(this, hit, 0);
        if (!found || !PickPoint(found - 1))
            return 1;
        if (shift) {
            // The point, its partners and the connectors were drawn over
            // what they cross; a redraw puts the axes back on top.
            RedrawPicks();
            return 1;
        }
        RedrawViews(1);
        // When undo memory is refused the pick is dropped, so no delete or drag runs without an
        // undo record.
        if (!AskUndoMemory()) {
            UnpickAll();
            ClearHighlights();
            RefreshScene(0);
        } else if (editMode == FORMS_DELETE) {
            DeletePicked();
        } else {
            DragPicked(window, x, y);
        }
        return 1;
    }
    // Box and lasso picks go through PickInTracker, which picks each point inside along with its
    // partners.
    RedrawViews(1);
    if (pickByBox) {
        Rect r;
        if (RunBoxTracker(window, x, y, &r))
            PickInTracker(kind, &r, nullptr);
    } else {
        LassoTable lasso;
        if (RunLassoTracker(window, x, y, &lasso))
            PickInTracker(kind, nullptr, &lasso);
    }
    // In delete mode whatever the tracker picked is deleted at once.
    if (editMode == FORMS_DELETE && picks.points.count) {
        if (AskUndoMemory()) {
            DeletePicked();
        } else {
            UnpickAll();
            ClearHighlights();
            RefreshScene(0);
        }
    }
    return 1;
}
