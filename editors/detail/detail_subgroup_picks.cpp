/*
 * Grows the current object's picks, shows its hidden elements again and marks its unpicked points,
 * working only on the per-element mark bytes and the context's pick lists. Each function returns
 * early when the current object, or a mark array it reads, is missing. pick_more borrows the
 * highlight bit to tag points added in the current step, so it clears highlights first and turns
 * them into picks at the end.
 */
#include "editors/detail/detail_subgroup_picks.h"

#include "editors/common/pick_ops.h"

#include <vector>

namespace {

bool shown(const uint8_t* marks, int i)
{
    return marks[i] & ELEMENT_VIEWS;
}

} // namespace

void pick_more(CPickContext* ctx)
{
    pick_clear_highlights(ctx);
    Object* o = ctx->current_object;
    if (!o || !o->point_marks || !o->edge_marks || !o->face_marks)
        return;
    const bool faces = ctx->pick_mode == PICK_FACES;
    const bool edges = ctx->pick_mode != PICK_POINTS;
    std::vector<int> newEdges, newPoints;
    for (int f = 0; f < o->face_count; ++f) {
        if (!shown(o->face_marks, f))
            continue;
        const Face& face = o->faces[f];
        // A face grows only from points that were picked before this call, because points added
        // here are only highlighted until the end. For example, with point a picked, face abc adds
        // b and c, but a face that reaches only b stays out.
        bool touches = false;
        for (uint16_t e : face.e)
            for (uint16_t p : o->edges[e].p)
                touches = touches || (o->point_marks[p] & ELEMENT_PICKED);
        if (!touches)
            continue;
        if (faces && !(o->face_marks[f] & ELEMENT_PICKED) &&
            element_picks_append(&ctx->picks.faces, uint16_t(f)))
            o->face_marks[f] |= ELEMENT_PICKED;
        for (uint16_t e : face.e) {
            if (!shown(o->edge_marks, e))
                continue;
            if (edges && !(o->edge_marks[e] & ELEMENT_PICKED) &&
                element_picks_append(&ctx->picks.edges, e)) {
                o->edge_marks[e] |= ELEMENT_PICKED;
                newEdges.push_back(e);
            }
            for (uint16_t p : o->edges[e].p) {
                uint8_t& mark = o->point_marks[p];
                // 0x20 marks a point reached in this step until the end, so
                // that the faces after it still see the old picks only.
                if (!shown(o->point_marks, p) || (mark & (ELEMENT_PICKED | ELEMENT_HIGHLIGHTED)))
                    continue;
                // A point the list refuses is skipped and left unmarked, so a later face may try
                // it again.
                if (!element_picks_append(&ctx->picks.points, p))
                    continue;
                mark |= ELEMENT_HIGHLIGHTED;
                newPoints.push_back(p);
            }
        }
    }
    // Drawing waits until the scan ends. Newly picked faces are marked and listed but not drawn
    // here.
    for (int e : newEdges)
        ctx->DrawObjectEdge(o, e);
    for (int p : newPoints) {
        // The highlight becomes a pick only now, point by point, before each point is drawn.
        o->point_marks[p] = uint8_t((o->point_marks[p] & ~ELEMENT_HIGHLIGHTED) | ELEMENT_PICKED);
        ctx->DrawObjectPoint(o, p);
    }
}

int unhide_all(CPickContext* ctx)
{
    Object* o = ctx->current_object;
    if (!o || !o->point_marks || !o->edge_marks || !o->face_marks)
        return 0;
    // Leaving an element mode shows the points and edges again but keeps
    // hidden faces hidden: a face shown again alone changes the solid view.
    int changed = 0;
    // Any element missing even one view bit gets all of them. The result is 1 when at least one
    // element changed, and 0 when every element was already fully shown or a mark array is absent.
    for (int f = 0; f < o->face_count; ++f) {
        if ((o->face_marks[f] & ELEMENT_VIEWS) == ELEMENT_VIEWS)
            continue;
        o->face_marks[f] |= ELEMENT_VIEWS;
        changed = 1;
    }
    for (int e = 0; e < o->edge_count; ++e) {
        if ((o->edge_marks[e] & ELEMENT_VIEWS) == ELEMENT_VIEWS)
            continue;
        o->edge_marks[e] |= ELEMENT_VIEWS;
        changed = 1;
    }
    for (int p = 0; p < o->point_count; ++p) {
        if ((o->point_marks[p] & ELEMENT_VIEWS) == ELEMENT_VIEWS)
            continue;
        o->point_marks[p] |= ELEMENT_VIEWS;
        changed = 1;
    }
    return changed;
}

void mark_unpicked_points(CPickContext* ctx)
{
    Object* o = ctx->current_object;
    if (!o || !o->point_marks)
        return;
    // Hidden points and picked points are left alone. The caller clears highlights first, so only
    // this pass's marks get hidden.
    for (int p = 0; p < o->point_count; ++p)
        if (shown(o->point_marks, p) && !(o->point_marks[p] & ELEMENT_PICKED))
            o->point_marks[p] |= ELEMENT_HIGHLIGHTED;
}
