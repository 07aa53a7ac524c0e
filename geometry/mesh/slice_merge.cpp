// The first two slice steps: degenerate and duplicate edges and faces are
// removed or merged, then points with the same exact coordinates become one.
#include "core/kernel/memory.h"
#include "geometry/mesh/slice_steps.h"

#include <algorithm>

namespace {

void remove_face(SliceWorkspace* ws, SliceFace* face)
{
    slice_unlink_face(face);
    list_remove(&face->node);
    slice_put_face(ws, face);
}

// Removes the edge and every face on it; the edge is in no list.
void remove_edge_with_faces(SliceWorkspace* ws, SliceEdge* edge)
{
    while (!list_is_empty(&edge->faces))
        remove_face(ws, slice_face_of(edge->faces.head));
    slice_unlink_edge(edge);
    slice_put_edge(ws, edge);
}

bool face_has_edge(const SliceFace* face, const SliceEdge* edge)
{
    return face->sides[0].edge == edge || face->sides[1].edge == edge ||
           face->sides[2].edge == edge;
}

bool same_edges(const SliceFace* a, const SliceFace* b)
{
    for (const SliceFaceSide& side : a->sides)
        if (!face_has_edge(b, side.edge))
            return false;
    for (const SliceFaceSide& side : b->sides)
        if (!face_has_edge(a, side.edge))
            return false;
    return true;
}

// The survivor takes the examined element's place in its list when only the
// examined one was finished or made by the slice.
void take_place(Node* survivor, uint16_t* survivor_flags, Node* examined, uint16_t examined_flags,
                bool examined_listed, List* examined_list)
{
    if (!(examined_flags & SLICE_MADE) || (*survivor_flags & SLICE_MADE))
        return;
    list_remove(survivor);
    if (examined_listed)
        list_insert(nullptr, survivor, examined);
    else
        list_add_tail(examined_list, survivor);
}

// Merges face examined into found: sources united, flags or-ed, examined
// given back. examined may be in a list (listed) or already taken out.
void merge_faces(SliceWorkspace* ws, SliceFace* found, SliceFace* examined, bool listed,
                 List* examined_list)
{
    slice_unite_sources(ws, &found->sources, &examined->sources, found);
    take_place(&found->node, &found->flags, &examined->node, examined->flags, listed,
               examined_list);
    found->flags |= examined->flags;
    slice_unlink_face(examined);
    if (listed)
        list_remove(&examined->node);
    slice_put_face(ws, examined);
    slice_setup_face(found);
}

// Merges the duplicate faces among those on the edge: each face is compared
// with the others, and the one found survives.
void merge_faces_on_edge(SliceWorkspace* ws, SliceEdge* edge)
{
    bool merged = true;
    while (merged) {
        merged = false;
        for (Node* n = edge->faces.head; n->next && !merged; n = n->next) {
            SliceFace* examined = slice_face_of(n);
            for (Node* m = edge->faces.head; m->next; m = m->next) {
                SliceFace* found = slice_face_of(m);
                if (found != examined && same_edges(found, examined)) {
                    merge_faces(ws, found, examined, true, nullptr);
                    merged = true;
                    break;
                }
            }
        }
    }
}

// Another edge at point that joins the same two points as edge.
SliceEdge* duplicate_at(const SlicePoint* point, const SliceEdge* edge)
{
    SlicePoint* other = slice_other_point(edge, point);
    for (Node* n = point->edges.head; n->next; n = n->next) {
        SliceEdge* candidate = slice_edge_of(n);
        if (candidate != edge && slice_other_point(candidate, point) == other &&
            slice_edge_has_point(candidate, point))
            return candidate;
    }
    return nullptr;
}

// Merges edge examined into found: sources united, faces moved, flags or-ed,
// examined given back; then the faces on the survivor are merged where they
// became duplicates.
void merge_edges(SliceWorkspace* ws, SliceEdge* found, SliceEdge* examined, bool listed,
                 List* examined_list)
{
    slice_unite_sources(ws, &found->sources, &examined->sources, found);
    while (Node* n = list_rem_head(&examined->faces)) {
        auto* side = reinterpret_cast<SliceFaceSide*>(n);
        side->edge = found;
        list_add_tail(&found->faces, n);
    }
    uint16_t before = found->flags;
    take_place(&found->node, &found->flags, &examined->node, examined->flags, listed,
               examined_list);
    found->flags |= examined->flags;
    slice_unlink_edge(examined);
    if (listed)
        list_remove(&examined->node);
    slice_put_edge(ws, examined);
    if (found->flags != before)
        slice_setup_edge(found);
    merge_faces_on_edge(ws, found);
}

bool corner_of(SlicePoint* const corners[3], const SlicePoint* point)
{
    return corners[0] == point || corners[1] == point || corners[2] == point;
}

// Whether the face cannot be a triangle.
bool malformed(const SliceFace* face)
{
    const SliceEdge* e0 = face->sides[0].edge;
    const SliceEdge* e1 = face->sides[1].edge;
    const SliceEdge* e2 = face->sides[2].edge;
    if (e0 == e1 || e1 == e2 || e0 == e2)
        return true;
    if (!slice_edge_has_point(e1, e0->ends[0].point) &&
        !slice_edge_has_point(e1, e0->ends[1].point))
        return true;
    SlicePoint* corners[3];
    slice_face_corners(face, corners);
    return !corner_of(corners, e2->ends[0].point) || !corner_of(corners, e2->ends[1].point);
}

// Moves every edge of point taken to point kept, removing the edges that now
// join kept to itself and merging those that became duplicates.
void absorb_point(SliceWorkspace* ws, SlicePoint* kept, SlicePoint* taken)
{
    slice_unite_sources(ws, &kept->sources, &taken->sources, kept);
    while (Node* n = list_rem_head(&taken->edges)) {
        auto* end = reinterpret_cast<SliceEdgeEnd*>(n);
        end->point = kept;
        list_add_tail(&kept->edges, n);
        SliceEdge* edge = end->edge;
        if (edge->ends[0].point == edge->ends[1].point) {
            list_remove(&edge->node);
            remove_edge_with_faces(ws, edge);
            continue;
        }
        slice_setup_edge(edge);
        if (SliceEdge* found = duplicate_at(kept, edge))
            merge_edges(ws, found, edge, true, nullptr);
    }
    slice_put_point(ws, taken);
}

struct PointKey {
    SlicePoint* point;
    int32_t index;
};

bool key_less(const PointKey& a, const PointKey& b)
{
    const int order = place_order(a.point, b.point);
    return order ? order < 0 : a.index < b.index;
}

} // namespace

