// Face splitting: a cut face becomes a polygon in its own exact (u, v)
// coordinates (the 2.30 weights of corners A and B), with the cut points of
// its edges on the boundary ring, the points where edges pierce it inside, and
// its cut edges as interior segments. Triangles are cut off one at a time
// until the polygon is used up; every test is an exact 64-bit cross product.
#include "core/kernel/messages.h"
#include "geometry/mesh/slice_steps.h"

#include <initializer_list>

namespace {

// A search that found no triangle to cut.
constexpr int NOT_FOUND = -1;

// Faces made by the split under way, for the repair of flat ones.
constexpr uint16_t SLICE_NEW = 0x0004;

// > 0 when r lies left of the line p->q (the ring runs counter-clockwise).
int orient(const SplitVertex* p, const SplitVertex* q, const SplitVertex* r)
{
    int64_t value =
        int64_t(q->u - p->u) * int64_t(r->v - p->v) - int64_t(q->v - p->v) * int64_t(r->u - p->u);
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// Whether x lies strictly inside the polygon's corner at a, between the
// side p->a and the side a->b.
bool inside_corner(const SplitVertex* p, const SplitVertex* a, const SplitVertex* b,
                   const SplitVertex* x)
{
    int left_of_in = orient(p, a, x);
    int left_of_out = orient(a, b, x);
    if (orient(p, a, b) >= 0)
        return left_of_in > 0 && left_of_out > 0;
    return !(left_of_in <= 0 && left_of_out <= 0);
}

bool on_segment(const SplitVertex* p, const SplitVertex* q, const SplitVertex* r)
{
    auto between = [](int32_t a, int32_t b, int32_t c) {
        return (a <= c && c <= b) || (b <= c && c <= a);
    };
    return between(p->u, q->u, r->u) && between(p->v, q->v, r->v);
}

// Whether the closed segments p-q and r-s meet.
bool segments_meet(const SplitVertex* p, const SplitVertex* q, const SplitVertex* r,
                   const SplitVertex* s)
{
    int o1 = orient(p, q, r);
    int o2 = orient(p, q, s);
    int o3 = orient(r, s, p);
    int o4 = orient(r, s, q);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && on_segment(p, q, r)) || (o2 == 0 && on_segment(p, q, s)) ||
           (o3 == 0 && on_segment(r, s, p)) || (o4 == 0 && on_segment(r, s, q));
}

// Whether a side of the list other than skip meets the segment p-q away from
// their shared ends. A side equal to p-q counts only when allow_equal is false.
bool list_blocks(const List* sides, const SplitSide* skip1, const SplitSide* skip2,
                 const SplitVertex* p, const SplitVertex* q, bool allow_equal)
{
    for (Node* n = sides->head; n->next; n = n->next) {
        auto* side = reinterpret_cast<SplitSide*>(n);
        if (side == skip1 || side == skip2)
            continue;
        bool equal = (side->from == p && side->to == q) || (side->from == q && side->to == p);
        if (equal) {
            if (allow_equal)
                continue;
            return true;
        }
        if (side->from == p || side->from == q || side->to == p || side->to == q)
            continue;
        if (segments_meet(p, q, side->from, side->to))
            return true;
    }
    return false;
}

// Whether a vertex other than the triangle's own lies inside or on it.
bool triangle_holds_vertex(const SplitPolygon* polygon, const SplitVertex* a, const SplitVertex* b,
                           const SplitVertex* c)
{
    auto holds = [&](const SplitVertex* x) {
        if (x == a || x == b || x == c)
            return false;
        return orient(a, b, x) >= 0 && orient(b, c, x) >= 0 && orient(c, a, x) >= 0;
    };
    for (Node* n = polygon->ring.head; n->next; n = n->next)
        if (holds(reinterpret_cast<SplitSide*>(n)->from))
            return true;
    for (Node* n = polygon->interior.head; n->next; n = n->next)
        if (holds(reinterpret_cast<SplitVertex*>(n)))
            return true;
    return false;
}

// Whether the triangle's points lie on one line in space. The (u, v) weights
// and the 16.16 points are rounded apart, so a corner that is convex by a
// hair in (u, v) can be straight in space; cutting it would give a face
// without area.
bool flat_in_space(const SplitVertex* a, const SplitVertex* b, const SplitVertex* c)
{
    const int32_t* p = a->point->exact;
    const int32_t* q = b->point->exact;
    const int32_t* r = c->point->exact;
    int64_t u[3], v[3];
    for (int axis = 0; axis < 3; ++axis) {
        u[axis] = int64_t(q[axis]) - p[axis];
        v[axis] = int64_t(r[axis]) - p[axis];
    }
    return u[1] * v[2] == u[2] * v[1] && u[2] * v[0] == u[0] * v[2] && u[0] * v[1] == u[1] * v[0];
}

SplitSide* ring_next(const SplitPolygon* polygon, const SplitSide* side)
{
    Node* n = side->node.next;
    return reinterpret_cast<SplitSide*>(n->next ? n : polygon->ring.head);
}

SplitSide* ring_prev(const SplitPolygon* polygon, const SplitSide* side)
{
    Node* n = side->node.prev;
    return reinterpret_cast<SplitSide*>(n->prev ? n : polygon->ring.tailpred);
}

int ring_length(const SplitPolygon* polygon)
{
    return list_count(&polygon->ring);
}

bool joins(const SplitSide* side, const SplitVertex* p, const SplitVertex* q)
{
    return (side->from == p && side->to == q) || (side->from == q && side->to == p);
}

// Removes every interior segment joining p and q.
void drop_segments(SliceWorkspace* ws, SplitPolygon* polygon, const SplitVertex* p,
                   const SplitVertex* q)
{
    Node* n = polygon->segments.head;
    while (n->next) {
        Node* next = n->next;
        if (joins(reinterpret_cast<SplitSide*>(n), p, q)) {
            list_remove(n);
            slice_pool_put(&ws->side_pool, n);
        }
        n = next;
    }
}

// The output face over three polygon vertices; its edges are found at their
// first points or made with the split face's sources.
int make_face(SliceWorkspace* ws, SliceFace* split, const SplitVertex* a, const SplitVertex* b,
              const SplitVertex* c)
{
    const SplitVertex* corner[3] = {a, b, c};
    SliceEdge* edges[3];
    for (int i = 0; i < 3; ++i) {
        SlicePoint* from = corner[i]->point;
        SlicePoint* to = corner[(i + 1) % 3]->point;
        edges[i] = slice_find_edge(from, to);
        if (!edges[i])
            edges[i] = slice_make_edge(ws, from, to, &split->sources, nullptr);
        if (!edges[i])
            return SLICE_NO_MEMORY;
    }
    SliceFace* face = slice_get_face(ws);
    if (!face)
        return SLICE_NO_MEMORY;
    face->flags = SLICE_MADE | SLICE_NEW;
    slice_link_face(face, edges[0], edges[1], edges[2]);
    list_add_tail(&ws->finished_faces, &face->node);
    slice_setup_face(face);
    if (!slice_copy_sources(ws, &face->sources, &split->sources, SLICE_FACE_SOURCE, face, false))
        return SLICE_NO_MEMORY;
    return SLICE_DONE;
}

void put_polygon(SliceWorkspace* ws, SplitPolygon* polygon)
{
    for (List* list : {&polygon->ring, &polygon->segments})
        while (Node* n = list_rem_head(list))
            slice_pool_put(&ws->side_pool, n);
    for (List* list : {&polygon->vertices, &polygon->interior})
        while (Node* n = list_rem_head(list))
            slice_pool_put(&ws->vertex_pool, n);
    slice_pool_put(&ws->polygon_pool, polygon);
}

SplitVertex* add_vertex(SliceWorkspace* ws, List* list, SlicePoint* point, int32_t u, int32_t v,
                        uint16_t kind)
{
    SplitVertex* vertex = slice_get_vertex(ws);
    if (!vertex)
        return nullptr;
    vertex->point = point;
    vertex->u = u;
    vertex->v = v;
    vertex->kind = kind;
    list_add_tail(list, &vertex->node);
    return vertex;
}

SplitSide* add_side(SliceWorkspace* ws, List* list, SplitVertex* from, SplitVertex* to)
{
    SplitSide* side = slice_get_side(ws);
    if (!side)
        return nullptr;
    side->from = from;
    side->to = to;
    list_add_tail(list, &side->node);
    return side;
}

SplitVertex* find_vertex(const List* list, const SlicePoint* point)
{
    for (Node* n = list->head; n->next; n = n->next)
        if (reinterpret_cast<SplitVertex*>(n)->point == point)
            return reinterpret_cast<SplitVertex*>(n);
    return nullptr;
}

// The polygon of a cut face.
int build_polygon(SliceWorkspace* ws, SliceFace* face, SplitPolygon* polygon)
{
    SlicePoint* corner[3];
    slice_face_corners(face, corner);
    const int32_t corner_uv[3][2] = {{SLICE_ONE, 0}, {0, SLICE_ONE}, {0, 0}};
    SplitVertex* first = nullptr;
    SplitVertex* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        SplitVertex* vertex = add_vertex(ws, &polygon->vertices, corner[i], corner_uv[i][0],
                                         corner_uv[i][1], SPLIT_BOUNDARY);
        if (!vertex || (previous && !add_side(ws, &polygon->ring, previous, vertex)))
            return SLICE_NO_MEMORY;
        if (!first)
            first = vertex;
        previous = vertex;

        // The cuts of the edge from this corner to the next, in ring order.
        const SliceEdge* edge = face->sides[i].edge;
        bool along = edge->ends[0].point == corner[i];
        Node* n = along ? edge->cuts.head : edge->cuts.tailpred;
        while (along ? n->next != nullptr : n->prev != nullptr) {
            auto* cut = reinterpret_cast<EdgeCut*>(n);
            int32_t t = along ? cut->t : SLICE_ONE - cut->t;
            int32_t from_weight = SLICE_ONE - t;
            int32_t u = i == 0 ? from_weight : i == 1 ? 0 : t;
            int32_t v = i == 0 ? t : i == 1 ? from_weight : 0;
            vertex = add_vertex(ws, &polygon->vertices, cut->point, u, v, SPLIT_BOUNDARY);
            if (!vertex || !add_side(ws, &polygon->ring, previous, vertex))
                return SLICE_NO_MEMORY;
            previous = vertex;
            n = along ? n->next : n->prev;
        }
    }
    if (!add_side(ws, &polygon->ring, previous, first))
        return SLICE_NO_MEMORY;

