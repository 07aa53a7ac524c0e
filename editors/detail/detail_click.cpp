// Left clicks of the Detail editor: region picks and, by pick mode, object
// and element picks and the multi-click edits that add faces, edges, points
// and chains of lines.
#include "core/kernel/messages.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_hit.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/key_input.h"
#include "platform/ui/keys.h"

#include <vector>

namespace {

bool adds_by_clicks(int mode)
{
    return mode >= PICK_ADD_FACES && mode <= PICK_ADD_LINES;
}

// Unpicks everything; the objects that were picked are drawn again at once
// in their plain colours (in Groups with their subtrees), so that they do
// not keep the picked colour until the next redraw.
void unpick_all_and_redraw(CDetailEditor& editor)
{
    std::vector<Object*> were;
    if (editor.pick_mode == PICK_GROUPS || editor.pick_mode == PICK_OBJECT)
        for (Node* n = editor.picked_objects.head; n->next; n = n->next)
            were.push_back(pick_node_object(n));
    ClearAllPicks(&editor);
    for (Object* o : were) {
        if (editor.pick_mode == PICK_GROUPS)
            editor.DrawObjectTree(o);
        else
            editor.DrawObject(o);
    }
}

} // namespace

int CDetailEditor::OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y)
{
    if (C3DEditor::OnLButtonDown(window, fromPane, flags, x, y))
        return 1;
    if (!fromPane)
        return 0;
    const int kind = PaneIndexOf(window);
    CPaneCanvas* canvas = kind >= 0 ? Drawing().WidePane(kind) : nullptr;
    if (!canvas)
        return 0;
    // The perspective pane takes clicks only while it shows the wireframe of
    // Edit Mode; its camera drags are the base handler's.
    if (kind == PANE_PERSPECTIVE && (perspAdjustMode || perspMode != PERSP_EDIT))
        return 1;

    DetailClick c;
    c.paneKind = kind;
    PaneWorldPoint(window, x, y, &c.world);
    if (coordinatesOn)
        ShowWorldCoordinates(c.world);
    c.shift = (flags & MK_SHIFT) || is_shift_down();
    c.ctrl = (flags & MK_CONTROL) || is_ctrl_down();
    PickClick hit;
    hit.proj = &canvas->proj;
    hit.x = x;
    hit.y = y;
    hit.world = c.world;
    // A bone subgroup waiting for its axis click takes no other click.
    if (boneWait) {
        ClickBoneAxis(FindObjectAtClick(this, hit, true));
        return 1;
    }
    // Ctrl drags the points picked already, from wherever the press is. The
    // undo copy comes first, so that the drag can be undone.
    if (pick_mode == PICK_DRAG_POINTS && c.ctrl && picks.points.count > 0) {
        if (AskUndoMemory())
            DragPickedPoints(window, x, y);
        return 1;
    }
    if ((pickByBox || pickByLasso) && !adds_by_clicks(pick_mode)) {
        ClearHighlights();
        if (!c.shift)
            unpick_all_and_redraw(*this);
        RedrawViews(1);
        if (pickByBox) {
            Rect r;
            if (RunBoxTracker(window, x, y, &r))
                PickInRegion(kind, &r, nullptr);
        } else {
            LassoTable lasso;
            if (RunLassoTracker(window, x, y, &lasso))
                PickInRegion(kind, nullptr, &lasso);
        }
        RedrawPicks();
        return 1;
    }
    // The picks go before the hit test, which passes over picked objects.
    if (!c.shift)
        unpick_all_and_redraw(*this);
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT)
        c.object = FindObjectAtClick(this, hit, false);
    else if (pick_mode == PICK_EDIT_PATH)
        c.knot = FindKnotAtClick(this, hit) - 1;
    else
        c.point = FindPointAtClick(this, hit, 0) - 1;
    Object* o = current_object;
    const bool newlyPicked = o && c.point >= 0 && c.point < o->point_count &&
                             !(o->point_marks[c.point] & ELEMENT_PICKED);
    ApplyClick(c);
    RedrawPicks();
    // In Drag Points a newly picked point starts a drag of the picked points
    // unless Shift adds to the picks; the undo copy comes first.
    if (pick_mode == PICK_DRAG_POINTS && newlyPicked && !c.shift && picks.points.count > 0 &&
        AskUndoMemory())
        DragPickedPoints(window, x, y);
    return 1;
}

