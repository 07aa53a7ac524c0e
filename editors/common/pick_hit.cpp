/*
 * Finds what a click or a drag in one view pane hits: an object by its origin, a point of the
 * current object, or a knot of the edited path. Each pane kind owns one flag bit, and only objects
 * and elements carrying that pane's bit are considered. Perspective panes compare projected pixel
 * positions with PICK_TOLERANCE, while orthographic panes compare world coordinates with the
 * tolerance scaled to world units. Box and lasso drags share one walk that differs only in its
 * inside test and reports each hit through the caller's callbacks.
 */
#include "editors/common/pick_hit.h"

#include "core/model/object_cache.h"
#include "editors/common/pick_walk.h"

#include <cmath>

namespace {

// Kinds from PANE_PERSPECTIVE to PANE_TOP each get 1 shifted by the kind; any other kind gives 0,
// which every caller takes as a pane that picks nothing.
uint8_t pane_bit(const PaneProjection& proj)
{
    return proj.kind >= PANE_PERSPECTIVE && proj.kind <= PANE_TOP
               ? static_cast<uint8_t>(1u << proj.kind)
               : 0;
}

// Whether the click can hit anything in its pane at all.
bool click_usable(CPickContext* ctx, const PickClick& click)
{
    if (!click.proj || !pane_bit(*click.proj))
        return false;
    if (click.proj->kind != PANE_PERSPECTIVE)
        return true;
    // The perspective pane picks only in Edit display mode and only inside its drawing rectangle,
    // with the right and bottom edges excluded.
    const Rect& r = click.proj->drawRect;
    return ctx->PerspDisplayMode() == 0 && click.x >= r.left && click.x < r.right &&
           click.y >= r.top && click.y < r.bottom;
}

// The two world coordinates an orthographic pane shows.
void pane_axes(int kind, const Vector& v, double* across, double* up)
{
    // Front shows x and z, right shows y and z, and any other kind, the top pane among them, shows
    // x and y.
    switch (kind) {
    case PANE_FRONT:
        *across = v.x;
        *up = v.z;
        break;
    case PANE_RIGHT:
        *across = v.y;
        *up = v.z;
        break;
    default:
        *across = v.x;
        *up = v.y;
        break;
    }
}

bool near_click(const PickClick& click, CachePoint* rec)
{
    const PaneProjection& proj = *click.proj;
    if (proj.kind == PANE_PERSPECTIVE) {
        PanePoint p;
        if (ProjectPoint(proj, rec, &p) != 0)
            return false;
        return std::abs(p.x - click.x) <= PICK_TOLERANCE &&
               std::abs(p.y - click.y) <= PICK_TOLERANCE;
    }
    // The pixel tolerance becomes world units by dividing by each axis's scale: a tolerance of 4
    // at a scale of 2 accepts points within 2 units. A scale that is not positive makes the pane
    // pick nothing.
    if (!proj.view || !(proj.view->viewScale > 0) || !(proj.view->verticalViewScale > 0))
        return false;
    double u, v, cu, cv;
    pane_axes(proj.kind, rec->world, &u, &v);
    pane_axes(proj.kind, click.world, &cu, &cv);
    return std::fabs(u - cu) <= PICK_TOLERANCE / proj.view->viewScale &&
           std::fabs(v - cv) <= PICK_TOLERANCE / proj.view->verticalViewScale;
}

// The object's origin as a cache point: its cache entry (the panes keep its
// view data there), or a fresh one from the frame when it has no cache.
CachePoint* origin_point(Object* object, CachePoint* scratch)
{
    // When the scratch point is returned, it holds this object's origin only until the next call
    // that uses the same scratch.
    if (object->cache)
        return &object->cache->entries[CACHE_ORIGIN];
    cache_point_set(scratch, &object->frame.origin);
    return scratch;
}

bool has_ancestor_or_is(const Object* object, const Object* ancestor)
{
    for (; object; object = object->parent)
        if (object == ancestor)
            return true;
    return false;
}

// Objects that a pane offers for picking.
bool pickable_in(CPickContext* ctx, const Object* object, uint8_t bit)
{
    if (!(object->flags & bit) || (object->flags & OBJ_HIDDEN_FROM_PICKING))
        return false;
    // In the Stage editor only actors can be picked.
    return ctx->EditorKind() != EDITOR_STAGE || object->actor;
}

// A point's cache entry, or null when the cache does not cover it.
CachePoint* point_record(Object* object, int i)
{
    // The cast makes a negative index fail the slot check too.
    if (!object->cache || !object->cache->points ||
        static_cast<uint32_t>(i) >= object->cache->point_slots)
        return nullptr;
    return &object->cache->points[i];
}

bool inside_box(const PaneProjection& proj, CachePoint* rec, const Rect& box)
{
    PanePoint p;
    return ProjectPoint(proj, rec, &p) == 0 && p.x >= box.left && p.x <= box.right &&
           p.y >= box.top && p.y <= box.bottom;
}

bool inside_lasso(const PaneProjection& proj, CachePoint* rec, const LassoTable& lasso)
{
    PanePoint p;
    return ProjectPoint(proj, rec, &p) == 0 && lasso_contains(lasso, p.x, p.y);
}

// Visits what a drag selects in the pane with the inside test.
template <typename Inside>
void pick_inside(CPickContext* ctx, const PaneProjection& proj, Inside inside,
                 const PickObjectCallback& onObject, const PickElementCallback& onElement)
{
    const uint8_t bit = pane_bit(proj);
    // The perspective pane takes part only in Edit display mode.
    if (!bit || (proj.kind == PANE_PERSPECTIVE && ctx->PerspDisplayMode() != 0))
        return;
    const int items = pick_mode_items(ctx->pick_mode);
    if (items == ITEMS_OBJECTS) {
        List* objects = ctx->ObjectList();
        if (!objects || !onObject)
            return;
        CachePoint scratch;
        for (Object* o = first_object(objects); o; o = next_object(o, objects))
            if (pickable_in(ctx, o, bit) && inside(origin_point(o, &scratch)))
                onObject(o);
        return;
    }
    if (!onElement)
        return;
    if (items == ITEMS_KNOTS) {
        PathEditArrays& path = ctx->path;
        for (int i = 0; path.knot_marks && i < path.knot_count; ++i)
            if ((path.knot_marks[i] & bit) && inside(&path.records[i].points[KNOT_POINT]))
                onElement(i);
        return;
    }
    // In face, edge and point modes the drag tests the current object's points, so onElement
    // receives point indices whatever the mode. The object itself must also show in the pane.
    Object* object = ctx->current_object;
    if (!object || !object->point_marks || !(object->flags & bit))
        return;
    for (int i = 0; i < object->point_count; ++i) {
        CachePoint* rec = point_record(object, i);
        if (rec && (object->point_marks[i] & bit) && inside(rec))
            onElement(i);
    }
}

} // namespace

