/*
 * Holds the slice workspace: pooled records for points, edges, faces, sources and cut and split
 * records, the lists that hold them, and the loading of model objects. slice_choose_offset sets a
 * shared offset first. slice_add_object then turns each float coordinate into 16.16 fixed point
 * relative to that offset and builds points, edges linked to their end points, and faces linked to
 * three edges. Each new element gets a source naming its object and element number; the source
 * sits in the element's list, ordered by object index, and in the object's own list for that kind,
 * which lets slice_remove_object find what to free. slice_setup_edge and slice_setup_face derive
 * exact boxes, edge moments and face normals from the fixed coordinates.
 */
#include "geometry/mesh/slice_workspace.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace {

// Records are laid out at 8-byte steps behind the block's own node.
uint32_t record_size(std::size_t size)
{
    // Rounds up to a multiple of 8: a size of 20 gives (20 + 7) & ~7 = 24, and 24 stays 24.
    return static_cast<uint32_t>((size + 7) & ~static_cast<std::size_t>(7));
}

// No memory is taken here; the first slice_pool_get allocates the first block.
void pool_init(SlicePool* pool, std::size_t size)
{
    list_new(&pool->free);
    list_new(&pool->blocks);
    pool->record_size = record_size(size);
}

void pool_free(SlicePool* pool)
{
    // The size must match the one slice_pool_get allocates with: a Node header plus
    // SLICE_RECORDS_PER_BLOCK records.
    while (Node* block = list_rem_head(&pool->blocks))
        mem_free(block, sizeof(Node) + std::size_t(SLICE_RECORDS_PER_BLOCK) * pool->record_size);
    // The free list's nodes lived inside the blocks just freed, so it is reset rather than walked.
    list_new(&pool->free);
}

// Every list and pool of the workspace set empty; the other fields are kept.
void init_lists(SliceWorkspace* ws)
{
    for (List* list : {&ws->objects, &ws->points, &ws->edges, &ws->faces, &ws->retained_points,
                       &ws->finished_edges, &ws->finished_faces, &ws->part_points, &ws->part_edges,
                       &ws->part_faces, &ws->done_faces, &ws->aside_faces, &ws->aside_edges})
        list_new(list);
    pool_init(&ws->point_pool, sizeof(SlicePoint));
    pool_init(&ws->edge_pool, sizeof(SliceEdge));
    pool_init(&ws->face_pool, sizeof(SliceFace));
    pool_init(&ws->source_pool, sizeof(SliceSource));
    pool_init(&ws->edge_cut_pool, sizeof(EdgeCut));
    pool_init(&ws->face_cut_pool, sizeof(FaceCut));
    pool_init(&ws->cut_link_pool, sizeof(CutLink));
    pool_init(&ws->polygon_pool, sizeof(SplitPolygon));
    pool_init(&ws->vertex_pool, sizeof(SplitVertex));
    pool_init(&ws->side_pool, sizeof(SplitSide));
    ws->object_count = 0;
}

// Any kind other than point or edge maps to the face sources.
List* owner_list(SliceObject* owner, int kind)
{
    switch (kind) {
    case SLICE_POINT_SOURCE:
        return &owner->point_sources;
    case SLICE_EDGE_SOURCE:
        return &owner->edge_sources;
    default:
        return &owner->face_sources;
    }
}

// A source sits on two lists at once: node on its element's list and owner_node on its owner's
// list. This steps back from owner_node to the start of the record.
SliceSource* source_of_owner_node(Node* node)
{
    return reinterpret_cast<SliceSource*>(reinterpret_cast<char*>(node) -
                                          offsetof(SliceSource, owner_node));
}

void put_list(SlicePool* pool, List* list)
{
    // Records go back as they are; anything they still hold is not released here.
    while (Node* node = list_rem_head(list))
        slice_pool_put(pool, node);
}

// 16.16 of a float, truncated toward zero; false when it does not fit.
bool to_fixed(float value, int64_t* out)
{
    // Example: 1.5 scales to 98304. The bounds keep the truncated value within int32, since
    // -2147483648.5 truncates to -2147483648. Infinities and NaN are rejected.
    double scaled = double(value) * 65536.0;
    if (!std::isfinite(scaled) || scaled >= 2147483648.0 || scaled <= -2147483649.0)
        return false;
    *out = static_cast<int64_t>(std::trunc(scaled));
    return true;
}

