// Picking the faces, edges and points of the current object and the knots of
// the edited path, keeping the flag bytes and the index arrays in step.
#include "core/kernel/messages.h"
#include "editors/common/pick_ops.h"
#include "editors/common/pick_walk.h"
#include "geometry/path/knot.h"

// Gathers the flag array, its length and the highlight cursor for one item kind. The cursor is set
// for all four kinds, but marks and count only when the object (or, for knots, the path) has its
// flag array, so callers must check marks before indexing.
ElementSet element_set(CPickContext* ctx, int items)
{
    ElementSet set;
    set.items = items;
    Object* object = ctx->current_object;
    PickState* state = &ctx->picks;
    switch (items) {
    case ITEMS_FACES:
        set.cursor = &state->highlight_face;
        if (object && object->face_marks) {
            set.marks = object->face_marks;
            set.count = object->face_count;
        }
        break;
    case ITEMS_EDGES:
        set.cursor = &state->highlight_edge;
        if (object && object->edge_marks) {
            set.marks = object->edge_marks;
            set.count = object->edge_count;
        }
        break;
    case ITEMS_POINTS:
        set.cursor = &state->highlight_point;
        if (object && object->point_marks) {
            set.marks = object->point_marks;
            set.count = object->point_count;
        }
        break;
    case ITEMS_KNOTS:
        set.cursor = &state->highlight_knot;
        if (ctx->path.knot_marks) {
            set.marks = ctx->path.knot_marks;
            set.count = ctx->path.knot_count;
        }
        break;
    default:
        break;
    }
    return set;
}

// Rebuilds the pick bits from the index arrays. Every point, edge and face first loses its picked
// and highlighted bits but keeps its view bits, then each listed index within the element count
// gets the picked bit back. Highlight bits are not restored.
void SyncElementPickFlags(CPickContext* ctx)
{
    Object* object = ctx->current_object;
    if (!object)
        return;
    const uint8_t keep = static_cast<uint8_t>(~(ELEMENT_PICKED | ELEMENT_HIGHLIGHTED));
    for (int i = 0; object->point_marks && i < object->point_count; ++i)
        object->point_marks[i] &= keep;
    for (int i = 0; object->edge_marks && i < object->edge_count; ++i)
        object->edge_marks[i] &= keep;
    for (int i = 0; object->face_marks && i < object->face_count; ++i)
        object->face_marks[i] &= keep;
    const PickState& s = ctx->picks;
    for (int i = 0; i < s.points.count; ++i)
        if (s.points.items[i] < object->point_count && object->point_marks)
            object->point_marks[s.points.items[i]] |= ELEMENT_PICKED;
    for (int i = 0; i < s.edges.count; ++i)
        if (s.edges.items[i] < object->edge_count && object->edge_marks)
            object->edge_marks[s.edges.items[i]] |= ELEMENT_PICKED;
    for (int i = 0; i < s.faces.count; ++i)
        if (s.faces.items[i] < object->face_count && object->face_marks)
            object->face_marks[s.faces.items[i]] |= ELEMENT_PICKED;
}

namespace {

// Marks and lists one element; 1 when newly picked, 0 when it was picked
// already, -1 when memory ran out (the user is told).
int mark_picked(uint8_t* marks, ElementPicks* picks, int index)
{
    // Testing the flag before appending keeps each index in the array once.
    if (marks[index] & ELEMENT_PICKED)
        return 0;
    if (!element_picks_append(picks, static_cast<uint16_t>(index))) {
        error_no_memory();
        return -1;
    }
    // The flag is set only after the append succeeded, so after a memory failure the flags and the
    // array still agree.
    marks[index] |= ELEMENT_PICKED;
    return 1;
}

} // namespace

int pick_point(CPickContext* ctx, int point)
{
    Object* object = ctx->current_object;
    if (!object || !object->point_marks || point < 0 || point >= object->point_count)
        return 0;
    // Returns 0 both for an already picked point and for a memory failure, and draws only a newly
    // picked one.
    if (mark_picked(object->point_marks, &ctx->picks.points, point) != 1)
        return 0;
    ctx->DrawObjectPoint(object, point);
    return 1;
}

