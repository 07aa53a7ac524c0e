// The slice steps that find where the objects cut each other: points where
// an edge pierces a face, cut edges where two faces cross, and at the end the
// splitting of every cut edge into a chain through its cut points. Also the
// run of all steps and the Esc poll.
#include "geometry/mesh/slice_steps.h"

#include "core/kernel/messages.h"

#include "core/kernel/memory.h"
#include "geometry/mesh/slice_grid.h"

#include <algorithm>

const char* const SLICE_MSG_TOO_CLOSE =
    "Error: an edge is too close to an edge, or too near to a face";
const char* const SLICE_MSG_NO_POINT = "step4 error - can't find point";
const char* const SLICE_MSG_SPLIT = "error splitting faces";
const char* const SLICE_MSG_SPLIT2 = "error2 splitting faces";
const char* const SLICE_MSG_SPLIT3 = "error3 splitting faces";

namespace {

constexpr int POLL_EVERY = 16;

bool is_corner(SlicePoint* const corners[3], const SlicePoint* point)
{
    return corners[0] == point || corners[1] == point || corners[2] == point;
}

// A new point at an exact crossing, with the sources of the edge and the face.
int add_crossing(SliceWorkspace* ws, SliceFace* face, SliceEdge* edge, const SliceCrossing& at)
{
    SlicePoint* point = slice_get_point(ws);
    if (!point)
        return SLICE_NO_MEMORY;
    list_add_tail(&ws->points, &point->node);
    point->flags = SLICE_MADE;
    for (int axis = 0; axis < 3; ++axis) {
        point->exact[axis] = at.point[axis];
        point->position[axis] =
            static_cast<float>((double(at.point[axis]) + double(ws->offset[axis])) / 65536.0);
    }
    if (!slice_copy_sources(ws, &point->sources, &edge->sources, SLICE_POINT_SOURCE, point,
                            false) ||
        !slice_copy_sources(ws, &point->sources, &face->sources, SLICE_POINT_SOURCE, point, false))
        return SLICE_NO_MEMORY;

    EdgeCut* cut = slice_get_edge_cut(ws);
    FaceCut* face_cut = slice_get_face_cut(ws);
    if (!cut || !face_cut) {
        if (cut)
            slice_pool_put(&ws->edge_cut_pool, cut);
        if (face_cut)
            slice_pool_put(&ws->face_cut_pool, face_cut);
        return SLICE_NO_MEMORY;
    }
    cut->point = point;
    cut->face = face;
    cut->t = at.t;
    Node* after = nullptr;
    for (Node* n = edge->cuts.head; n->next; n = n->next) {
        if (reinterpret_cast<EdgeCut*>(n)->t >= at.t)
            break;
        after = n;
    }
    list_insert(&edge->cuts, &cut->node, after);
    face_cut->point = point;
    face_cut->w1 = at.w1;
    face_cut->w2 = at.w2;
    list_add_tail(&face->face_cuts, &face_cut->node);
    return SLICE_DONE;
}

// The points where the edges of one face cross the other face.
int gather_crossings(const SliceFace* of, const SliceFace* crossed, SlicePoint** out, int count)
{
    for (const SliceFaceSide& side : of->sides)
        for (Node* n = side.edge->cuts.head; n->next; n = n->next) {
            auto* cut = reinterpret_cast<EdgeCut*>(n);
            if (cut->face == crossed) {
                if (count < 2)
                    out[count] = cut->point;
                ++count;
            }
        }
    return count;
}

bool shares_edge(const SliceFace* f, const SliceFace* g)
{
    for (const SliceFaceSide& a : f->sides)
        for (const SliceFaceSide& b : g->sides)
            if (a.edge == b.edge)
                return true;
    return false;
}

bool add_cut_link(SliceWorkspace* ws, SliceFace* face, SliceEdge* edge)
{
    CutLink* link = slice_get_cut_link(ws);
    if (!link)
        return false;
    link->edge = edge;
    list_add_tail(&face->cut_links, &link->node);
    return true;
}

// The cut edge of faces f and g, if they cross.
int cut_pair(SliceWorkspace* ws, SliceFace* f, SliceFace* g)
{
    SlicePoint* found[2] = {nullptr, nullptr};
    int count = gather_crossings(f, g, found, 0);
    count = gather_crossings(g, f, found, count);
    if (count == 0)
        return SLICE_DONE;

    SlicePoint* f_corners[3];
    SlicePoint* g_corners[3];
    slice_face_corners(f, f_corners);
    slice_face_corners(g, g_corners);
    SlicePoint* shared = nullptr;
    for (SlicePoint* corner : f_corners)
        if (is_corner(g_corners, corner)) {
            shared = corner;
            break;
        }
    if (shared ? count != 1 : count != 2) {
        error_message(SLICE_MSG_TOO_CLOSE);
        return SLICE_FAILED;
    }
    SlicePoint* to = shared ? shared : found[1];
    SliceEdge* edge = slice_make_edge(ws, found[0], to, &f->sources, &g->sources);
    if (!edge || !add_cut_link(ws, f, edge) || !add_cut_link(ws, g, edge))
        return SLICE_NO_MEMORY;
    return SLICE_DONE;
}

// Replaces the edge's sources by copies of those of the edge it was split from.
bool take_sources(SliceWorkspace* ws, SliceEdge* edge, const SliceEdge* split)
{
    slice_drop_sources(ws, &edge->sources);
    return slice_copy_sources(ws, &edge->sources, &split->sources, SLICE_EDGE_SOURCE, edge, false);
}

// The records of a list in order, their boxes and a grid over them, with room
// for the answers of one query.
template <typename T> struct Indexed {
    T** records = nullptr;
    SliceBox* boxes = nullptr;
    uint32_t* found = nullptr;
    uint32_t count = 0;
    SliceBoxGrid grid;
    bool built = false;

    bool build(const List* list)
    {
        count = uint32_t(list_count(list));
        records = static_cast<T**>(mem_alloc(sizeof(T*) * (count + 1), 0));
        boxes = static_cast<SliceBox*>(mem_alloc(sizeof(SliceBox) * (count + 1), 0));
        found = static_cast<uint32_t*>(mem_alloc(sizeof(uint32_t) * (count + 1), 0));
        if (!records || !boxes || !found)
            return false;
        uint32_t i = 0;
        for (Node* n = list->head; n->next; n = n->next, ++i) {
            records[i] = reinterpret_cast<T*>(n);
            for (int axis = 0; axis < 3; ++axis) {
                boxes[i].lo[axis] = records[i]->box_min[axis];
                boxes[i].hi[axis] = records[i]->box_max[axis];
            }
        }
        built = slice_grid_build(&grid, boxes, count);
        return built;
    }
    uint32_t query(const int32_t* lo, const int32_t* hi)
    {
        SliceBox box{{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
        return slice_grid_query(&grid, box, found);
    }
    ~Indexed()
    {
        if (built)
            slice_grid_free(&grid);
        mem_free(records, sizeof(T*) * (count + 1));
        mem_free(boxes, sizeof(SliceBox) * (count + 1));
        mem_free(found, sizeof(uint32_t) * (count + 1));
    }
};

// Whether a crossing point fell on the place of another point. Two crossings
// round to one place only where an edge passes closer to an edge or a face
// than the fixed-point grid can tell apart; cutting there would make faces
// without area.
int check_crossings_apart(SliceWorkspace* ws)
{
    const uint32_t count = uint32_t(list_count(&ws->points));
    std::size_t size = sizeof(SlicePoint*) * (std::size_t(count) + 1);
    auto** points = static_cast<SlicePoint**>(mem_alloc(size, 0));
    if (!points)
        return SLICE_NO_MEMORY;
    uint32_t i = 0;
    for (Node* n = ws->points.head; n->next; n = n->next)
        points[i++] = reinterpret_cast<SlicePoint*>(n);
    std::sort(points, points + count, exact_less);
    bool apart = true;
    for (i = 1; i < count && apart; ++i)
        apart = !same_place(points[i - 1], points[i]);
    mem_free(points, size);
    if (apart)
        return SLICE_DONE;
    error_message(SLICE_MSG_TOO_CLOSE);
    return SLICE_FAILED;
}

} // namespace

int slice_poll_escape(SliceWorkspace* ws)
{
    int due = ws->poll_count % POLL_EVERY == 0;
    ws->poll_count++;
    if (!due || !ws->check_interrupt)
        return 0;
    return ws->check_interrupt(ws->interrupt_context) ? 1 : 0;
}

int slice_find_crossings(SliceWorkspace* ws)
{
    Indexed<SliceEdge> edges;
    if (!edges.build(&ws->edges))
        return SLICE_NO_MEMORY;
    for (Node* n = ws->faces.head; n->next; n = n->next) {
        auto* face = reinterpret_cast<SliceFace*>(n);
        if (slice_poll_escape(ws))
            return SLICE_ABORTED;
        SlicePoint* corners[3];
        slice_face_corners(face, corners);
        uint32_t found = edges.query(face->box_min, face->box_max);
        for (uint32_t k = 0; k < found; ++k) {
            SliceEdge* edge = edges.records[edges.found[k]];
            if (!slice_boxes_overlap(face->box_min, face->box_max, edge->box_min, edge->box_max))
                continue;
            if (is_corner(corners, edge->ends[0].point) || is_corner(corners, edge->ends[1].point))
                continue;
            SliceCrossing at;
            if (!slice_edge_crosses_face(face, edge, &at))
                continue;
            int result = add_crossing(ws, face, edge, at);
            if (result != SLICE_DONE)
                return result;
        }
    }
    return check_crossings_apart(ws);
}

int slice_cut_faces(SliceWorkspace* ws)
{
    // Each face is compared only with the faces after it in the list, so
    // every pair is looked at once.
    Indexed<SliceFace> faces;
    if (!faces.build(&ws->faces))
        return SLICE_NO_MEMORY;
    int result = SLICE_DONE;
    for (uint32_t i = 0; i < faces.count && result == SLICE_DONE; ++i) {
        SliceFace* f = faces.records[i];
        if (slice_poll_escape(ws)) {
            result = SLICE_ABORTED;
            break;
        }
        uint32_t found = faces.query(f->box_min, f->box_max);
        for (uint32_t k = 0; k < found && result == SLICE_DONE; ++k) {
            if (faces.found[k] <= i)
                continue;
            SliceFace* g = faces.records[faces.found[k]];
            if (!slice_boxes_overlap(f->box_min, f->box_max, g->box_min, g->box_max))
                continue;
            if (shares_edge(f, g))
                continue;
            result = cut_pair(ws, f, g);
        }
    }
    return result;
}

int slice_split_edges(SliceWorkspace* ws)
{
    while (Node* n = list_rem_head(&ws->edges)) {
        auto* edge = reinterpret_cast<SliceEdge*>(n);
        if (slice_poll_escape(ws)) {
            list_add_head(&ws->edges, n);
            return SLICE_ABORTED;
        }
        if (list_is_empty(&edge->cuts)) {
            edge->flags |= SLICE_MADE;
            list_add_tail(&ws->finished_edges, n);
            continue;
        }
        SlicePoint* from = edge->ends[0].point;
        Node* c = edge->cuts.head;
        for (;;) {
            SlicePoint* to = c->next ? reinterpret_cast<EdgeCut*>(c)->point : edge->ends[1].point;
            SliceEdge* piece = slice_find_edge(from, to);
            if (piece ? !take_sources(ws, piece, edge)
                      : !slice_make_edge(ws, from, to, &edge->sources, nullptr))
                return SLICE_NO_MEMORY;
            if (!c->next)
                break;
            from = to;
            c = c->next;
        }
        if (list_is_empty(&edge->faces)) {
            slice_unlink_edge(edge);
            list_add_tail(&ws->aside_edges, n);
        } else {
            edge->flags |= SLICE_MADE;
            list_add_tail(&ws->finished_edges, n);
        }
    }
    return SLICE_DONE;
}

int slice_run(SliceWorkspace* ws)
{
    // The first poll asks the test; asking it once beforehand drops any
    // press that was waiting when the command started.
    ws->poll_count = 0;
    if (ws->check_interrupt)
        ws->check_interrupt(ws->interrupt_context);
    int (*const steps[])(SliceWorkspace*) = {slice_clean_up,       slice_merge_points,
                                             slice_find_crossings, slice_cut_faces,
                                             slice_split_faces,    slice_split_edges};
    for (auto step : steps) {
        int result = step(ws);
        if (result != SLICE_DONE)
            return result;
    }
    return SLICE_DONE;
}
