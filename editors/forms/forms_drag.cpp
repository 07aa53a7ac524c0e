// Dragging picked points in the Forms editor. While the mouse moves only the
// display positions change: each picked point follows the cursor and its
// symmetric partners (the pick list holds them right after it) are placed
// as its mirror images; points on a symmetry axis stay on it. The release
// stores the display positions, Esc or the right button drops them.
#include "core/model/object_cache.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform.h"
#include "editors/forms/forms_editor.h"
#include "platform/ui/tracking.h"

namespace {

// The display positions of the pick list's entries, through the cache.
class DisplayPoints {
public:
    // Keeps a reference to the pick list, so the list must outlive this object.
    DisplayPoints(Object* object, const ElementPicks& picks) : object_(object), picks_(picks) {}
    int count() const { return picks_.count; }
    // index does no bounds check; callers test has or is first.
    int index(int entry) const { return picks_.items[entry]; }
    bool has(int entry) const
    {
        // The uint32_t cast also rejects a negative point index, which would pass the signed
        // point_count test.
        return entry >= 0 && entry < picks_.count && picks_.items[entry] < object_->point_count &&
               uint32_t(picks_.items[entry]) < object_->cache->point_slots;
    }
    // Whether the entry exists and is this point: partners are applied only
    // where the list holds them.
    bool is(int entry, int point) const { return has(entry) && index(entry) == point; }
    // Reads the cache's display position, not o->points, so a later step in the same pass sees
    // what an earlier step wrote.
    Vector get(int entry) const { return object_->cache->points[index(entry)].world; }
    void set(int entry, const Vector& v)
    {
        // Only the cache changes; o->points keeps the stored position until EndDrag.
        cache_point_set(&object_->cache->points[index(entry)], &v);
    }

private:
    Object* object_;
    const ElementPicks& picks_;
};

} // namespace

void CFormsEditor::MovePickedTo(const Vector& start, const Vector& current)
{
    Object* o = editObject;
    if (!o || !o->cache || !o->cache->points)
        return;
    DisplayPoints d(o, picks.points);
    Vector delta;
    vsub(&delta, &current, &start);
    for (int e = 0; e < d.count(); ++e) {
        if (!d.has(e))
            continue;
        Vector moved;
        // Each move starts again from the stored point plus the whole offset since the press, so
        // offsets never add up: with start (0,0,0) and current (2,1,0), a point stored at (1,1,1)
        // shows at (3,2,1).
        vadd(&moved, &o->points[d.index(e)], &delta);
        d.set(e, moved);
    }
    const int xy = forms.sectionsXY;
    const int S = forms.S;
    // e advances by used, the number of entries taken as partners, so a partner is never processed
    // again as a leader of its own.
    for (int e = 0; e < d.count();) {
        if (!d.has(e)) {
            ++e;
            continue;
        }
        const int point = d.index(e);
        const int group = forms_point_group(forms, currentKey, point);
        const Vector p = d.get(e);
        int used = 1;
        // Former points are mirrored only under an editor symmetry mode and for a forms type other
        // than the spacer (4).
        if ((group == FORMS_GROUP_FIRST_VIEW || group == FORMS_GROUP_SECOND_VIEW) &&
            symmetryMode != 0 && forms.type != 4) {
            const bool first = group == FORMS_GROUP_FIRST_VIEW;
            const int line = point / S;
            const int partner = line % 2 == 0 ? point + S : point - S;
            if ((first ? symmetry.firstView : symmetry.secondView) && d.is(e + 1, partner)) {
                Vector q = d.get(e + 1);
                if (first) {
                    // Mirrored across the slicing axis in the first view.
                    if (xy) {
                        // In the first view the partner is mirrored in x (X-Y sections) or in z
                        // (Y-Z sections) and copies the other coordinate.
                        q.x = -p.x;
                        q.z = p.z;
                    } else {
                        q.z = -p.z;
                        q.x = p.x;
                    }
                } else {
                    // In the second view the partner's y is negated, and it copies z (X-Y) or x
                    // (Y-Z).
                    q.y = -p.y;
                    (xy ? q.z : q.x) = xy ? p.z : p.x;
                }
                d.set(e + 1, q);
                used = 2;
                // 90 Degree: the other view repeats this one, turned.
                const int base = first ? 2 * S : 0;
                const int same = base + (line % 2) * S + point % S;
                const int opposite = base + (1 - line % 2) * S + point % S;
                // The turned copies are written only for forms type 0, and only when both follow
                // the pair in the pick list.
                if (symmetry.ninety && forms.type == 0 && d.is(e + 2, same) &&
                    d.is(e + 3, opposite)) {
                    // k = 0 maps the point and k = 1 its partner, each onto the matching entry two
                    // places further on.
                    for (int k = 0; k < 2; ++k) {
                        const Vector from = d.get(e + k);
                        Vector to = d.get(e + 2 + k);
                        if (first && xy) {
                            to.y = from.x;
                            to.z = from.z;
                        } else if (first) {
                            to.y = -from.z;
                            to.x = from.x;
                        } else if (xy) {
                            to.x = from.y;
                            to.z = from.z;
                        } else {
                            to.z = -from.y;
                            to.x = from.x;
                        }
                        d.set(e + 2 + k, to);
                    }
                    used = 4;
                }
            }
        } else if (group == FORMS_GROUP_SECTION && forms.symmetry != 0) {
            // j is the point's index among the current key section's P points, counted from its
            // first point base.
            const int base = forms_section_point(forms, currentKey);
            const int P = forms.P;
            const int j = point - base;
            const int sym = forms.symmetry;
            Vector self = p;
            double u = forms_section_u(self, xy), v = self.y;
            const int mirror = forms_mirror_partner(j, P);
            int mirrorEntry = -1, quarterEntry = -1;
            // An axis point stays on its axis.
            if (mirror == j) {
                if (sym == 2)
                    v = 0;
                else
                    u = 0;
                forms_set_section_uv(&self, u, v, xy);
                d.set(e, self);
            } else if (d.is(e + used, base + mirror)) {
                Vector q = d.get(e + used);
                // Symmetry 2 reflects across v = 0; the other modes reflect across u = 0.
                forms_set_section_uv(&q, sym == 2 ? u : -u, sym == 2 ? -v : v, xy);
                d.set(e + used, q);
                mirrorEntry = e + used;
                ++used;
            }
            // Symmetry 3 also reflects the point across v = 0 onto its quarter partner.
            if (sym == 3) {
                const int q = forms_quarter_partner(j, P);
                if (q == j) {
                    v = 0;
                    forms_set_section_uv(&self, u, v, xy);
                    d.set(e, self);
                } else if (d.is(e + used, base + q)) {
                    Vector r = d.get(e + used);
                    forms_set_section_uv(&r, u, -v, xy);
                    d.set(e + used, r);
                    quarterEntry = e + used;
                    ++used;
                }
                const int mirrorOfQ = forms_mirror_partner(q, P);
                // When the mirror of the quarter partner is the mirror partner itself, that point
                // lies on v = 0, so its v is cleared.
                if (mirrorOfQ == mirror) {
                    if (mirrorEntry >= 0) {
                        Vector r = d.get(mirrorEntry);
                        forms_set_section_uv(&r, forms_section_u(r, xy), 0, xy);
                        d.set(mirrorEntry, r);
                    }
                } else if (mirrorOfQ == q) {
                    if (quarterEntry >= 0) {
                        Vector r = d.get(quarterEntry);
                        forms_set_section_uv(&r, 0, r.y, xy);
                        d.set(quarterEntry, r);
                    }
                } else if (d.is(e + used, base + mirrorOfQ)) {
                    Vector r = d.get(e + used);
                    forms_set_section_uv(&r, -u, -v, xy);
                    d.set(e + used, r);
                    ++used;
                }
            }
        }
        e += used;
    }
}