int pick_edge(CPickContext* ctx, int edge)
{
    Object* object = ctx->current_object;
    if (!object || !object->edge_marks || edge < 0 || edge >= object->edge_count)
        return 0;
    if (mark_picked(object->edge_marks, &ctx->picks.edges, edge) != 1)
        return 0;
    ctx->DrawObjectEdge(object, edge);
    // Picking an edge also picks both its end points, each drawn by pick_point only if it was not
    // picked before.
    for (uint16_t p : object->edges[edge].p)
        pick_point(ctx, p);
    return 1;
}

int pick_face(CPickContext* ctx, int face)
{
    Object* object = ctx->current_object;
    if (!object || !object->face_marks || face < 0 || face >= object->face_count)
        return 0;
    if (mark_picked(object->face_marks, &ctx->picks.faces, face) != 1)
        return 0;
    ctx->DrawObjectFace(object, face);
    const Face& f = object->faces[face];
    // The face's edges are marked directly rather than through pick_edge, so each newly picked one
    // is drawn here, and edges already picked are left alone.
    for (uint16_t e : f.e)
        if (e < object->edge_count && object->edge_marks &&
            mark_picked(object->edge_marks, &ctx->picks.edges, e) == 1)
            ctx->DrawObjectEdge(object, e);
    // The end points are then picked for every in-range edge of the face, including edges that
    // were picked earlier.
    for (uint16_t e : f.e) {
        if (e >= object->edge_count)
            continue;
        for (uint16_t p : object->edges[e].p)
            pick_point(ctx, p);
    }
    return 1;
}

namespace {

int clear_element_pick(uint8_t* marks, int count, ElementPicks* picks, int index)
{
    // Rejects a missing flag array, an index out of range or an element not picked, so the index
    // array is only searched for an entry the flags say is there.
    if (!marks || index < 0 || index >= count || !(marks[index] & ELEMENT_PICKED))
        return 0;
    marks[index] &= static_cast<uint8_t>(~ELEMENT_PICKED);
    element_picks_remove(picks, static_cast<uint16_t>(index));
    return 1;
}

} // namespace

int unpick_point(CPickContext* ctx, int point)
{
    Object* object = ctx->current_object;
    if (!object ||
        !clear_element_pick(object->point_marks, object->point_count, &ctx->picks.points, point))
        return 0;
    ctx->DrawObjectPoint(object, point);
    return 1;
}

int UnpickEdge(CPickContext* ctx, int edge)
{
    Object* object = ctx->current_object;
    if (!object ||
        !clear_element_pick(object->edge_marks, object->edge_count, &ctx->picks.edges, edge))
        return 0;
    ctx->DrawObjectEdge(object, edge);
    return 1;
}

int unpick_face(CPickContext* ctx, int face)
{
    Object* object = ctx->current_object;
    if (!object ||
        !clear_element_pick(object->face_marks, object->face_count, &ctx->picks.faces, face))
        return 0;
    ctx->DrawObjectFace(object, face);
    return 1;
}

// Picks every unpicked edge with at least one picked end point, in edge order. mark_picked can
// only fail here by running out of memory, which stops the loop with the earlier edges kept. In
// Drag Points mode the edges are marked but not drawn.
void PickEdgesOfPickedPoints(CPickContext* ctx)
{
    Object* object = ctx->current_object;
    if (!object || !object->edge_marks || !object->point_marks)
        return;
    for (int e = 0; e < object->edge_count; ++e) {
        if (object->edge_marks[e] & ELEMENT_PICKED)
            continue;
        bool touches = false;
        for (uint16_t p : object->edges[e].p)
            if (p < object->point_count && (object->point_marks[p] & ELEMENT_PICKED))
                touches = true;
        if (!touches)
            continue;
        if (mark_picked(object->edge_marks, &ctx->picks.edges, e) != 1)
            return;
        if (ctx->pick_mode != PICK_DRAG_POINTS)
            ctx->DrawObjectEdge(object, e);
    }
}

// Knots have no case here because they are picked through PickKnot, which returns nothing;
// unpick_element does handle them.
int pick_element(CPickContext* ctx, int items, int index)
{
    switch (items) {
    case ITEMS_FACES:
        return pick_face(ctx, index);
    case ITEMS_EDGES:
        return pick_edge(ctx, index);
    case ITEMS_POINTS:
        return pick_point(ctx, index);
    default:
        return 0;
    }
}

int unpick_element(CPickContext* ctx, int items, int index)
{
    switch (items) {
    case ITEMS_FACES:
        return unpick_face(ctx, index);
    case ITEMS_EDGES:
        return UnpickEdge(ctx, index);
    case ITEMS_POINTS:
        return unpick_point(ctx, index);
    case ITEMS_KNOTS:
        return unpick_knot(ctx, index);
    default:
        return 0;
    }
}

