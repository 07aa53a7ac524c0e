// The Spline editor's pick modes: whole groups or objects, and the knot
// modes on the current object (the first picked one): Pick Knots, Add
// Knots, Knot Control.
#include "core/kernel/messages.h"
#include "editors/common/pick_ops.h"
#include "editors/spline/spline_editor.h"

namespace {

// The knot modes are the values from PICK_EDIT_PATH up, so this test and the checks old >
// PICK_OBJECT and old < PICK_EDIT_PATH in ApplyPickMode depend on that ordering.
bool knot_mode(int mode)
{
    return mode >= PICK_EDIT_PATH;
}

// A node is a real entry only when its next is non-null, so an empty list gives null.
Object* first_picked(const List& picked)
{
    return picked.head && picked.head->next ? pick_node_object(picked.head) : nullptr;
}

// Add Knots takes any object, while the other knot modes need a path object with at least one
// knot.
bool acceptable(int mode, const Object* o)
{
    if (!o)
        return false;
    if (mode == PICK_ADD_KNOT)
        return true;
    return (o->type & TYPE_PATH) && o->knots && o->knot_count > 0;
}

} // namespace

void CSplineEditor::OnPickModeCommand()
{
    SetMode(spline_mode_of_command(RunningCommand()));
}

void CSplineEditor::SetMode(int mode)
{
    if (mode != PICK_GROUPS && mode != PICK_OBJECT && !knot_mode(mode))
        return;
    // Add Knots ends the outline being drawn, then sets the mode itself.
    if (pick_mode == PICK_ADD_KNOT && mode != PICK_ADD_KNOT) {
        add_knots_event(*this, addKnots, mode, KNOT_LEAVE, Vector{0, 0, 0});
        // The return keeps ApplyPickMode from being applied a second time after the event.
        return;
    }
    ApplyPickMode(mode);
}

void CSplineEditor::ApplyPickMode(int mode)
{
    const int old = pick_mode;
    if (mode == old)
        return;
    // Knot Control is told to leave before highlights and picks are cleared.
    if (old == PICK_KNOT_CONTROL)
        knot_control_event(*this, knotControl, NO_KNOT, KNOT_LEAVE, Vector{0, 0, 0});
    ClearHighlights();
    // Leaving any mode above PICK_OBJECT clears all picks.
    if (old > PICK_OBJECT)
        ClearAllPicks(this);

    if (knot_mode(mode)) {
        Object* first = first_picked(picked_objects);
        // A refused knot mode returns with pick_mode unchanged. current_object is cleared only
        // when coming from Groups or Object, so a knot mode keeps its object.
        if (!acceptable(mode, first)) {
            if (old < PICK_EDIT_PATH)
                current_object = nullptr;
            return;
        }
        current_object = first;
    }
    if (knot_mode(old) && !knot_mode(mode)) {
        Drawing().ErasePathKnots();
        path_edit_end(this);
        SetDrawScheme(SPLINE_SCHEME_OBJECTS);
    }
    if (mode == PICK_GROUPS) {
        pick_mode = PICK_GROUPS;
        // The former current object is drawn again before it is dropped.
        if (Object* former = current_object)
            DrawObject(former);
        current_object = nullptr;
        // Groups picks the whole subtree below each picked object.
        for (Node* n = picked_objects.head; n->next; n = n->next)
            PickSubtree(this, &pick_node_object(n)->children, true);
        RedrawScene(1, 0);
        return;
    }
    if (mode == PICK_OBJECT) {
        current_object = nullptr;
        FlushWireViews();
        // Object clears the picks below each picked object.
        for (Node* n = picked_objects.head; n->next; n = n->next)
            ClearPickFlags(&pick_node_object(n)->children);
        pick_mode = PICK_OBJECT;
        RedrawScene(1, 0);
        return;
    }
    if (!knot_mode(old)) {
        // Path editing begins only on entry from Groups or Object. On failure the editor falls
        // back to Groups with the object scheme and no current object.
        if (!path_edit_begin(this)) {
            error_no_memory();
            SetDrawScheme(SPLINE_SCHEME_OBJECTS);
            current_object = nullptr;
            pick_mode = PICK_GROUPS;
            return;
        }
    }
    FlushWireViews();
    SetDrawScheme(SPLINE_SCHEME_KNOTS);
    pick_mode = mode;
    // The tool of the mode entered starts over.
    if (mode == PICK_ADD_KNOT)
        add_knots_reset(&addKnots);
    if (mode == PICK_KNOT_CONTROL)
        knot_control_reset(&knotControl);
    RedrawScene(1, 0);
}