void min_max3(const int32_t* a, const int32_t* b, int32_t* lo, int32_t* hi)
{
    for (int i = 0; i < 3; ++i) {
        lo[i] = a[i] < b[i] ? a[i] : b[i];
        hi[i] = a[i] < b[i] ? b[i] : a[i];
    }
}

// a x b, each component exact in 64 bits.
void cross_exact(Int64 out[3], const int32_t* a, const int32_t* b)
{
    Int64 p, q;
    int64_mul32x32(&p, a[1], b[2]);
    int64_mul32x32(&q, a[2], b[1]);
    int64_sub(&out[0], &p, &q);
    int64_mul32x32(&p, a[2], b[0]);
    int64_mul32x32(&q, a[0], b[2]);
    int64_sub(&out[1], &p, &q);
    int64_mul32x32(&p, a[0], b[1]);
    int64_mul32x32(&q, a[1], b[0]);
    int64_sub(&out[2], &p, &q);
}

} // namespace

// --- Pools ----------------------------------------------------------------------

void* slice_pool_get(SlicePool* pool)
{
    // Recycled records are reused first; a fresh block is taken only when the free list is empty.
    Node* record = list_rem_head(&pool->free);
    if (!record) {
        std::size_t size = sizeof(Node) + std::size_t(SLICE_RECORDS_PER_BLOCK) * pool->record_size;
        auto* block = static_cast<char*>(mem_alloc(size, MEMF_CLEAR));
        if (!block)
            return nullptr;
        // The block's leading Node links it on pool->blocks so pool_free can find it; the records
        // follow at record_size steps.
        list_add_tail(&pool->blocks, reinterpret_cast<Node*>(block));
        for (int i = 0; i < SLICE_RECORDS_PER_BLOCK; ++i)
            list_add_tail(&pool->free,
                          reinterpret_cast<Node*>(block + sizeof(Node) + i * pool->record_size));
        // On allocation failure the function has already returned nullptr, leaving the pool
        // unchanged.
        record = list_rem_head(&pool->free);
    }
    // A new block is zeroed by MEMF_CLEAR, but a recycled record still has old contents and its
    // free-list link, so every record is cleared here.
    mem_clear(record, pool->record_size);
    return record;
}

void slice_pool_put(SlicePool* pool, void* record)
{
    // The record's first bytes become the free-list link. Callers empty its lists first, as
    // slice_put_edge and slice_put_face do. Pushing at the head makes the next get reuse this
    // record.
    list_add_head(&pool->free, static_cast<Node*>(record));
}

namespace {

// A pooled record with its own lists set empty.
template <typename T> T* get_record(SlicePool* pool)
{
    // Only clears and casts; the per-type wrappers below set up the lists where a type has them.
    return static_cast<T*>(slice_pool_get(pool));
}

} // namespace

SlicePoint* slice_get_point(SliceWorkspace* ws)
{
    auto* point = get_record<SlicePoint>(&ws->point_pool);
    if (point) {
        // list_new is needed because the record comes back zeroed, not as an empty list.
        list_new(&point->sources);
        list_new(&point->edges);
    }
    return point;
}

SliceEdge* slice_get_edge(SliceWorkspace* ws)
{
    auto* edge = get_record<SliceEdge>(&ws->edge_pool);
    if (edge) {
        list_new(&edge->sources);
        list_new(&edge->faces);
        list_new(&edge->cuts);
        // Each end holds its edge, so code walking a point's edges list, which links the ends'
        // nodes, can reach the edge.
        edge->ends[0].edge = edge->ends[1].edge = edge;
    }
    return edge;
}

SliceFace* slice_get_face(SliceWorkspace* ws)
{
    auto* face = get_record<SliceFace>(&ws->face_pool);
    if (face) {
        list_new(&face->sources);
        list_new(&face->cut_links);
        list_new(&face->face_cuts);
        // As with edge ends: each side holds its face, so a node on an edge's faces list leads
        // back to the face.
        for (SliceFaceSide& side : face->sides)
            side.face = face;
    }
    return face;
}

SliceSource* slice_get_source(SliceWorkspace* ws)
{
    return get_record<SliceSource>(&ws->source_pool);
}
EdgeCut* slice_get_edge_cut(SliceWorkspace* ws)
{
    return get_record<EdgeCut>(&ws->edge_cut_pool);
}
FaceCut* slice_get_face_cut(SliceWorkspace* ws)
{
    return get_record<FaceCut>(&ws->face_cut_pool);
}
CutLink* slice_get_cut_link(SliceWorkspace* ws)
{
    return get_record<CutLink>(&ws->cut_link_pool);
}