    for (Node* n = face->face_cuts.head; n->next; n = n->next) {
        auto* cut = reinterpret_cast<FaceCut*>(n);
        if (!add_vertex(ws, &polygon->interior, cut->point, cut->w1, cut->w2, SPLIT_INTERIOR))
            return SLICE_NO_MEMORY;
    }
    for (Node* n = face->cut_links.head; n->next; n = n->next) {
        const SliceEdge* edge = reinterpret_cast<CutLink*>(n)->edge;
        SplitVertex* ends[2];
        for (int k = 0; k < 2; ++k) {
            SlicePoint* point = edge->ends[k].point;
            ends[k] = find_vertex(&polygon->interior, point);
            if (!ends[k])
                ends[k] = find_vertex(&polygon->vertices, point);
            if (!ends[k]) {
                error_message(SLICE_MSG_NO_POINT);
                return SLICE_FAILED;
            }
        }
        if (!add_side(ws, &polygon->segments, ends[0], ends[1]))
            return SLICE_NO_MEMORY;
    }
    return SLICE_DONE;
}

// A triangle from a boundary side to an interior point.
int cut_to_interior(SliceWorkspace* ws, SplitPolygon* polygon, SliceFace* face, bool allow_flat)
{
    for (Node* n = polygon->ring.head; n->next; n = n->next) {
        auto* side = reinterpret_cast<SplitSide*>(n);
        SplitVertex* a = side->from;
        SplitVertex* b = side->to;
        SplitVertex* p = ring_prev(polygon, side)->from;
        SplitVertex* c = ring_next(polygon, side)->to;
        for (Node* m = polygon->interior.head; m->next; m = m->next) {
            auto* x = reinterpret_cast<SplitVertex*>(m);
            // Left of S too, so that the triangle keeps the face's winding.
            if (orient(a, b, x) <= 0 || !inside_corner(p, a, b, x) || !inside_corner(a, b, c, x))
                continue;
            if (list_blocks(&polygon->ring, nullptr, nullptr, a, x, false) ||
                list_blocks(&polygon->ring, nullptr, nullptr, b, x, false) ||
                list_blocks(&polygon->segments, nullptr, nullptr, a, x, true) ||
                list_blocks(&polygon->segments, nullptr, nullptr, b, x, true))
                continue;
            if (triangle_holds_vertex(polygon, a, b, x) || (!allow_flat && flat_in_space(a, b, x)))
                continue;
            int result = make_face(ws, face, a, b, x);
            if (result != SLICE_DONE)
                return result;
            list_remove(&x->node);
            x->kind = SPLIT_BOUNDARY;
            list_add_tail(&polygon->vertices, &x->node);
            SplitSide* added = slice_get_side(ws);
            if (!added)
                return SLICE_NO_MEMORY;
            added->from = x;
            added->to = b;
            side->to = x;
            list_insert(&polygon->ring, &added->node, &side->node);
            drop_segments(ws, polygon, x, a);
            drop_segments(ws, polygon, x, b);
            return SLICE_DONE;
        }
    }
    return NOT_FOUND;
}