void CFormsEditor::EndDrag()
{
    Object* o = editObject;
    if (!o || !o->cache || !o->cache->points)
        return;
    const double grid = GridSize();
    for (int e = 0; e < picks.points.count; ++e) {
        const int p = picks.points.items[e];
        // Same range tests as DisplayPoints::has; the loop bound covers the entry.
        if (p >= o->point_count || uint32_t(p) >= o->cache->point_slots)
            continue;
        CachePoint* record = &o->cache->points[p];
        Vector at = record->world;
        // A spacer point keeps only its depth.
        if (forms.type == 4 && p < forms.sectionStart)
            (forms.sectionsXY ? at.x : at.z) = 0;
        // Snapping comes after the spacer clearing and before the store, so the object and the
        // cache hold the same snapped value.
        if (gridSnap && grid > 0)
            snap_to_grid(&at, grid);
        o->points[p] = at;
        cache_point_set(record, &at);
    }
}

void CFormsEditor::FinishDrag(bool commit)
{
    if (!editObject)
        return;
    // Without commit o->points is untouched, so the cache update below puts the display back where
    // it was.
    if (commit)
        EndDrag();
    SetDrawScheme(FORMS_SCHEME);
    UnpickAll();
    ClearHighlights();
    // The display cache follows the points again (a cancelled drag drops
    // the display positions).
    UpdateObjectCache(editObject);
    // The edit points go into the block and the mesh is built again; the forms object's cache then
    // takes the new mesh for the perspective view.
    CommitEditPoints();
    UpdateObjectCache(formsObject);
    RestartSolidView();
    RefreshScene(0);
}

int CFormsEditor::DragPicked(QWidget* pane, int x, int y)
{
    // When capture_widget() reports a capture, no drag starts and 0 is returned.
    if (!editObject || !pane || capture_widget())
        return 0;
    EraseDirtyRects();
    SetDrawScheme(FORMS_DRAG_SCHEME);
    RedrawViews(1);
    Vector from;
    // from is fixed at the press; every move measures its offset from it.
    PaneWorldPoint(pane, x, y, &from);
    QPoint last(x, y);
    TrackHandlers handlers;
    handlers.on_move = [&](QPoint at) {
        // Moves that land on the same pixel are skipped, sparing a recompute and redraw.
        if (at == last)
            return;
        last = at;
        Vector to;
        PaneWorldPoint(pane, at.x(), at.y(), &to);
        MovePickedTo(from, to);
        RedrawScene(1, 0);
        RedrawViews(1);
    };
    // Any result of track_mouse other than TRACK_ACCEPTED counts as a cancel and drops the display
    // positions.
    const bool accepted = track_mouse(pane, handlers) == TRACK_ACCEPTED;
    FinishDrag(accepted);
    return accepted ? 1 : 0;
}