SplitPolygon* slice_get_polygon(SliceWorkspace* ws)
{
    auto* polygon = get_record<SplitPolygon>(&ws->polygon_pool);
    if (polygon) {
        list_new(&polygon->vertices);
        list_new(&polygon->ring);
        list_new(&polygon->interior);
        list_new(&polygon->segments);
    }
    return polygon;
}

SplitVertex* slice_get_vertex(SliceWorkspace* ws)
{
    return get_record<SplitVertex>(&ws->vertex_pool);
}
SplitSide* slice_get_side(SliceWorkspace* ws)
{
    return get_record<SplitSide>(&ws->side_pool);
}

// --- Workspace --------------------------------------------------------------------

void slice_workspace_init(SliceWorkspace* ws)
{
    // Must come before any other use: the offset and object_count start at zero, and every list
    // and pool starts empty.
    mem_clear(ws, sizeof(SliceWorkspace));
    init_lists(ws);
}

void slice_workspace_free(SliceWorkspace* ws)
{
    // Objects are freed without walking their source lists, since every pooled record is released
    // a whole block at a time below.
    while (Node* node = list_rem_head(&ws->objects))
        mem_free(node, sizeof(SliceObject));
    for (SlicePool* pool : {&ws->point_pool, &ws->edge_pool, &ws->face_pool, &ws->source_pool,
                            &ws->edge_cut_pool, &ws->face_cut_pool, &ws->cut_link_pool,
                            &ws->polygon_pool, &ws->vertex_pool, &ws->side_pool})
        pool_free(pool);
    // Leaves the workspace ready for reuse; init_lists keeps the offset, so it stays as it was.
    init_lists(ws);
}

// --- Sources ----------------------------------------------------------------------

bool slice_add_source(SliceWorkspace* ws, List* sources, SliceObject* owner, int kind,
                      void* element, uint16_t number)
{
    // The list is kept in ascending owner index. after ends on the last source with a lower index,
    // or null when there is none.
    Node* after = nullptr;
    for (Node* n = sources->head; n->next; n = n->next) {
        auto* s = reinterpret_cast<SliceSource*>(n);
        if (s->owner == owner)
            return true;
        if (s->owner->index > owner->index)
            break;
        after = n;
    }
    SliceSource* source = slice_get_source(ws);
    // Pool exhaustion is the only failure.
    if (!source)
        return false;
    source->owner = owner;
    source->element = element;
    source->number = source->number_again = number;
    list_insert(sources, &source->node, after);
    list_add_tail(owner_list(owner, kind), &source->owner_node);
    return true;
}

bool slice_copy_sources(SliceWorkspace* ws, List* sources, const List* from, int kind,
                        void* element, bool keep_numbers)
{
    // If an add fails, the sources added before it stay in the list.
    for (Node* n = from->head; n->next; n = n->next) {
        auto* s = reinterpret_cast<SliceSource*>(n);
        if (!slice_add_source(ws, sources, s->owner, kind, element,
                              keep_numbers ? s->number : SLICE_NO_NUMBER))
            return false;
    }
    return true;
}

void slice_unite_sources(SliceWorkspace* ws, List* sources, List* from, void* element)
{
    // Moves records instead of copying them; a moved source keeps its place in its owner's list
    // and now points at the new element.
    while (Node* n = list_rem_head(from)) {
        auto* s = reinterpret_cast<SliceSource*>(n);
        Node* after = nullptr;
        bool present = false;
        for (Node* m = sources->head; m->next; m = m->next) {
            auto* t = reinterpret_cast<SliceSource*>(m);
            if (t->owner == s->owner) {
                present = true;
                break;
            }
            if (t->owner->index > s->owner->index)
                break;
            after = m;
        }
        // A source whose owner is already present is dropped from its owner's list too, then
        // pooled.
        if (present) {
            list_remove(&s->owner_node);
            slice_pool_put(&ws->source_pool, s);
            continue;
        }
        s->element = element;
        list_insert(sources, &s->node, after);
    }
}