// The last triangle, once the ring has three sides; 1 with the polygon given
// back, 3 when cut edges are left over.
int finish_polygon(SliceWorkspace* ws, SplitPolygon** polygon_in, SliceFace* face)
{
    SplitPolygon* polygon = *polygon_in;
    if (!list_is_empty(&polygon->segments)) {
        error_message(SLICE_MSG_SPLIT3);
        return SLICE_FAILED;
    }
    auto* s1 = reinterpret_cast<SplitSide*>(polygon->ring.head);
    SplitSide* s2 = ring_next(polygon, s1);
    SplitSide* s3 = ring_next(polygon, s2);
    int result = make_face(ws, face, s1->from, s2->from, s3->from);
    if (result != SLICE_DONE)
        return result;
    put_polygon(ws, polygon);
    *polygon_in = nullptr;
    return SLICE_DONE;
}

// A triangle at a convex corner of the ring, once no interior point is left.
int cut_ear(SliceWorkspace* ws, SplitPolygon** polygon_in, SliceFace* face, bool allow_flat)
{
    SplitPolygon* polygon = *polygon_in;
    if (ring_length(polygon) == 3)
        return finish_polygon(ws, polygon_in, face);
    for (Node* n = polygon->ring.head; n->next; n = n->next) {
        auto* side = reinterpret_cast<SplitSide*>(n);
        SplitSide* next = ring_next(polygon, side);
        SplitVertex* a = side->from;
        SplitVertex* b = side->to;
        SplitVertex* c = next->to;
        if (orient(a, b, c) <= 0)
            continue;
        bool segment_at_b = false;
        for (Node* m = polygon->segments.head; m->next; m = m->next) {
            auto* segment = reinterpret_cast<SplitSide*>(m);
            if (segment->from == b || segment->to == b)
                segment_at_b = true;
        }
        if (segment_at_b)
            continue;
        if (list_blocks(&polygon->ring, side, next, a, c, false) ||
            list_blocks(&polygon->segments, nullptr, nullptr, a, c, true))
            continue;
        if (triangle_holds_vertex(polygon, a, b, c))
            continue;
        // Ears straight in space, or leaving a last triangle that is, are
        // taken only when there is no other.
        if (!allow_flat &&
            (flat_in_space(a, b, c) ||
             (ring_length(polygon) == 4 && flat_in_space(c, ring_next(polygon, next)->to, a))))
            continue;
        int result = make_face(ws, face, a, b, c);
        if (result != SLICE_DONE)
            return result;
        side->to = c;
        list_remove(&next->node);
        slice_pool_put(&ws->side_pool, next);
        drop_segments(ws, polygon, a, c);
        if (ring_length(polygon) == 3)
            return finish_polygon(ws, polygon_in, face);
        return SLICE_DONE;
    }
    return NOT_FOUND;
}