int slice_clean_up(SliceWorkspace* ws)
{
    List done;
    list_new(&done);
    while (Node* n = list_rem_head(&ws->edges)) {
        auto* edge = reinterpret_cast<SliceEdge*>(n);
        if (slice_poll_escape(ws)) {
            list_add_head(&ws->edges, n);
            list_append_all(&done, &ws->edges);
            list_append_all(&ws->edges, &done);
            return SLICE_ABORTED;
        }
        if (edge->ends[0].point == edge->ends[1].point) {
            remove_edge_with_faces(ws, edge);
            continue;
        }
        SliceEdge* found = duplicate_at(edge->ends[0].point, edge);
        if (!found)
            found = duplicate_at(edge->ends[1].point, edge);
        if (found) {
            merge_edges(ws, found, edge, false, &done);
            continue;
        }
        list_add_tail(&done, n);
    }
    list_append_all(&ws->edges, &done);

    while (Node* n = list_rem_head(&ws->faces)) {
        auto* face = reinterpret_cast<SliceFace*>(n);
        if (slice_poll_escape(ws)) {
            list_add_head(&ws->faces, n);
            list_append_all(&done, &ws->faces);
            list_append_all(&ws->faces, &done);
            return SLICE_ABORTED;
        }
        if (malformed(face)) {
            slice_unlink_face(face);
            slice_put_face(ws, face);
            continue;
        }
        SliceFace* found = nullptr;
        for (int i = 0; i < 3 && !found; ++i) {
            for (Node* m = face->sides[i].edge->faces.head; m->next; m = m->next) {
                SliceFace* other = slice_face_of(m);
                if (other != face && same_edges(other, face)) {
                    found = other;
                    break;
                }
            }
        }
        if (found) {
            merge_faces(ws, found, face, false, &done);
            continue;
        }
        list_add_tail(&done, n);
    }
    list_append_all(&ws->faces, &done);
    return SLICE_DONE;
}

// Each point is kept unless an earlier point has the same exact coordinates,
// which then absorbs it: the result of comparing every point with all the
// points kept before it, found through a sorted array.
int slice_merge_points(SliceWorkspace* ws)
{
    const int count = list_count(&ws->points);
    std::size_t size = sizeof(PointKey) * std::size_t(count + 1);
    auto* keys = static_cast<PointKey*>(mem_alloc(size, 0));
    auto* keeper =
        static_cast<SlicePoint**>(mem_alloc(sizeof(SlicePoint*) * std::size_t(count + 1), 0));
    if (!keys || !keeper) {
        mem_free(keys, size);
        mem_free(keeper, sizeof(SlicePoint*) * std::size_t(count + 1));
        return SLICE_NO_MEMORY;
    }
    int i = 0;
    for (Node* n = ws->points.head; n->next; n = n->next, ++i) {
        auto* point = reinterpret_cast<SlicePoint*>(n);
        point->number = i;
        keys[i] = PointKey{point, i};
    }
    std::sort(keys, keys + count, key_less);
    for (int k = 0; k < count;) {
        int first = k;
        while (k < count && same_place(keys[k].point, keys[first].point))
            keeper[keys[k++].index] = keys[first].point;
    }

    int result = SLICE_DONE;
    i = 0;
    while (Node* n = list_rem_head(&ws->points)) {
        auto* point = reinterpret_cast<SlicePoint*>(n);
        if (slice_poll_escape(ws)) {
            list_add_head(&ws->points, n);
            result = SLICE_ABORTED;
            break;
        }
        SlicePoint* kept = keeper[i++];
        if (kept == point) {
            point->flags |= SLICE_MADE;
            list_add_tail(&ws->retained_points, n);
        } else {
            absorb_point(ws, kept, point);
        }
    }
    list_append_all(&ws->retained_points, &ws->points);
    list_append_all(&ws->points, &ws->retained_points);
    mem_free(keys, size);
    mem_free(keeper, sizeof(SlicePoint*) * std::size_t(count + 1));
    return result;
}