void slice_drop_sources(SliceWorkspace* ws, List* sources)
{
    while (Node* n = list_rem_head(sources)) {
        auto* s = reinterpret_cast<SliceSource*>(n);
        // Each source also leaves its owner's list, so the owner's lists hold no freed record.
        list_remove(&s->owner_node);
        slice_pool_put(&ws->source_pool, s);
    }
}

bool slice_same_sources(const List* a, const List* b)
{
    // Both lists are sorted by owner index, so they hold the same owners exactly when they match
    // step by step and end together.
    Node* m = b->head;
    for (Node* n = a->head; n->next; n = n->next, m = m->next) {
        if (!m->next)
            return false;
        if (reinterpret_cast<SliceSource*>(n)->owner != reinterpret_cast<SliceSource*>(m)->owner)
            return false;
    }
    return m->next == nullptr;
}

// --- Links --------------------------------------------------------------------------

void slice_link_edge(SliceEdge* edge, SlicePoint* a, SlicePoint* b)
{
    edge->ends[0].point = a;
    edge->ends[1].point = b;
    // When a equals b, both end nodes go on the same point's list.
    list_add_tail(&a->edges, &edge->ends[0].node);
    list_add_tail(&b->edges, &edge->ends[1].node);
}

void slice_unlink_edge(SliceEdge* edge)
{
    list_remove(&edge->ends[0].node);
    list_remove(&edge->ends[1].node);
}

void slice_link_face(SliceFace* face, SliceEdge* e0, SliceEdge* e1, SliceEdge* e2)
{
    SliceEdge* edges[3] = {e0, e1, e2};
    for (int i = 0; i < 3; ++i) {
        face->sides[i].edge = edges[i];
        // Side i goes on edges[i]'s faces list, so side order follows the argument order.
        list_add_tail(&edges[i]->faces, &face->sides[i].node);
    }
}

void slice_unlink_face(SliceFace* face)
{
    for (SliceFaceSide& side : face->sides)
        list_remove(&side.node);
}

bool slice_edge_has_point(const SliceEdge* edge, const SlicePoint* point)
{
    return edge->ends[0].point == point || edge->ends[1].point == point;
}

SliceEdge* slice_find_edge(const SlicePoint* a, const SlicePoint* b)
{
    for (Node* n = a->edges.head; n->next; n = n->next) {
        SliceEdge* edge = slice_edge_of(n);
        // Edges whose two ends are the same point never match.
        if (slice_other_point(edge, a) == b && edge->ends[0].point != edge->ends[1].point)
            return edge;
    }
    return nullptr;
}

SliceEdge* slice_make_edge(SliceWorkspace* ws, SlicePoint* a, SlicePoint* b, const List* sources,
                           const List* more_sources)
{
    SliceEdge* edge = slice_get_edge(ws);
    if (!edge)
        return nullptr;
    // The flag marks edges built during the slice, as opposed to loaded ones, which get no flag.
    edge->flags = SLICE_MADE;
    slice_link_edge(edge, a, b);
    list_add_tail(&ws->edges, &edge->node);
    slice_setup_edge(edge);
    // Copies from both lists carry SLICE_NO_NUMBER; an owner present in both is kept once.
    if (!slice_copy_sources(ws, &edge->sources, sources, SLICE_EDGE_SOURCE, edge, false) ||
        (more_sources &&
         !slice_copy_sources(ws, &edge->sources, more_sources, SLICE_EDGE_SOURCE, edge, false)))
        return nullptr;
    return edge;
}

void slice_put_point(SliceWorkspace* ws, SlicePoint* point)
{
    // Callers take the point off the workspace lists first; only its sources and the record are
    // released.
    slice_drop_sources(ws, &point->sources);
    slice_pool_put(&ws->point_pool, point);
}

void slice_put_edge(SliceWorkspace* ws, SliceEdge* edge)
{
    slice_drop_sources(ws, &edge->sources);
    // Cut records are pooled as they are; the caller unlinks the edge from its points and lists.
    put_list(&ws->edge_cut_pool, &edge->cuts);
    slice_pool_put(&ws->edge_pool, edge);
}

void slice_put_face(SliceWorkspace* ws, SliceFace* face)
{
    slice_drop_sources(ws, &face->sources);
    put_list(&ws->cut_link_pool, &face->cut_links);
    put_list(&ws->face_cut_pool, &face->face_cuts);
    slice_pool_put(&ws->face_pool, face);
}

// --- Objects ------------------------------------------------------------------------

