// The working copy of the geometry that Object/Slice cuts: points, edges and
// faces of the picked objects as intrusive lists of pooled records, each with
// the list of source objects it came from, and exact 16.16 fixed-point
// coordinates with 64-bit edge moments and face normals on which every
// decision of the slice rests. Records of a kind are carved ten at a time out
// of one zeroed block and recycled through a free list; nothing returns to
// the heap before slice_workspace_free.
#pragma once

#include "core/kernel/list.h"
#include "core/kernel/wide_int.h"

#include <cstdint>

struct Object;
struct SliceEdge;
struct SliceFace;
struct SlicePoint;

// Result codes of every slice step and of the whole run.
enum SliceResult {
    SLICE_NO_MEMORY = 0,
    SLICE_DONE = 1,
    SLICE_ABORTED = 2, // the user pressed Esc
    SLICE_FAILED = 3,  // a geometric failure, its message shown
};

// Element flags.
constexpr uint16_t SLICE_MADE = 0x0001;  // retained, made by the slice or finished
constexpr uint16_t SLICE_TAKEN = 0x0002; // collected into the part being built

// Element number of a source link of an element the slice made.
constexpr uint16_t SLICE_NO_NUMBER = 65535;

// One in 2.30 fixed point: parameters along edges and barycentric weights.
constexpr int32_t SLICE_ONE = 1 << 30;

// Exact coordinates are 16.16 and relative to the workspace offset; their
// magnitude stays below 2^29 so that every product and sum of the exact
// tests fits its 64- or 96-bit word.
constexpr int32_t SLICE_EXACT_LIMIT = 1 << 29;

// One picked object in the workspace, with the source links of its elements.
struct SliceObject {
    Node node;
    Object* object;
    List point_sources;
    List edge_sources;
    List face_sources;
    int index; // position in the workspace's object list, orders source lists
};

// Which object and element number an element came from.
struct SliceSource {
    Node node; // in the element's source list
    SliceObject* owner;
    Node owner_node; // in the owner's list of its sources of this kind
    void* element;
    uint16_t number; // element number in the source object, SLICE_NO_NUMBER when made
    uint16_t number_again;
};

// An edge's link into the edge list of one of its points.
struct SliceEdgeEnd {
    Node node;
    SliceEdge* edge;
    SlicePoint* point;
};

// A face's link into the face list of one of its edges.
struct SliceFaceSide {
    Node node;
    SliceFace* face;
    SliceEdge* edge;
};

struct SlicePoint {
    Node node;
    List sources;
    List edges; // SliceEdgeEnd of every edge that ends here
    float position[3];
    int32_t exact[3]; // 16.16, relative to the workspace offset
    uint16_t flags;
    int32_t number; // scratch: the point's number in the part being built
};

// Compares the exact places of two points, x first, then y, then z: below
// zero when a comes first, zero when both are at one place.
inline int place_order(const SlicePoint* a, const SlicePoint* b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a->exact[axis] != b->exact[axis])
            return a->exact[axis] < b->exact[axis] ? -1 : 1;
    return 0;
}

inline bool same_place(const SlicePoint* a, const SlicePoint* b)
{
    return place_order(a, b) == 0;
}

// A strict order of points by place, points at one place by address.
inline bool exact_less(const SlicePoint* a, const SlicePoint* b)
{
    const int order = place_order(a, b);
    return order ? order < 0 : a < b;
}

struct SliceEdge {
    Node node;
    List sources;
    List faces; // SliceFaceSide of every face that has this edge
    List cuts;  // EdgeCut, sorted by parameter
    SliceEdgeEnd ends[2];
    uint16_t flags;
    Int64 moment[3]; // P x Q of the first point P and the second point Q
    int32_t box_min[3];
    int32_t box_max[3];
    int32_t number; // scratch: the edge's number in the part being built
};

struct SliceFace {
    Node node;
    List sources;
    List cut_links; // CutLink of the cut edges that lie in this face
    List face_cuts; // FaceCut of the points where an edge pierces this face
    SliceFaceSide sides[3];
    uint16_t flags;
    Int64 normal[3]; // twice the area vector
    int32_t box_min[3];
    int32_t box_max[3];
};

// A point where an edge crosses a face, on the edge.
struct EdgeCut {
    Node node;
    SlicePoint* point;
    SliceFace* face;
    int32_t t; // 2.30 parameter: 0 at the first point, SLICE_ONE at the second
};