int PickRange(CPickContext* ctx, int first, int last, int kind, bool unpick, bool shift)
{
    const int items = pick_mode_items(ctx->pick_mode);
    if (items != ITEMS_FACES && items != ITEMS_EDGES && items != ITEMS_POINTS)
        return 0;
    ElementSet set = element_set(ctx, items);
    const int count = set.count;
    int from = first, to = first;
    // With 10 elements, RANGE_FROM from 4 gives 4..9 and RANGE_TO with last 15 gives 0..9. The
    // default with first 7 and last 3 gives 3..7, and with last 20 it gives 7..9. RANGE_SINGLE
    // keeps first alone.
    switch (kind) {
    case RANGE_SINGLE:
        break;
    case RANGE_FROM:
        to = count - 1;
        break;
    case RANGE_TO:
        from = 0;
        to = last < count - 1 ? last : count - 1;
        break;
    default: // between the two ends, whichever comes first
        from = first < last ? first : last;
        to = first < last ? last : first;
        if (to > count - 1)
            to = count - 1;
        break;
    }
    // Catches an empty set (count 0 leaves the start at or past the end), a negative start and a
    // start past the end.
    if (from < 0 || from >= count || to < from)
        return 0;
    // A plain pick first calls ClearAllPicks; with shift, or when unpicking, the range is added to
    // or taken from the existing picks.
    if (!unpick && !shift)
        ClearAllPicks(ctx);
    // Unpicking covers the whole range, but picking skips elements whose view bits are all clear,
    // so elements shown in no pane are not picked.
    for (int i = from; i <= to; ++i) {
        if (unpick)
            unpick_element(ctx, items, i);
        else if (set.marks[i] & ELEMENT_VIEWS)
            pick_element(ctx, items, i);
    }
    return 1;
}

namespace {

void pick_segment(CPickContext* ctx, int knot)
{
    PathEditArrays& path = ctx->path;
    // A segment is numbered by the knot it leaves. picked_segments holds at most knot_count
    // entries, and an already picked segment is not listed twice.
    if (knot < 0 || knot >= path.knot_count || (path.segment_marks[knot] & ELEMENT_PICKED) ||
        path.picked_segment_count >= path.knot_count)
        return;
    path.segment_marks[knot] |= ELEMENT_PICKED;
    path.picked_segments[path.picked_segment_count++] = static_cast<uint16_t>(knot);
    ctx->DrawKnotSegment(knot);
}

} // namespace

void PickKnot(CPickContext* ctx, int knot)
{
    PathEditArrays& path = ctx->path;
    if (!path.knot_marks || knot < 0 || knot >= path.knot_count)
        return;
    // The knot list is likewise capped at knot_count entries.
    if ((path.knot_marks[knot] & ELEMENT_PICKED) || path.picked_knot_count >= path.knot_count)
        return;
    path.knot_marks[knot] |= ELEMENT_PICKED;
    path.picked_knots[path.picked_knot_count++] = static_cast<uint16_t>(knot);
    const Knot& k = path.records[knot].knot;
    // Picking a knot picks the segment leaving it and, through prev, the segment arriving at it,
    // each drawn before the knot itself.
    if (k.flags & KNOT_HAS_NEXT)
        pick_segment(ctx, knot);
    if (k.flags & KNOT_HAS_PREV)
        pick_segment(ctx, k.prev);
    ctx->DrawKnot(knot);
}

int unpick_knot(CPickContext* ctx, int knot)
{
    PathEditArrays& path = ctx->path;
    if (!path.knot_marks || knot < 0 || knot >= path.knot_count ||
        !(path.knot_marks[knot] & ELEMENT_PICKED))
        return 0;
    // Only the knot's flag and its entry in picked_knots change; the segments picked with it stay
    // as they are.
    path.knot_marks[knot] &= static_cast<uint8_t>(~ELEMENT_PICKED);
    for (int i = 0; i < path.picked_knot_count; ++i) {
        if (path.picked_knots[i] != knot)
            continue;
        for (int j = i + 1; j < path.picked_knot_count; ++j)
            path.picked_knots[j - 1] = path.picked_knots[j];
        --path.picked_knot_count;
        break;
    }
    ctx->DrawKnot(knot);
    return 1;
}