namespace {

// The box of the object's points in 16.16, points beyond the fixed-point
// range left out; lo > hi on every axis when no point counts.
void widen_fixed_box(const Object* object, int64_t lo[3], int64_t hi[3])
{
    // Only the failing axis is skipped, so a point out of range on x still widens y and z.
    for (int p = 0; p < object->point_count; ++p) {
        const float* xyz = &object->points[p].x;
        for (int axis = 0; axis < 3; ++axis) {
            int64_t value;
            if (!to_fixed(xyz[axis], &value))
                continue;
            lo[axis] = value < lo[axis] ? value : lo[axis];
            hi[axis] = value > hi[axis] ? value : hi[axis];
        }
    }
}

void empty_box(int64_t lo[3], int64_t hi[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = INT64_MAX;
        hi[axis] = INT64_MIN;
    }
}

int group_root(int* parent, int i)
{
    // Path halving: each step points i at its grandparent, shortening later searches.
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

} // namespace

// Example: x values from -3.0 (-196608) to 5.0 (327680) give an offset of 65536, that is 1.0.
// Centring keeps the relative coordinates slice_add_object checks against SLICE_EXACT_LIMIT as
// small as the spread allows. An axis with no usable value gets 0.
void slice_choose_offset(SliceWorkspace* ws, Object* const* objects, int count)
{
    int64_t lo[3], hi[3];
    empty_box(lo, hi);
    for (int i = 0; i < count; ++i)
        widen_fixed_box(objects[i], lo, hi);
    for (int axis = 0; axis < 3; ++axis)
        ws->offset[axis] =
            lo[axis] > hi[axis] ? 0 : static_cast<int32_t>((lo[axis] + hi[axis]) / 2);
}

// Objects whose fixed-point boxes touch or overlap on all three axes fall in one group, directly
// or through a chain. Returns the group count, or 0 when the box table cannot be allocated. The
// count + 1 keeps the allocation non-empty when count is 0.
int slice_group_objects(Object* const* objects, int count, int* group)
{
    struct Box {
        int64_t lo[3], hi[3];
    };
    auto* boxes = static_cast<Box*>(mem_alloc(sizeof(Box) * std::size_t(count + 1), 0));
    if (!boxes)
        return 0;
    for (int i = 0; i < count; ++i) {
        empty_box(boxes[i].lo, boxes[i].hi);
        widen_fixed_box(objects[i], boxes[i].lo, boxes[i].hi);
        group[i] = i;
    }
    auto meet = [&](const Box& a, const Box& b) {
        for (int axis = 0; axis < 3; ++axis)
            if (a.lo[axis] > a.hi[axis] || b.lo[axis] > b.hi[axis] || a.lo[axis] > b.hi[axis] ||
                b.lo[axis] > a.hi[axis])
                return false;
        return true;
    };
    // Joined while finding: group[] holds each object's parent in its set.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (meet(boxes[i], boxes[j])) {
                const int a = group_root(group, i), b = group_root(group, j);
                // Hanging the higher root under the lower one keeps each set's root at its lowest
                // index.
                group[a > b ? a : b] = a < b ? a : b;
            }
    mem_free(boxes, sizeof(Box) * std::size_t(count + 1));
    // A set's root is its lowest member: numbering the roots in order numbers
    // the groups in order of their first object, and a member's root has its
    // number before the member is reached.
    for (int i = 0; i < count; ++i)
        group[i] = group_root(group, i);
    int groups = 0;
    for (int i = 0; i < count; ++i)
        group[i] = group[i] == i ? groups++ : group[group[i]];
    return groups;
}