// A point where an edge pierces a face, in the face.
struct FaceCut {
    Node node;
    SlicePoint* point;
    int32_t w1; // 2.30 weight of corner A
    int32_t w2; // 2.30 weight of corner B
};

struct CutLink {
    Node node;
    SliceEdge* edge;
};

// Face splitting: a vertex in the face's own (u, v) weights of corners A and B.
constexpr uint16_t SPLIT_BOUNDARY = 4;
constexpr uint16_t SPLIT_INTERIOR = 8;

struct SplitVertex {
    Node node;
    SlicePoint* point;
    int32_t u;
    int32_t v;
    uint16_t kind;
};

struct SplitSide {
    Node node;
    SplitVertex* from;
    SplitVertex* to;
};

struct SplitPolygon {
    Node node;
    List vertices; // SplitVertex on the boundary
    List ring;     // SplitSide, in order around the face
    List interior; // SplitVertex inside the face
    List segments; // SplitSide of the face's cut edges
};

// A pool of one record kind.
struct SlicePool {
    List free;
    List blocks;
    uint32_t record_size;
};

constexpr int SLICE_RECORDS_PER_BLOCK = 10;

struct SliceWorkspace {
    List objects;
    List points;
    List edges;
    List faces;
    List retained_points; // the coincident-point step's survivors
    List finished_edges;
    List finished_faces;
    List part_points; // the part being built
    List part_edges;
    List part_faces;
    List done_faces;  // faces already in a part
    List aside_faces; // faces that were split
    List aside_edges; // edges that lost all their faces
    SlicePool point_pool;
    SlicePool edge_pool;
    SlicePool face_pool;
    SlicePool source_pool;
    SlicePool edge_cut_pool;
    SlicePool face_cut_pool;
    SlicePool cut_link_pool;
    SlicePool polygon_pool;
    SlicePool vertex_pool;
    SlicePool side_pool;
    // Subtracted from every exact coordinate (16.16), so that objects far
    // from the origin but near each other keep small exact values.
    int32_t offset[3];
    int object_count;
    // The Esc poll: asked on the first poll and every 16th after it; 1 aborts.
    int (*check_interrupt)(void* context);
    void* interrupt_context;
    int poll_count;
};

// Sets every list empty and the pools to their record sizes.
void slice_workspace_init(SliceWorkspace* workspace);
// Frees the object records and every block of every pool, then sets the
// lists empty again. The only way records return to the heap.
void slice_workspace_free(SliceWorkspace* workspace);

// Get: a zeroed record from the pool's free list, a new block of ten when it
// is empty; null when memory ran out. Put: back to the head of the free list.
void* slice_pool_get(SlicePool* pool);
void slice_pool_put(SlicePool* pool, void* record);

SlicePoint* slice_get_point(SliceWorkspace* workspace);
SliceEdge* slice_get_edge(SliceWorkspace* workspace);
SliceFace* slice_get_face(SliceWorkspace* workspace);
SliceSource* slice_get_source(SliceWorkspace* workspace);
EdgeCut* slice_get_edge_cut(SliceWorkspace* workspace);
FaceCut* slice_get_face_cut(SliceWorkspace* workspace);
CutLink* slice_get_cut_link(SliceWorkspace* workspace);
SplitPolygon* slice_get_polygon(SliceWorkspace* workspace);
SplitVertex* slice_get_vertex(SliceWorkspace* workspace);
SplitSide* slice_get_side(SliceWorkspace* workspace);

// Why an object cannot be taken into the workspace.
enum SliceAddResult {
    SLICE_ADD_OK = 0,
    SLICE_ADD_NO_MEMORY,
    SLICE_ADD_TOO_FAR,    // a point beyond 32767 units: not representable in 16.16
    SLICE_ADD_TOO_SPREAD, // a point too far from the offset for exact arithmetic
};

// Sets the offset to the centre of the 16.16 box of the objects' points, so
// that the exact coordinates of all of them are as small as they can be.
void slice_choose_offset(SliceWorkspace* workspace, Object* const* objects, int count);

// Sorts the objects into groups that can cut each other: objects whose boxes
// (of their 16.16 point positions, closed) meet, directly or through others,
// share a group. group[i] gets the number of objects[i]'s group, numbered
// from 0 in order of each group's first object. The number of groups, or 0
// when memory ran out.
int slice_group_objects(Object* const* objects, int count, int* group);