// --- Flat faces -------------------------------------------------------------------------

// Whether r lies strictly between p and q, all three on one line.
bool between_in_space(const SlicePoint* p, const SlicePoint* q, const SlicePoint* r)
{
    int64_t to_q = 0, from_q = 0;
    for (int axis = 0; axis < 3; ++axis) {
        int64_t pq = int64_t(q->exact[axis]) - p->exact[axis];
        to_q += (int64_t(r->exact[axis]) - p->exact[axis]) * pq;
        from_q += (int64_t(r->exact[axis]) - q->exact[axis]) * -pq;
    }
    return to_q > 0 && from_q > 0;
}

bool face_is_flat(const SliceFace* face, SlicePoint* corner[3])
{
    slice_face_corners(face, corner);
    SplitVertex v[3];
    for (int i = 0; i < 3; ++i)
        v[i].point = corner[i];
    return flat_in_space(&v[0], &v[1], &v[2]);
}

SliceEdge* side_joining(const SliceFace* face, const SlicePoint* a, const SlicePoint* b)
{
    for (const SliceFaceSide& side : face->sides)
        if (slice_edge_has_point(side.edge, a) && slice_edge_has_point(side.edge, b))
            return side.edge;
    return nullptr;
}

// A face of the split that lies flat along a line, (p, q, r) with r between p
// and q, and its neighbour (q, p, s) across p-q, both made by this split,
// become (p, s, r) and (s, q, r): the same area, with no flat face.
int repair_flat_face(SliceWorkspace* ws, SliceFace* split, SliceFace* face)
{
    SlicePoint* corner[3];
    if (!face_is_flat(face, corner))
        return SLICE_DONE;
    int i = 0;
    while (i < 3 && !between_in_space(corner[i], corner[(i + 1) % 3], corner[(i + 2) % 3]))
        ++i;
    if (i == 3)
        return SLICE_DONE;
    SlicePoint* p = corner[i];
    SlicePoint* q = corner[(i + 1) % 3];
    SlicePoint* r = corner[(i + 2) % 3];
    SliceEdge* long_edge = side_joining(face, p, q);
    SliceFace* other = nullptr;
    int faces_on_edge = 0;
    for (Node* n = long_edge->faces.head; n->next; n = n->next) {
        ++faces_on_edge;
        if (slice_face_of(n) != face)
            other = slice_face_of(n);
    }
    SlicePoint* other_corner[3];
    if (faces_on_edge != 2 || !(other->flags & SLICE_NEW) || face_is_flat(other, other_corner))
        return SLICE_DONE;
    SlicePoint* s = other_corner[0];
    for (SlicePoint* c : other_corner)
        if (c != p && c != q)
            s = c;

    SliceEdge* ps = side_joining(other, p, s);
    SliceEdge* sq = side_joining(other, s, q);
    SliceEdge* qr = side_joining(face, q, r);
    SliceEdge* rp = side_joining(face, r, p);
    SliceEdge* sr = slice_find_edge(s, r);
    if (!sr)
        sr = slice_make_edge(ws, s, r, &split->sources, nullptr);
    if (!sr)
        return SLICE_NO_MEMORY;
    slice_unlink_face(face);
    slice_unlink_face(other);
    slice_link_face(face, ps, sr, rp);
    slice_link_face(other, sq, qr, sr);
    slice_setup_face(face);
    slice_setup_face(other);
    slice_unlink_edge(long_edge);
    list_remove(&long_edge->node);
    slice_put_edge(ws, long_edge);
    return SLICE_DONE;
}

