// The Pick menu's commands over the highlight, Pick All, and turning the
// highlights of a drag into picks.
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/kernel/strings.h"
#include "editors/common/pick_ops.h"
#include "editors/common/pick_walk.h"

#include <cstdio>

namespace {

// Climbs to the object with no parent; a null object stays null.
Object* top_level_of(Object* object)
{
    while (object && object->parent)
        object = object->parent;
    return object;
}

void set_tree_highlight(Object* object)
{
    object->flags |= OBJ_HIGHLIGHTED;
    // The child list ends at a node with no next, so every descendant, at any depth, is marked.
    for (Node* n = object->children.head; n->next; n = n->next)
        set_tree_highlight(node_object(n));
}

// The next or previous object of the highlight among top-level objects
// (Groups) or all objects depth first (Object), wrapping round.
Object* step_object(CPickContext* ctx, List* objects, Object* from, int step)
{
    const bool groups = ctx->pick_mode == PICK_GROUPS;
    Object* first = groups ? (list_is_empty(objects) ? nullptr : node_object(objects->head))
                           : first_object(objects);
    if (!from)
        return first;
    if (groups) {
        // In Groups mode stepping happens from the top-level ancestor of the highlight, even when
        // the highlight is a child.
        Node* at = &top_level_of(from)->node;
        Node* n = step > 0 ? at->next : at->prev;
        // A next node with no next is the list's tail sentinel, so the step wraps round to the
        // first object.
        if (step > 0)
            return n && n->next ? node_object(n) : first;
        // A prev node with no prev is the head sentinel, so stepping back from the first object
        // wraps to tailpred, the last.
        return n && n->prev ? node_object(n) : node_object(objects->tailpred);
    }
    if (step > 0) {
        Object* next = next_object(from, objects);
        return next ? next : first;
    }
    Object* prev = prev_object(from, objects);
    return prev ? prev : last_object(objects);
}

// Whether a redraw draws another object over one about to lose the
// highlight: drawn on top while it had it, it goes back to its pass (plain
// or picked) and list place, under what follows it there. The objects
// taking the highlight are drawn on top again and do not count.
bool lost_highlight_goes_under(CPickContext* ctx, List* objects, const Object* to)
{
    const bool groups = ctx->pick_mode == PICK_GROUPS;
    // In Groups mode o is taking the highlight when it is to or has to among its ancestors; in
    // Object mode only when it is to itself.
    auto taking = [&](const Object* o) {
        for (; o; o = groups ? o->parent : nullptr)
            if (o == to)
                return true;
        return false;
    };
    bool losing = false;
    // The plain objects come first and then the picked ones. losing carries across the passes, so
    // a highlighted plain object followed by any picked object that is not taking also counts.
    for (uint16_t pass : {uint16_t(0), OBJ_PICKED})
        for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
            if (taking(o) || (o->flags & OBJ_PICKED) != pass)
                continue;
            if (o->flags & OBJ_HIGHLIGHTED)
                losing = true;
            else if (losing)
                return true;
        }
    return false;
}

void move_object_highlight(CPickContext* ctx, int step)
{
    List* objects = ctx->ObjectList();
    if (!objects || list_is_empty(objects))
        return;
    Object* from = ctx->picks.highlighted;
    // Starting from the last object makes the next step wrap round to the first.
    if (step == HIGHLIGHT_FIRST) {
        from =
            ctx->pick_mode == PICK_GROUPS ? node_object(objects->tailpred) : last_object(objects);
        step = HIGHLIGHT_NEXT;
    }
    Object* to = step_object(ctx, objects, from, step);
    if (!to)
        return;
    // With an old highlight while picks exist, the scene is always drawn again.
    const bool overPicks = ctx->picks.highlighted && ctx->picked_count > 0;
    const bool goesUnder = overPicks || lost_highlight_goes_under(ctx, objects, to);
    // Without asking, this sets the new highlight and draws it on top.
    CenterViewsOnObject(ctx, to, false);
    // The objects that lost the highlight go under the picked ones and the
    // later plain ones they cross.
    if (goesUnder)
        ctx->RedrawSceneObjects();
}