SliceObject* slice_add_object(SliceWorkspace* ws, Object* object, SliceAddResult* why)
{
    *why = SLICE_ADD_NO_MEMORY;
    auto* so = static_cast<SliceObject*>(mem_alloc(sizeof(SliceObject), MEMF_CLEAR));
    if (!so)
        return nullptr;
    so->object = object;
    list_new(&so->point_sources);
    list_new(&so->edge_sources);
    list_new(&so->face_sources);
    // The index orders sources in every element's list; a failed add gives it back below.
    so->index = ws->object_count++;
    list_add_tail(&ws->objects, &so->node);

    int points = object->point_count;
    int edges = object->edge_count;
    // Tables from the object's element numbers to the new records; the + 1 keeps them allocatable
    // when a count is 0.
    auto** point_of = static_cast<SlicePoint**>(
        mem_alloc(sizeof(SlicePoint*) * std::size_t(points + 1), MEMF_CLEAR));
    auto** edge_of = static_cast<SliceEdge**>(
        mem_alloc(sizeof(SliceEdge*) * std::size_t(edges + 1), MEMF_CLEAR));
    bool ok = point_of && edge_of;

    for (int i = 0; ok && i < points; ++i) {
        const float* xyz = &object->points[i].x;
        int64_t fixed[3];
        for (int axis = 0; ok && axis < 3; ++axis) {
            if (!to_fixed(xyz[axis], &fixed[axis])) {
                *why = SLICE_ADD_TOO_FAR;
                ok = false;
                break;
            }
            // A coordinate may fit in 16.16 and still lie too far from the offset; then the object
            // is refused as too spread.
            int64_t relative = fixed[axis] - ws->offset[axis];
            if (relative >= SLICE_EXACT_LIMIT || relative <= -SLICE_EXACT_LIMIT) {
                *why = SLICE_ADD_TOO_SPREAD;
                ok = false;
            }
        }
        if (!ok)
            break;
        SlicePoint* point = slice_get_point(ws);
        // On failure here why still says no memory; the point, if any, is pooled unlinked and
        // holds no source.
        if (!point || !slice_add_source(ws, &point->sources, so, SLICE_POINT_SOURCE, point,
                                        static_cast<uint16_t>(i))) {
            if (point)
                slice_pool_put(&ws->point_pool, point);
            ok = false;
            break;
        }
        for (int axis = 0; axis < 3; ++axis) {
            point->position[axis] = xyz[axis];
            // The bounds checked above let this difference fit in int32. position keeps the float
            // value.
            point->exact[axis] = static_cast<int32_t>(fixed[axis] - ws->offset[axis]);
        }
        list_add_tail(&ws->points, &point->node);
        point_of[i] = point;
    }

    for (int i = 0; ok && i < edges; ++i) {
        const Edge& e = object->edges[i];
        // Edges naming a point beyond the object's points are skipped, not treated as errors.
        if (e.p[0] >= points || e.p[1] >= points)
            continue;
        SliceEdge* edge = slice_get_edge(ws);
        if (!edge || !slice_add_source(ws, &edge->sources, so, SLICE_EDGE_SOURCE, edge,
                                       static_cast<uint16_t>(i))) {
            if (edge)
                slice_pool_put(&ws->edge_pool, edge);
            ok = false;
            break;
        }
        slice_link_edge(edge, point_of[e.p[0]], point_of[e.p[1]]);
        list_add_tail(&ws->edges, &edge->node);
        slice_setup_edge(edge);
        edge_of[i] = edge;
    }

    for (int i = 0; ok && i < object->face_count; ++i) {
        const Face& f = object->faces[i];
        if (f.e[0] >= edges || f.e[1] >= edges || f.e[2] >= edges)
            continue;
        // A face is skipped if any of its edges was skipped, so faces only link to edges that
        // exist.
        if (!edge_of[f.e[0]] || !edge_of[f.e[1]] || !edge_of[f.e[2]])
            continue;
        SliceFace* face = slice_get_face(ws);
        if (!face || !slice_add_source(ws, &face->sources, so, SLICE_FACE_SOURCE, face,
                                       static_cast<uint16_t>(i))) {
            if (face)
                slice_pool_put(&ws->face_pool, face);
            ok = false;
            break;
        }
        slice_link_face(face, edge_of[f.e[0]], edge_of[f.e[1]], edge_of[f.e[2]]);
        list_add_tail(&ws->faces, &face->node);
        slice_setup_face(face);
    }

    mem_free(point_of, sizeof(SlicePoint*) * std::size_t(points + 1));
    mem_free(edge_of, sizeof(SliceEdge*) * std::size_t(edges + 1));
    // Every record made so far carries this object's source, so slice_remove_object frees it all.
    // The index is handed back for the next object.
    if (!ok) {
        slice_remove_object(ws, so);
        ws->object_count--;
        return nullptr;
    }
    *why = SLICE_ADD_OK;
    return so;
}