int CDetailEditor::ApplyClick(const DetailClick& c)
{
    if (!c.shift)
        ClearAllPicks(this);
    switch (pick_mode) {
    case PICK_GROUPS:
    case PICK_OBJECT:
        if (c.object)
            PickObject(this, c.object, true);
        return 1;
    case PICK_EDIT_PATH:
        if (c.knot >= 0 && c.knot < path.knot_count)
            PickKnot(this, c.knot);
        return 1;
    case PICK_ADD_POINTS:
        ClickAddPoint(c);
        return 1;
    case PICK_ADD_LINES:
        ClickLines(c);
        return 1;
    default:
        break;
    }
    Object* o = current_object;
    if (!o || c.point < 0 || c.point >= o->point_count)
        return 0;
    // Points of an edit under way that the object no longer has (another
    // command changed it between the clicks) start the edit afresh.
    const int used = pick_mode == PICK_FACES || pick_mode == PICK_ADD_FACES ? 3 : 2;
    for (int slot = click.clicksAwaited; slot < used && click.clicksAwaited > 0; ++slot)
        if (click.points[slot] >= o->point_count)
            click.clicksAwaited = 0;
    switch (pick_mode) {
    case PICK_FACES:
    case PICK_ADD_FACES:
        ClickFaces(c);
        break;
    case PICK_EDGES:
    case PICK_ADD_EDGES:
        ClickEdges(c);
        break;
    case PICK_POINTS:
    case PICK_DRAG_POINTS:
        click.clicksAwaited = 0;
        if (!(o->point_marks[c.point] & ELEMENT_PICKED))
            pick_point(this, c.point);
        break;
    case PICK_HIDE_POINTS:
        if (AskUndoMemory()) {
            HighlightPoint(c.point);
            HideHighlightedPoints();
        }
        break;
    default:
        return 0;
    }
    return 1;
}

void CDetailEditor::SetPointHighlight(int point, bool on)
{
    Object* o = current_object;
    if (!o || point < 0 || point >= o->point_count)
        return;
    if (on)
        o->point_marks[point] |= ELEMENT_HIGHLIGHTED;
    else
        o->point_marks[point] &= uint8_t(~ELEMENT_HIGHLIGHTED);
    DrawObjectPoint(o, point);
}

int CDetailEditor::AddPointAtClick(const Vector& world, int paneKind)
{
    Object* o = current_object;
    if (!o)
        return -1;
    Vector p = world;
    if (gridSnap)
        snap_to_grid(&p, gridSize);
    switch (paneKind) {
    case PANE_FRONT:
        p.y = o->frame.origin.y;
        break;
    case PANE_RIGHT:
        p.x = o->frame.origin.x;
        break;
    case PANE_TOP:
        p.z = o->frame.origin.z;
        break;
    default:
        break;
    }
    // Point 0 of an empty object is a point like any other.
    return add_points(o, &p);
}

void CDetailEditor::ClickAddPoint(const DetailClick& c)
{
    Object* o = current_object;
    if (!o || !CheckStateLoss(STATE_SHAPE, 0, 0) || !AskUndoMemory())
        return;
    states_delete_data(o, STATE_SHAPE);
    const int p = AddPointAtClick(c.world, c.paneKind);
    if (p < 0) {
        error_no_memory();
        return;
    }
    DrawObjectPoint(o, p);
    RestartSolidView();
}

void CDetailEditor::ClickLines(const DetailClick& c)
{
    Object* o = current_object;
    if (!o)
        return;
    if (click.lastChainPoint >= o->point_count)
        click.lastChainPoint = -1;
    const int chain = click.lastChainPoint;
    int p = c.point >= 0 && c.point < o->point_count ? c.point : -1;
    // Starting a chain on an existing point changes nothing yet; every other
    // click may add, so the undo copy comes first.
    if (!(chain < 0 && p >= 0) && !AskUndoMemory())
        return;
    bool added = false;
    if (p < 0) {
        if (!CheckStateLoss(STATE_SHAPE, 0, 0))
            return;
        states_delete_data(o, STATE_SHAPE);
        Vector w = c.world;
        if (gridSnap)
            snap_to_grid(&w, gridSize);
        p = add_points(o, &w);
        if (p < 0) {
            error_no_memory();
            return;
        }
        added = true;
    }
    if (chain < 0) {
        click.lastChainPoint = p;
        SetPointHighlight(p, true);
        RestartSolidView();
        return;
    }
    if (p == chain)
        return;
    // An edge that is there already is not made twice.
    int e = find_edge(o, chain, p) - 1;
    if (e < 0)
        e = add_edges(o, chain, p);
    if (e < 0) {
        DrawObjectPoint(o, p);
        error_no_memory();
        return;
    }
    o->point_marks[chain] &= uint8_t(~ELEMENT_HIGHLIGHTED);
    if (added)
        o->point_marks[p] |= ELEMENT_HIGHLIGHTED;
    FlushWireViews();
    DrawObjectEdge(o, e);
    DrawObjectPoint(o, chain);
    DrawObjectPoint(o, p);
    click.lastChainPoint = added ? p : -1;
    RestartSolidView();
}