void move_element_highlight(CPickContext* ctx, int items, int step)
{
    ElementSet set = element_set(ctx, items);
    const int count = set.count;
    int cursor = *set.cursor;
    // The highlights go before the checks, so an empty set still loses them.
    ctx->ClearHighlights();
    if (!set.marks || count <= 0)
        return;
    // Starting at count - 1 makes the first step land on 0.
    if (step == HIGHLIGHT_FIRST) {
        cursor = count - 1;
        step = HIGHLIGHT_NEXT;
    } else if (cursor >= count) {
        cursor = step > 0 ? count - 1 : 0;
    }
    // At most count tries are made, and only elements flagged ELEMENT_VIEWS qualify; when none do,
    // the cursor is set to NO_HIGHLIGHT.
    for (int tries = 0; tries < count; ++tries) {
        cursor = step > 0 ? (cursor + 1) % count : (cursor + count - 1) % count;
        if (set.marks[cursor] & ELEMENT_VIEWS) {
            *set.cursor = static_cast<uint16_t>(cursor);
            set.marks[cursor] |= ELEMENT_HIGHLIGHTED;
            Object* object = ctx->current_object;
            if (items == ITEMS_FACES) {
                // A highlighted face also highlights its edges, skipping any edge index past
                // edge_count.
                for (uint16_t e : object->faces[cursor].e)
                    if (e < object->edge_count && object->edge_marks)
                        object->edge_marks[e] |= ELEMENT_HIGHLIGHTED;
                ctx->DrawObjectFace(object, cursor);
            } else if (items == ITEMS_EDGES) {
                ctx->DrawObjectEdge(object, cursor);
            } else {
                ctx->DrawObjectPoint(object, cursor);
            }
            return;
        }
    }
    *set.cursor = NO_HIGHLIGHT;
}

void move_knot_highlight(CPickContext* ctx, int step)
{
    PathEditArrays& path = ctx->path;
    const int count = path.knot_count;
    if (!path.knot_marks || count <= 0)
        return;
    int cursor = ctx->picks.highlight_knot;
    if (step == HIGHLIGHT_FIRST) {
        cursor = count - 1;
        step = HIGHLIGHT_NEXT;
    }
    // Knots take no ELEMENT_VIEWS filter, and an out-of-range cursor goes to knot 0 in either
    // direction.
    if (cursor >= count)
        cursor = 0;
    else
        cursor = step > 0 ? (cursor + 1) % count : (cursor + count - 1) % count;
    // The highlights are cleared only after the new cursor is known, and only when there are
    // knots.
    ctx->ClearHighlights();
    ctx->picks.highlight_knot = static_cast<uint16_t>(cursor);
    path.knot_marks[cursor] |= ELEMENT_HIGHLIGHTED;
    ctx->DrawKnot(cursor);
}

// The cursor of the mode's elements when it names one, else -1.
int highlighted_index(CPickContext* ctx, int items)
{
    ElementSet set = element_set(ctx, items);
    if (!set.cursor || !set.marks || *set.cursor >= set.count)
        return -1;
    return *set.cursor;
}

// The last entry of the mode's pick list, or -1.
int last_picked_index(CPickContext* ctx, int items)
{
    const PickState& s = ctx->picks;
    switch (items) {
    case ITEMS_FACES:
        // The last entry is the one appended most recently to that pick list.
        return s.faces.count ? s.faces.items[s.faces.count - 1] : -1;
    case ITEMS_EDGES:
        return s.edges.count ? s.edges.items[s.edges.count - 1] : -1;
    case ITEMS_POINTS:
        return s.points.count ? s.points.items[s.points.count - 1] : -1;
    case ITEMS_KNOTS:
        return ctx->path.picked_knot_count ? ctx->path.picked_knots[ctx->path.picked_knot_count - 1]
                                           : -1;
    default:
        return -1;
    }
}

// Unpicks an object or an element and draws it again, under the alternate
// draw scheme.
void unpick_item(CPickContext* ctx, Object* object, int index)
{
    const int items = pick_mode_items(ctx->pick_mode);
    const int scheme = ctx->DrawScheme();
    // The unpick is drawn with the scheme raised by 32, and the scheme is put back at the end.
    ctx->SetDrawScheme(scheme + 32);
    if (items == ITEMS_OBJECTS) {
        if (object && in_picked_list(ctx, object)) {
            UnpickObject(ctx, object);
            // The unpick mask takes the highlight too; the highlighted
            // object keeps its mark.
            if (object == ctx->picks.highlighted) {
                if (ctx->pick_mode == PICK_GROUPS)
                    set_tree_highlight(object);
                else
                    object->flags |= OBJ_HIGHLIGHTED;
            }
            // Unpicked, the object goes under the picked ones it crosses.
            ctx->RedrawSceneObjects();
        }
    } else if (index >= 0) {
        // An index of -1, meaning nothing highlighted or nothing picked, does nothing.
        unpick_element(ctx, items, index);
    }
    ctx->SetDrawScheme(scheme);
}

} // namespace