// Repairs the flat faces the split made and clears their marks. A flat face
// left over has a cut point rounded onto a side of the face: an edge passed
// closer to an edge than the fixed-point grid tells apart, and the slice
// gives up rather than make a face without area.
int repair_flat_faces(SliceWorkspace* ws, SliceFace* split, Node* first)
{
    for (Node* n = first; n->next; n = n->next) {
        int result = repair_flat_face(ws, split, reinterpret_cast<SliceFace*>(n));
        if (result != SLICE_DONE)
            return result;
    }
    bool flat = false;
    for (Node* n = first; n->next; n = n->next) {
        auto* face = reinterpret_cast<SliceFace*>(n);
        face->flags &= ~SLICE_NEW;
        SlicePoint* corner[3];
        flat = flat || face_is_flat(face, corner);
    }
    if (!flat)
        return SLICE_DONE;
    error_message(SLICE_MSG_TOO_CLOSE);
    return SLICE_FAILED;
}

} // namespace

int split_face(SliceWorkspace* ws, SplitPolygon** polygon, SliceFace* face)
{
    if (!list_is_empty(&(*polygon)->interior)) {
        int result = cut_to_interior(ws, *polygon, face, false);
        if (result == NOT_FOUND)
            result = cut_to_interior(ws, *polygon, face, true);
        if (result == NOT_FOUND) {
            error_message(SLICE_MSG_SPLIT);
            return SLICE_FAILED;
        }
        return result;
    }
    int result = cut_ear(ws, polygon, face, false);
    if (result == NOT_FOUND)
        result = cut_ear(ws, polygon, face, true);
    if (result == NOT_FOUND) {
        error_message(SLICE_MSG_SPLIT2);
        return SLICE_FAILED;
    }
    return result;
}