// Converts one object into workspace records (its points are in world
// coordinates). Edges and faces naming elements beyond the counts are left
// out. The new SliceObject, or null with *why set and nothing of the object
// left in the workspace.
SliceObject* slice_add_object(SliceWorkspace* workspace, Object* object, SliceAddResult* why);
// Unlinks the object's sources; elements left without sources are unlinked
// and given back; then the object record is freed.
void slice_remove_object(SliceWorkspace* workspace, SliceObject* slice_object);

// Box and moment of an edge; box and normal of a face.
void slice_setup_edge(SliceEdge* edge);
void slice_setup_face(SliceFace* face);

// The corners A, B, C of a face in its winding order: A and B from the first
// edge, ordered so that the second edge continues from B, and C the second
// edge's other point.
void slice_face_corners(const SliceFace* face, SlicePoint* corners[3]);

// The result of an exact crossing.
struct SliceCrossing {
    int32_t t;        // 2.30 along the edge from its first point
    int32_t w1;       // 2.30 weight of corner A
    int32_t w2;       // 2.30 weight of corner B
    int32_t point[3]; // 16.16, relative to the workspace offset
};

// 1 when the edge crosses the inside of the face, decided exactly; an edge
// that touches the face at a vertex, along an edge or in its plane does not.
int slice_edge_crosses_face(const SliceFace* face, const SliceEdge* edge, SliceCrossing* result);

// Whether two closed boxes overlap on all three axes.
bool slice_boxes_overlap(const int32_t* min_a, const int32_t* max_a, const int32_t* min_b,
                         const int32_t* max_b);

// --- Source lists -------------------------------------------------------------

// Adds a source link (object, element, number) at its place in the element's
// list, ordered by object; an object already in the list is not added again.
// False when memory ran out.
bool slice_add_source(SliceWorkspace* workspace, List* sources, SliceObject* owner, int kind,
                      void* element, uint16_t number);
// Adds links for every object of from to the list (numbers SLICE_NO_NUMBER
// unless keep_numbers). False when memory ran out.
bool slice_copy_sources(SliceWorkspace* workspace, List* sources, const List* from, int kind,
                        void* element, bool keep_numbers);
// Moves the links of from into sources, in object order; links of objects
// already there are given back.
void slice_unite_sources(SliceWorkspace* workspace, List* sources, List* from, void* element);
// Gives back every link of the list.
void slice_drop_sources(SliceWorkspace* workspace, List* sources);
// The same objects in the same order.
bool slice_same_sources(const List* a, const List* b);

// Source kinds (the owner list a link joins).
enum { SLICE_POINT_SOURCE = 0, SLICE_EDGE_SOURCE = 1, SLICE_FACE_SOURCE = 2 };

// --- Element links ------------------------------------------------------------

// Links an edge to its two points (both ends) and a face to its three edges.
void slice_link_edge(SliceEdge* edge, SlicePoint* a, SlicePoint* b);
void slice_unlink_edge(SliceEdge* edge);
void slice_link_face(SliceFace* face, SliceEdge* e0, SliceEdge* e1, SliceEdge* e2);
void slice_unlink_face(SliceFace* face);

inline SliceEdge* slice_edge_of(const Node* end_node)
{
    return reinterpret_cast<const SliceEdgeEnd*>(end_node)->edge;
}
inline SliceFace* slice_face_of(const Node* side_node)
{
    return reinterpret_cast<const SliceFaceSide*>(side_node)->face;
}
// The other point of an edge.
inline SlicePoint* slice_other_point(const SliceEdge* edge, const SlicePoint* point)
{
    return edge->ends[0].point == point ? edge->ends[1].point : edge->ends[0].point;
}
bool slice_edge_has_point(const SliceEdge* edge, const SlicePoint* point);
// The edge at point a that joins a and b (either order), or null.
SliceEdge* slice_find_edge(const SlicePoint* a, const SlicePoint* b);

// A new edge of the slice (flag SLICE_MADE) from a to b at the end of the
// edge list, set up, with copies of the objects of sources and more_sources
// (may be null) as its sources; null when memory ran out.
SliceEdge* slice_make_edge(SliceWorkspace* workspace, SlicePoint* a, SlicePoint* b,
                           const List* sources, const List* more_sources);

// Gives back an element with its sources and cut records; the caller has
// unlinked it from its lists and links.
void slice_put_point(SliceWorkspace* workspace, SlicePoint* point);
void slice_put_edge(SliceWorkspace* workspace, SliceEdge* edge);
void slice_put_face(SliceWorkspace* workspace, SliceFace* face);