void MoveHighlight(CPickContext* ctx, int step)
{
    const int items = pick_mode_items(ctx->pick_mode);
    switch (items) {
    case ITEMS_OBJECTS:
        move_object_highlight(ctx, step);
        break;
    case ITEMS_FACES:
    case ITEMS_EDGES:
    case ITEMS_POINTS:
        move_element_highlight(ctx, items, step);
        break;
    case ITEMS_KNOTS:
        move_knot_highlight(ctx, step);
        break;
    default:
        break;
    }
}

bool has_items_to_highlight(CPickContext* ctx)
{
    const int items = pick_mode_items(ctx->pick_mode);
    if (items == ITEMS_OBJECTS) {
        List* objects = ctx->ObjectList();
        return objects && !list_is_empty(objects);
    }
    return element_set(ctx, items).count > 0;
}

bool any_element_highlighted(const Object* o)
{
    const auto any = [](const uint8_t* marks, int count) {
        for (int i = 0; marks && i < count; ++i)
            if (marks[i] & ELEMENT_HIGHLIGHTED)
                return true;
        return false;
    };
    // Null mark arrays count as having no highlights.
    return o && (any(o->point_marks, o->point_count) || any(o->edge_marks, o->edge_count) ||
                 any(o->face_marks, o->face_count));
}

bool has_highlighted_item(CPickContext* ctx)
{
    const int items = pick_mode_items(ctx->pick_mode);
    if (items == ITEMS_OBJECTS)
        return ctx->picks.highlighted != nullptr;
    return highlighted_index(ctx, items) >= 0;
}

int picked_item_count(CPickContext* ctx)
{
    switch (pick_mode_items(ctx->pick_mode)) {
    case ITEMS_OBJECTS:
        return ctx->picked_count;
    case ITEMS_FACES:
        return ctx->picks.faces.count;
    case ITEMS_EDGES:
        return ctx->picks.edges.count;
    case ITEMS_POINTS:
        return ctx->picks.points.count;
    case ITEMS_KNOTS:
        return ctx->path.picked_knot_count;
    default:
        return 0;
    }
}

void PickHighlighted(CPickContext* ctx, bool shift)
{
    const int items = pick_mode_items(ctx->pick_mode);
    if (items == ITEMS_OBJECTS) {
        // The objects the pick of the highlight unpicks, and the highlighted
        // one, change colour: the panes are drawn anew in their states.
        const int pickedBefore = ctx->picked_count;
        Object* object = ctx->picks.highlighted;
        if (!shift) {
            ClearAllPicks(ctx);
            // The unpick mask takes the highlight too: the highlighted
            // object keeps its mark.
            if (object)
                highlight_object(ctx, object);
        }
        // A shift pick of an object that is already picked changes nothing and draws nothing.
        const bool picks = object && !(object->flags & OBJ_PICKED);
        if (picks)
            PickObject(ctx, object, false);
        // Example: with three picks and no shift, clearing them alone forces the redraw even when
        // the highlight was one of them.
        if (picks || (!shift && pickedBefore))
            ctx->RedrawSceneObjects();
        return;
    }
    // In element modes the clear happens even when nothing is highlighted to pick.
    if (!shift)
        ClearAllPicks(ctx);
    const int index = highlighted_index(ctx, items);
    if (index < 0)
        return;
    if (items == ITEMS_KNOTS)
        PickKnot(ctx, index);
    else
        pick_element(ctx, items, index);
}

void UnpickHighlighted(CPickContext* ctx)
{
    const int items = pick_mode_items(ctx->pick_mode);
    if (items == ITEMS_OBJECTS)
        unpick_item(ctx, ctx->picks.highlighted, -1);
    else
        unpick_item(ctx, nullptr, highlighted_index(ctx, items));
}

void UnpickLastPicked(CPickContext* ctx)
{
    const int items = pick_mode_items(ctx->pick_mode);
    if (items == ITEMS_OBJECTS) {
        // A tail predecessor with no prev is the list's own header, which means no object is
        // picked.
        if (ctx->picked_objects.tailpred->prev)
            unpick_item(ctx, pick_node_object(ctx->picked_objects.tailpred), -1);
    } else {
        unpick_item(ctx, nullptr, last_picked_index(ctx, items));
    }
}