void slice_remove_object(SliceWorkspace* ws, SliceObject* so)
{
    // Faces go first so each is unlinked from its edges before those edges are pooled. Edges go
    // before points for the same reason. An element that still has another object's source only
    // loses this one.
    while (Node* n = list_rem_head(&so->face_sources)) {
        SliceSource* s = source_of_owner_node(n);
        auto* face = static_cast<SliceFace*>(s->element);
        list_remove(&s->node);
        slice_pool_put(&ws->source_pool, s);
        if (list_is_empty(&face->sources)) {
            list_remove(&face->node);
            slice_unlink_face(face);
            slice_put_face(ws, face);
        }
    }
    while (Node* n = list_rem_head(&so->edge_sources)) {
        SliceSource* s = source_of_owner_node(n);
        auto* edge = static_cast<SliceEdge*>(s->element);
        list_remove(&s->node);
        slice_pool_put(&ws->source_pool, s);
        if (list_is_empty(&edge->sources)) {
            list_remove(&edge->node);
            slice_unlink_edge(edge);
            slice_put_edge(ws, edge);
        }
    }
    while (Node* n = list_rem_head(&so->point_sources)) {
        SliceSource* s = source_of_owner_node(n);
        auto* point = static_cast<SlicePoint*>(s->element);
        list_remove(&s->node);
        slice_pool_put(&ws->source_pool, s);
        if (list_is_empty(&point->sources)) {
            list_remove(&point->node);
            slice_put_point(ws, point);
        }
    }
    list_remove(&so->node);
    mem_free(so, sizeof(SliceObject));
}

// --- Set-up -------------------------------------------------------------------------

void slice_setup_edge(SliceEdge* edge)
{
    // The moment p x q is what slice_setup_face adds up into the face normal.
    const int32_t* p = edge->ends[0].point->exact;
    const int32_t* q = edge->ends[1].point->exact;
    min_max3(p, q, edge->box_min, edge->box_max);
    cross_exact(edge->moment, p, q);
}

void slice_face_corners(const SliceFace* face, SlicePoint* corners[3])
{
    // a and b come from edge 0, ordered so that b is the point it shares with edge 1; c is edge
    // 1's other point. Example: e0 = (P, Q) and e1 = (P, R) swap to a = Q, b = P, and c starts as
    // P, equals b, so becomes R.
    const SliceEdge* e0 = face->sides[0].edge;
    const SliceEdge* e1 = face->sides[1].edge;
    SlicePoint* a = e0->ends[0].point;
    SlicePoint* b = e0->ends[1].point;
    if (!slice_edge_has_point(e1, b) && slice_edge_has_point(e1, a)) {
        SlicePoint* t = a;
        a = b;
        b = t;
    }
    SlicePoint* c = e1->ends[0].point;
    if (c == a || c == b)
        c = e1->ends[1].point;
    corners[0] = a;
    corners[1] = b;
    corners[2] = c;
}

void slice_setup_face(SliceFace* face)
{
    SlicePoint* corner[3];
    slice_face_corners(face, corner);
    min_max3(corner[0]->exact, corner[1]->exact, face->box_min, face->box_max);
    for (int axis = 0; axis < 3; ++axis) {
        int32_t c = corner[2]->exact[axis];
        face->box_min[axis] = c < face->box_min[axis] ? c : face->box_min[axis];
        face->box_max[axis] = c > face->box_max[axis] ? c : face->box_max[axis];
    }
    // The sum of the edge moments taken along the winding A->B->C->A is
    // (B - A) x (C - A), twice the area vector.
    for (Int64& n : face->normal)
        n = Int64{0, 0};
    for (int i = 0; i < 3; ++i) {
        const SliceEdge* edge = face->sides[i].edge;
        // Edge i is taken to join corner i to the next one; reversing an edge negates its moment,
        // since q x p = -(p x q), so an edge running against the winding is subtracted.
        bool along = edge->ends[0].point == corner[i];
        for (int axis = 0; axis < 3; ++axis) {
            if (along)
                int64_add(&face->normal[axis], &face->normal[axis], &edge->moment[axis]);
            else
                int64_sub(&face->normal[axis], &face->normal[axis], &edge->moment[axis]);
        }
    }
}

bool slice_boxes_overlap(const int32_t* min_a, const int32_t* max_a, const int32_t* min_b,
                         const int32_t* max_b)
{
    // Boxes that only touch on a face, edge or corner still count as overlapping.
    for (int axis = 0; axis < 3; ++axis)
        if (min_a[axis] > max_b[axis] || min_b[axis] > max_a[axis])
            return false;
    return true;
}
