// The remap table says which point each point was merged into; an edge list
// per point lets each point find its neighbours without a scan of all edges.
#include "geometry/mesh/weld.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "geometry/mesh/unify.h"

#include <cstdint>

namespace {

constexpr uint8_t EDGE_JOINS = 0x10;

double squared_distance(const Vector& a, const Vector& b)
{
    double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

bool valid_edge(const Object* object, const Edge& edge)
{
    return edge.p[0] < object->point_count && edge.p[1] < object->point_count;
}

// The edges at each point: edges_at[first[p] .. first[p + 1]) are the edge
// numbers that have p as an end. Null when there is no memory for it.
int32_t* edge_lists(const Object* object)
{
    const int np = object->point_count, ne = object->edge_count;
    int32_t* block = static_cast<int32_t*>(
        mem_alloc(sizeof(int32_t) * std::size_t(np + 1 + 2 * ne), MEMF_CLEAR));
    if (!block)
        return nullptr;
    int32_t* first = block;
    int32_t* edges_at = block + np + 1;
    for (int e = 0; e < ne; e++) {
        if (!valid_edge(object, object->edges[e]))
            continue;
        first[object->edges[e].p[0] + 1]++;
        first[object->edges[e].p[1] + 1]++;
    }
    for (int p = 0; p < np; p++)
        first[p + 1] += first[p];
    // first[p] is now where p's list starts; fill in edge order, using
    // first[p] as the cursor, which leaves it where p + 1's list starts.
    for (int e = 0; e < ne; e++) {
        if (!valid_edge(object, object->edges[e]))
            continue;
        for (int k = 0; k < 2; k++)
            edges_at[first[object->edges[e].p[k]]++] = e;
    }
    for (int p = np; p > 0; p--)
        first[p] = first[p - 1];
    first[0] = 0;
    return block;
}

void merge_with_table(Object* object, double d2, uint16_t* remap, const int32_t* lists)
{
    const int np = object->point_count;
    const int32_t* first = lists;
    const int32_t* edges_at = lists ? lists + np + 1 : nullptr;
    for (int p = 0; p < np; p++) {
        if (remap[p] != p)
            continue;
        const Vector origin = object->points[p];
        double sum[3] = {origin.x, origin.y, origin.z};
        int found = 0;
        const int begin = lists ? first[p] : 0;
        const int end = lists ? first[p + 1] : object->edge_count;
        for (int i = begin; i < end; i++) {
            const Edge& edge = object->edges[lists ? edges_at[i] : i];
            if (!valid_edge(object, edge) || (edge.p[0] != p && edge.p[1] != p))
                continue;
            const int q = edge.p[0] == p ? edge.p[1] : edge.p[0];
            if (q == p || remap[q] != q || squared_distance(origin, object->points[q]) > d2)
                continue;
            const Vector& point = object->points[q];
            sum[0] += point.x;
            sum[1] += point.y;
            sum[2] += point.z;
            found++;
            remap[q] = uint16_t(p);
            if (object->point_marks)
                object->point_marks[q] &= MARK_PICKED;
        }
        if (found) {
            object->points[p] = Vector{float(sum[0] / (found + 1)), float(sum[1] / (found + 1)),
                                       float(sum[2] / (found + 1))};
        }
    }
    for (int p = 0; p < np; p++)
        object->points[p] = object->points[remap[p]];
}

// Without a remap table: mark the short edges and move both ends of each
// onto their middle.
void merge_by_edge_marks(Object* object, double d2)
{
    for (int e = 0; e < object->edge_count; e++) {
        const Edge& edge = object->edges[e];
        if (valid_edge(object, edge) &&
            squared_distance(object->points[edge.p[0]], object->points[edge.p[1]]) <= d2)
            object->edge_marks[e] |= EDGE_JOINS;
    }
    for (int e = 0; e < object->edge_count; e++) {
        if (!(object->edge_marks[e] & EDGE_JOINS))
            continue;
        object->edge_marks[e] &= uint8_t(~EDGE_JOINS);
        Vector& a = object->points[object->edges[e].p[0]];
        Vector& b = object->points[object->edges[e].p[1]];
        const Vector middle{float((double(a.x) + b.x) / 2), float((double(a.y) + b.y) / 2),
                            float((double(a.z) + b.z) / 2)};
        a = middle;
        b = middle;
    }
}

} // namespace

int weld_points(Object* object, double distance, const ObjectEditorHooks* hooks)
{
    const double d2 = distance * distance;
    const int np = object->point_count;
    uint16_t* remap = static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t) * std::size_t(np + 1), 0));
    if (remap) {
        for (int p = 0; p < np; p++)
            remap[p] = uint16_t(p);
        int32_t* lists = edge_lists(object);
        merge_with_table(object, d2, remap, lists);
        mem_free(lists, 0);
        mem_free(remap, sizeof(uint16_t) * std::size_t(np + 1));
    } else if (object->edge_marks) {
        merge_by_edge_marks(object, d2);
    }
    return unify_object(object, hooks);
}
