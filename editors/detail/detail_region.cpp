// Box and lasso picks of the Detail editor, and hiding points.
#include "editors/common/pick_hit.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"

namespace {

// A point number past the end counts as not highlighted and its mark is never read. Callers make
// sure point_marks is not null.
bool point_highlighted(const Object* o, int p)
{
    return p < o->point_count && (o->point_marks[p] & ELEMENT_HIGHLIGHTED);
}

// An edge counts only when its number is in range and both of its end points are highlighted.
bool edge_highlighted_ends(const Object* o, int e)
{
    return e < o->edge_count && point_highlighted(o, o->edges[e].p[0]) &&
           point_highlighted(o, o->edges[e].p[1]);
}

// A region selects points; the edges and faces whose every point it
// selected are highlighted with them.
void highlight_elements_of_points(Object* o, bool faces)
{
    if (!o || !o->point_marks)
        return;
    for (int e = 0; o->edge_marks && e < o->edge_count; ++e)
        if (edge_highlighted_ends(o, e))
            o->edge_marks[e] |= ELEMENT_HIGHLIGHTED;
    // Edges mode stops here. In Faces mode a face is highlighted when all three of its edges have
    // both ends highlighted.
    if (!faces)
        return;
    for (int f = 0; o->face_marks && f < o->face_count; ++f) {
        const Face& face = o->faces[f];
        if (edge_highlighted_ends(o, face.e[0]) && edge_highlighted_ends(o, face.e[1]) &&
            edge_highlighted_ends(o, face.e[2]))
            o->face_marks[f] |= ELEMENT_HIGHLIGHTED;
    }
}

} // namespace

// When both a box and a lasso are given, the box wins. Both callbacks count hits. An element hit
// highlights a knot in Edit Path and a point in every other element mode, so in Faces and Edges
// modes the region marks points, and the edges and faces are found from those points below.
void CDetailEditor::PickInRegion(int paneKind, const Rect* box, const LassoTable* lasso)
{
    CPaneCanvas* canvas = Drawing().WidePane(paneKind);
    if (!canvas || (!box && !lasso))
        return;
    int highlighted = 0;
    auto onObject = [this, &highlighted](Object* o) {
        ++highlighted;
        return HighlightObject(o);
    };
    auto onElement = [this, &highlighted](int i) {
        ++highlighted;
        return pick_mode >= PICK_EDIT_PATH ? HighlightKnot(i) : HighlightPoint(i);
    };
    if (box)
        PickInBox(this, *box, canvas->proj, onObject, onElement);
    else
        PickInLasso(this, *lasso, canvas->proj, onObject, onElement);

    // Hide Points acts even when nothing was hit. Without undo memory the highlights are dropped
    // and nothing is hidden.
    if (pick_mode == PICK_HIDE_POINTS) {
        if (!AskUndoMemory()) {
            ClearHighlights();
            return;
        }
        HideHighlightedPoints();
        return;
    }
    // A region that hit nothing leaves the existing picks and the drawing as they were.
    if (!highlighted)
        return;
    switch (pick_mode) {
    case PICK_GROUPS:
    case PICK_OBJECT:
        PickHighlightedObjects(this, true);
        // After the pick, each highlighted object loses its highlight flag and is drawn again only
        // if it ended up picked.
        for (Object* o = first_object(&objectList); o; o = next_object(o, &objectList)) {
            if (!(o->flags & OBJ_HIGHLIGHTED))
                continue;
            o->flags &= uint16_t(~OBJ_HIGHLIGHTED);
            if (o->flags & OBJ_PICKED)
                DrawObject(o);
        }
        break;
    case PICK_FACES:
        highlight_elements_of_points(current_object, true);
        PickHighlightedFaces(this, true);
        break;
    case PICK_EDGES:
        highlight_elements_of_points(current_object, false);
        PickHighlightedEdges(this, true);
        break;
    case PICK_POINTS:
    case PICK_DRAG_POINTS:
        PickHighlightedPoints(this, true);
        break;
    case PICK_EDIT_PATH:
        PickHighlightedKnots(this, true);
        break;
    default:
        break;
    }
    // What the region highlighted and did not pick loses its highlight.
    ClearHighlights();
}

// Hiding runs in three passes whose order matters. Points are hidden first, then every shown edge
// with a hidden end, then every shown face with a hidden edge. Each pass reads the ELEMENT_VIEWS
// bits that the pass before it cleared, so hiding one point hides every edge through it and every
// face with such an edge. Numbers out of range count as hidden.
void CDetailEditor::HideHighlightedPoints()
{
    Object* o = current_object;
    if (!o || !o->point_marks)
        return;
    for (int i = 0; i < o->point_count; ++i) {
        if (!(o->point_marks[i] & ELEMENT_HIGHLIGHTED))
            continue;
        ErasePoint(o, i);
        // A cleared ELEMENT_VIEWS bit marks the point as hidden. Its highlight goes with it, so
        // the point is not picked later.
        o->point_marks[i] &= uint8_t(~(ELEMENT_VIEWS | ELEMENT_HIGHLIGHTED));
    }
    auto hidden_point = [o](int p) {
        return p >= o->point_count || !(o->point_marks[p] & ELEMENT_VIEWS);
    };
    for (int e = 0; o->edge_marks && e < o->edge_count; ++e) {
        if (!(o->edge_marks[e] & ELEMENT_VIEWS))
            continue;
        if (hidden_point(o->edges[e].p[0]) || hidden_point(o->edges[e].p[1])) {
            EraseObjectEdge(o, e);
            o->edge_marks[e] &= uint8_t(~ELEMENT_VIEWS);
        }
    }
    auto hidden_edge = [o](int e) {
        return e >= o->edge_count || !(o->edge_marks[e] & ELEMENT_VIEWS);
    };
    for (int f = 0; o->face_marks && f < o->face_count; ++f) {
        if (!(o->face_marks[f] & ELEMENT_VIEWS))
            continue;
        const Face& face = o->faces[f];
        if (hidden_edge(face.e[0]) || hidden_edge(face.e[1]) || hidden_edge(face.e[2]))
            o->face_marks[f] &= uint8_t(~ELEMENT_VIEWS);
    }
    // The shade data is freed through the hooks, and only when the hook is set, since the set of
    // faces shown has changed.
    if (const ObjectEditorHooks* hooks = Hooks(); hooks && hooks->free_shade_data)
        hooks->free_shade_data(hooks->context, o);
    // Erasing an element also erased the axes and grid lines under it.
    RedrawPicks();
    // The solid view restarts so that it shows only the faces still in view.
    RestartSolidView();
}