Object* FindObjectAtClick(CPickContext* ctx, const PickClick& click, bool within_current)
{
    List* objects = ctx->ObjectList();
    if (!objects || !click_usable(ctx, click))
        return nullptr;
    const uint8_t bit = pane_bit(*click.proj);
    CachePoint scratch;
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        // With within_current, the search is limited to the current object and its descendants and
        // may return a picked object; otherwise picked objects are skipped. The first match in
        // list order wins.
        if (within_current && !has_ancestor_or_is(o, ctx->current_object))
            continue;
        if (!pickable_in(ctx, o, bit))
            continue;
        if (!within_current && (o->flags & OBJ_PICKED))
            continue;
        if (near_click(click, origin_point(o, &scratch)))
            return o;
    }
    return nullptr;
}

int FindPointAtClick(CPickContext* ctx, const PickClick& click, int start)
{
    Object* object = ctx->current_object;
    if (!object || !object->point_marks || !click_usable(ctx, click))
        return 0;
    const uint8_t bit = pane_bit(*click.proj);
    if (!(object->flags & bit))
        return 0;
    // Returns the index plus one so that 0 can mean no hit. Passing that result back as start
    // resumes just after the last hit: a click on point 4 returns 5, and the next search starts at
    // index 5.
    for (int i = start < 0 ? 0 : start; i < object->point_count; ++i) {
        if (!(object->point_marks[i] & bit))
            continue;
        CachePoint* rec = point_record(object, i);
        if (rec && near_click(click, rec))
            return i + 1;
    }
    return 0;
}

int FindKnotAtClick(CPickContext* ctx, const PickClick& click)
{
    PathEditArrays& path = ctx->path;
    // Only path modes look for knots, and knots already picked are passed over.
    if (ctx->pick_mode < PICK_EDIT_PATH || !path.knot_marks || !click_usable(ctx, click))
        return 0;
    const uint8_t bit = pane_bit(*click.proj);
    for (int i = 0; i < path.knot_count; ++i) {
        if ((path.knot_marks[i] & ELEMENT_PICKED) || !(path.knot_marks[i] & bit))
            continue;
        if (near_click(click, &path.records[i].points[KNOT_POINT]))
            return i + 1;
    }
    return 0;
}

void PickInBox(CPickContext* ctx, const Rect& box, const PaneProjection& proj,
               const PickObjectCallback& onObject, const PickElementCallback& onElement)
{
    // The box's edges count as inside.
    pick_inside(
        ctx, proj, [&](CachePoint* rec) { return inside_box(proj, rec, box); }, onObject,
        onElement);
}

void PickInLasso(CPickContext* ctx, const LassoTable& lasso, const PaneProjection& proj,
                 const PickObjectCallback& onObject, const PickElementCallback& onElement)
{
    pick_inside(
        ctx, proj, [&](CachePoint* rec) { return inside_lasso(proj, rec, lasso); }, onObject,
        onElement);
}
