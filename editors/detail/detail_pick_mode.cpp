// The Detail editor's pick modes: whole objects (Groups, Object) or the
// elements of the current object, the first picked one (Faces to Edit Path).
#include "core/kernel/messages.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_objects.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/shaping_targets.h"

namespace {

bool is_element_mode(int mode)
{
    return mode >= PICK_FACES && mode <= PICK_EDIT_PATH;
}

bool is_object_mode(int mode)
{
    return mode == PICK_GROUPS || mode == PICK_OBJECT;
}

bool any_knot_highlighted(const PathEditArrays& path)
{
    for (int i = 0; path.knot_marks && i < path.knot_count; ++i)
        if (path.knot_marks[i] & KNOT_MARK_HIGHLIGHTED)
            return true;
    return false;
}

// The pick modes whose clicks pick elements into the arrays.
bool mode_needs_pick_arrays(int mode)
{
    return mode == PICK_FACES || mode == PICK_EDGES || mode == PICK_POINTS ||
           mode == PICK_DRAG_POINTS;
}

void clear_marks(uint8_t* marks, int count, uint8_t bits)
{
    for (int i = 0; marks && i < count; ++i)
        marks[i] &= uint8_t(~bits);
}

constexpr uint16_t OBJ_EDGES_SHOWN_ALONE = OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES;

} // namespace

int CDetailEditor::LeaveElementMode()
{
    Object* o = current_object;
    int unhidden = 0;
    if (o) {
        if (show_all_elements(o)) {
            o->flags |= OBJ_UNHIDDEN;
            unhidden = 1;
        }
        Drawing().EraseObjectPoints(o);
        if (o->flags & OBJ_EDGES_SHOWN_ALONE)
            Drawing().EraseObjectEdges(o, 0);
        o->flags &= uint16_t(~OBJ_BEING_EDITED);
    }
    FreePickArrays(&picks);
    SetDrawScheme(DETAIL_SCHEME_OBJECTS);
    return unhidden;
}

int CDetailEditor::EnterElementMode(int mode, int fromObjectModes)
{
    Object* o = current_object;
    if (mode == PICK_EDIT_PATH) {
        if (!path_edit_begin(this)) {
            error_no_memory();
            return 0;
        }
        FlushWireViews();
        SetDrawScheme(DETAIL_SCHEME_ELEMENTS);
        pick_mode = PICK_EDIT_PATH;
        Drawing().DrawPathKnots();
        return 1;
    }
    FreePickArrays(&picks);
    // ClearPicks tells the user when memory is short.
    if (mode_needs_pick_arrays(mode) && !ClearPicks(this))
        return 0;
    o->flags |= OBJ_BEING_EDITED;
    if (fromObjectModes)
        show_all_elements(o);
    SetDrawScheme(detail_scheme_of_mode(mode));
    pick_mode = mode;
    if (fromObjectModes) {
        if (o->flags & OBJ_EDGES_SHOWN_ALONE) {
            EraseDirtyRects();
            Drawing().DrawObjectEdges(o, 0);
        } else {
            FlushWireViews();
        }
        Drawing().DrawObjectPoints(o);
    }
    return 1;
}

void CDetailEditor::SetPickMode(int mode)
{
    if (mode < PICK_GROUPS || mode > PICK_EDIT_PATH)
        return;
    click.clicksAwaited = 0;
    click.lastChainPoint = -1;
    if (boneWait)
        CancelPendingMode();
    // A highlighted object loses its colours: the scene is drawn again. So
    // does a highlighted knot, point, edge or face: drawn last, it lay over
    // the picked ones it meets in a pane, which a redraw draws on top of it
    // once it is plain.
    const bool unhighlights =
        (is_object_mode(pick_mode) && picks.highlighted) ||
        (pick_mode == PICK_EDIT_PATH && any_knot_highlighted(path)) ||
        (is_element_mode(pick_mode) && any_element_highlighted(current_object));
    ClearHighlights();
    if (mode == pick_mode) {
        if (unhighlights)
            RedrawPicks();
        return;
    }
    if (mode != PICK_EDGES && mode != PICK_HIDE_POINTS)
        DiscardEdgeLine();

    const int old = pick_mode;
    const bool fromElements = is_element_mode(old);
    if (fromElements) {
        // The element picks go; the object keeps no pick marks.
        if (Object* o = current_object) {
            clear_marks(o->point_marks, o->point_count, ELEMENT_PICKED | ELEMENT_HIGHLIGHTED);
            clear_marks(o->edge_marks, o->edge_count, ELEMENT_PICKED | ELEMENT_HIGHLIGHTED);
            clear_marks(o->face_marks, o->face_count, ELEMENT_PICKED | ELEMENT_HIGHLIGHTED);
        }
        picks.points.count = picks.edges.count = picks.faces.count = 0;
        if (old == PICK_EDIT_PATH) {
            Drawing().ErasePathKnots();
            path_edit_end(this);
        }
    }

    if (is_object_mode(mode)) {
        int unhidden = 0;
        if (fromElements && old != PICK_EDIT_PATH)
            unhidden = LeaveElementMode();
        // Edit Path leaves its knot colours behind; the objects take theirs.
        if (old == PICK_EDIT_PATH)
            SetDrawScheme(DETAIL_SCHEME_OBJECTS);
        current_object = nullptr;
        // A redraw in an element mode (View/Redraw, the end of a point drag,
        // Undo) leaves out every object but the picked ones: back among the
        // objects, the whole scene is drawn again in the object colours.
        // Object also takes the picks off the members of the picked groups,
        // which then show plain under the picked objects, each in the
        // scene's order: it draws the whole scene too.
        const bool drawAll = fromElements || mode == PICK_OBJECT;
        if (mode == PICK_GROUPS) {
            pick_mode = PICK_GROUPS;
            for (Node* n = picked_objects.head; n->next; n = n->next)
                PickSubtree(this, &pick_node_object(n)->children, !drawAll);
        } else {
            FlushWireViews();
            for (Node* n = picked_objects.head; n->next; n = n->next)
                ClearPickFlags(&pick_node_object(n)->children);
            pick_mode = PICK_OBJECT;
        }
        // The solid view restarts when hidden elements came back.
        if (drawAll || unhighlights) {
            RedrawScene(1, unhidden);
            RedrawViews(1);
        }
        return;
    }

    Object* first = first_picked_object(&picked_objects);
    if (!first)
        return;
    const bool fromObjects = is_object_mode(old);
    current_object = first;
    if (EnterElementMode(mode, fromObjects)) {
        // The element modes show the picked objects alone, and the picks of
        // the mode left are gone: the panes show the new mode's state.
        RedrawScene(1, 0);
        RedrawViews(1);
        return;
    }
    // Out of memory: back to the objects, which Groups shows all of, each
    // picked one with its subtree.
    if (!fromObjects)
        first->flags &= uint16_t(~OBJ_BEING_EDITED);
    current_object = nullptr;
    SetDrawScheme(DETAIL_SCHEME_OBJECTS);
    pick_mode = PICK_GROUPS;
    for (Node* n = picked_objects.head; n->next; n = n->next)
        PickSubtree(this, &pick_node_object(n)->children, false);
    RedrawScene(1, 0);
    RedrawViews(1);
}