namespace {

// Visits the highlighted elements in index order: each loses its highlight
// and is picked unless picked already; with all 0 picking stops after the
// first new pick while the highlights still go.
void pick_highlighted_elements(CPickContext* ctx, int items, bool all)
{
    ElementSet set = element_set(ctx, items);
    bool done = false;
    // Every highlight is removed, even after picking has stopped.
    for (int i = 0; set.marks && i < set.count; ++i) {
        if (!(set.marks[i] & ELEMENT_HIGHLIGHTED))
            continue;
        set.marks[i] &= static_cast<uint8_t>(~ELEMENT_HIGHLIGHTED);
        if (done || (set.marks[i] & ELEMENT_PICKED))
            continue;
        if (items == ITEMS_KNOTS)
            PickKnot(ctx, i);
        else
            pick_element(ctx, items, i);
        if (!all)
            done = true;
    }
}

} // namespace

void PickHighlightedPoints(CPickContext* ctx, bool all)
{
    pick_highlighted_elements(ctx, ITEMS_POINTS, all);
}

void PickHighlightedEdges(CPickContext* ctx, bool all)
{
    pick_highlighted_elements(ctx, ITEMS_EDGES, all);
}

void PickHighlightedFaces(CPickContext* ctx, bool all)
{
    pick_highlighted_elements(ctx, ITEMS_FACES, all);
}

void PickHighlightedKnots(CPickContext* ctx, bool all)
{
    pick_highlighted_elements(ctx, ITEMS_KNOTS, all);
}

void PickHighlightedObjects(CPickContext* ctx, bool all)
{
    List* objects = ctx->ObjectList();
    if (!objects)
        return;
    const bool stage = ctx->EditorKind() == EDITOR_STAGE;
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        // In the stage editor only objects with an actor are picked; the others keep their
        // highlight.
        if (!(o->flags & OBJ_HIGHLIGHTED) || (o->flags & OBJ_PICKED) || (stage && !o->actor))
            continue;
        PickObject(ctx, o, false);
        if (!all)
            return;
    }
}

void PickAll(CPickContext* ctx)
{
    const int items = pick_mode_items(ctx->pick_mode);
    if (items == ITEMS_OBJECTS) {
        List* objects = ctx->ObjectList();
        if (!objects)
            return;
        for (Object* o = first_object(objects); o; o = next_object(o, objects))
            if (!(o->flags & OBJ_PICKED))
                PickObject(ctx, o, true);
        return;
    }
    ElementSet set = element_set(ctx, items);
    for (int i = 0; set.marks && i < set.count; ++i) {
        // Knots are all picked with no checks, while other elements need ELEMENT_VIEWS and must
        // not be picked already.
        if (items == ITEMS_KNOTS)
            PickKnot(ctx, i);
        else if ((set.marks[i] & ELEMENT_VIEWS) && !(set.marks[i] & ELEMENT_PICKED))
            pick_element(ctx, items, i);
    }
}

void CenterViewsOnObject(CPickContext* ctx, Object* object, bool ask)
{
    if (!object)
        return;
    // Any earlier highlight is replaced, not added to.
    ctx->ClearHighlights();
    ctx->picks.highlighted = object;
    if (ctx->pick_mode == PICK_GROUPS)
        set_tree_highlight(object);
    else
        object->flags |= OBJ_HIGHLIGHTED;
    const Vector origin = object->frame.origin;
    // The question is asked only when the views are not just the camera view and the origin lies
    // outside them.
    if (ask && !ctx->InCameraViewAlone() && ctx->IsPointOutsideViews(origin)) {
        char text[64 + NAME_SIZE];
        // snprintf cuts a name too long for the buffer.
        std::snprintf(text, sizeof text, "Center views on object \"%s\" ?", object->name);
        if (ask_yes_no(text)) {
            ctx->SetViewCentre(origin);
            ctx->OnPerspCameraMoved();
            // After recentring, the function returns without the object draw below.
            return;
        }
    }
    if (ctx->pick_mode == PICK_GROUPS)
        ctx->DrawObjectTree(object);
    else
        ctx->DrawObject(object);
}

void highlight_object(CPickContext* ctx, Object* object)
{
    if (ctx->pick_mode == PICK_GROUPS)
        set_tree_highlight(object);
    else
        object->flags |= OBJ_HIGHLIGHTED;
}

void highlight_knot(CPickContext* ctx, int knot)
{
    PathEditArrays& path = ctx->path;
    // A knot outside the range, or a path without marks, is ignored.
    if (path.knot_marks && knot >= 0 && knot < path.knot_count)
        path.knot_marks[knot] |= KNOT_MARK_HIGHLIGHTED;
}