int slice_split_faces(SliceWorkspace* ws)
{
    while (Node* n = list_rem_head(&ws->faces)) {
        auto* face = reinterpret_cast<SliceFace*>(n);
        if (slice_poll_escape(ws)) {
            list_add_head(&ws->faces, n);
            return SLICE_ABORTED;
        }
        bool cut = !list_is_empty(&face->face_cuts) || !list_is_empty(&face->cut_links);
        for (const SliceFaceSide& side : face->sides)
            cut = cut || !list_is_empty(&side.edge->cuts);
        if (!cut) {
            face->flags |= SLICE_MADE;
            list_add_tail(&ws->finished_faces, n);
            continue;
        }
        list_add_tail(&ws->aside_faces, n);
        SplitPolygon* polygon = slice_get_polygon(ws);
        if (!polygon)
            return SLICE_NO_MEMORY;
        Node* last_before = ws->finished_faces.tailpred;
        int result = build_polygon(ws, face, polygon);
        while (result == SLICE_DONE && polygon)
            result = split_face(ws, &polygon, face);
        if (polygon)
            put_polygon(ws, polygon);
        if (result == SLICE_DONE)
            result = repair_flat_faces(ws, face, last_before->next);
        if (result != SLICE_DONE)
            return result;

        // The face is replaced by its triangles; a cut edge that no face uses
        // any more leaves the edge list.
        slice_unlink_face(face);
        for (const SliceFaceSide& side : face->sides) {
            SliceEdge* edge = side.edge;
            if (!list_is_empty(&edge->cuts) && list_is_empty(&edge->faces) && edge->node.next) {
                slice_unlink_edge(edge);
                list_remove(&edge->node);
                list_add_tail(&ws->aside_edges, &edge->node);
            }
        }
    }
    return SLICE_DONE;
}