void CDetailEditor::ClickFaces(const DetailClick& c)
{
    Object* o = current_object;
    const int p = c.point;
    const bool adding = pick_mode == PICK_ADD_FACES;
    if (click.clicksAwaited <= 0)
        click.clicksAwaited = 3;
    click.points[--click.clicksAwaited] = static_cast<uint16_t>(p);
    const int clicks = 3 - click.clicksAwaited;
    const int first = click.points[2];
    const int second = click.points[1];
    if (clicks == 1) {
        SetPointHighlight(p, true);
        return;
    }
    if (clicks == 2) {
        const int e = find_edge(o, first, second) - 1;
        if (e < 0) {
            if (!adding) {
                SetPointHighlight(first, false);
                click.clicksAwaited = 0;
                return;
            }
        } else {
            click.edges[2] = static_cast<uint16_t>(e);
            o->edge_marks[e] |= ELEMENT_HIGHLIGHTED;
            DrawObjectEdge(o, e);
        }
        SetPointHighlight(p, true);
        return;
    }
    // The third click.
    const int third = p;
    o->point_marks[first] &= uint8_t(~ELEMENT_HIGHLIGHTED);
    o->point_marks[second] &= uint8_t(~ELEMENT_HIGHLIGHTED);
    FlushWireViews();
    const int e0 = find_edge(o, first, second) - 1;
    const int e1 = find_edge(o, second, third) - 1;
    const int e2 = find_edge(o, third, first) - 1;
    const int face = e0 >= 0 && e1 >= 0 && e2 >= 0 ? find_face(o, e0, e1, e2) - 1 : -1;
    click.edges[2] = static_cast<uint16_t>(e0 >= 0 ? e0 : 0);
    click.edges[1] = static_cast<uint16_t>(e1 >= 0 ? e1 : 0);
    click.edges[0] = static_cast<uint16_t>(e2 >= 0 ? e2 : 0);
    if (!adding) {
        if (face >= 0 && !(o->face_marks[face] & ELEMENT_PICKED))
            pick_face(this, face);
    } else if (CheckStateLoss(STATE_FACE_COLORS, 0, 0) && AskUndoMemory()) {
        if (face < 0 && first != second && second != third && third != first) {
            states_delete_data(o, STATE_FACE_COLORS);
            const int f = add_faces(o, first, second, third, Hooks());
            if (f < 0) {
                error_no_memory();
            } else {
                UpdateObjectCache(o);
                for (uint16_t e : o->faces[f].e)
                    DrawObjectEdge(o, e);
                RestartSolidView();
            }
        }
        // With Shift the next faces fan out from the first point.
        if (c.shift) {
            o->point_marks[first] |= ELEMENT_HIGHLIGHTED;
            click.clicksAwaited = 2;
        }
    }
    if (e0 >= 0 && e0 < o->edge_count) {
        o->edge_marks[e0] &= uint8_t(~ELEMENT_HIGHLIGHTED);
        DrawObjectEdge(o, e0);
    }
    DrawObjectPoint(o, first);
    DrawObjectPoint(o, second);
    DrawObjectPoint(o, third);
}

void CDetailEditor::ClickEdges(const DetailClick& c)
{
    Object* o = current_object;
    const int p = c.point;
    if (click.clicksAwaited <= 0)
        click.clicksAwaited = 2;
    click.points[--click.clicksAwaited] = static_cast<uint16_t>(p);
    if (click.clicksAwaited == 1) {
        SetPointHighlight(p, true);
        return;
    }
    const int first = click.points[1];
    o->point_marks[first] &= uint8_t(~ELEMENT_HIGHLIGHTED);
    FlushWireViews();
    const int e = find_edge(o, first, p) - 1;
    if (pick_mode == PICK_ADD_EDGES) {
        if (AskUndoMemory()) {
            if (e < 0 && first != p) {
                const int added = add_edges(o, first, p);
                if (added < 0) {
                    error_no_memory();
                } else {
                    DrawObjectEdge(o, added);
                    RestartSolidView();
                }
            }
            // With Shift the second point starts the next edge.
            if (c.shift) {
                click.points[1] = static_cast<uint16_t>(p);
                o->point_marks[p] |= ELEMENT_HIGHLIGHTED;
                click.clicksAwaited = 1;
            }
        }
    } else if (e >= 0 && !(o->edge_marks[e] & ELEMENT_PICKED)) {
        click.edges[2] = static_cast<uint16_t>(e);
        pick_edge(this, e);
    }
    DrawObjectPoint(o, first);
    DrawObjectPoint(o, p);
}
