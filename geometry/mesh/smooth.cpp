/*
 * Smooths an object's points over its edge graph, optionally holding an open mesh's rim in place.
 * Boundary marking counts how many faces use each edge, flags the edges used once, then moves
 * those flags onto their points as MARK_LOCKED. smooth_points builds sorted neighbour rows and
 * runs the passes on copies of the points. smooth_object chains the two and clears the point locks
 * whatever the result.
 */
#include "geometry/mesh/smooth.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <cstdlib>
#include <cstring>

namespace {

// Both point numbers must be below the point count; edges that fail this are skipped before any
// point array is indexed with them.
bool valid_edge(const Object* object, int e)
{
    const Edge& edge = object->edges[e];
    return edge.p[0] < object->point_count && edge.p[1] < object->point_count;
}

// Inserts n into the ascending slot list, ignoring duplicates.
void insert_neighbour(uint16_t* slots, int width, uint16_t n)
{
    // slots holds ascending numbers followed by NO_ELEMENT fillers; n goes into the first slot
    // that is free or holds a larger number, after memmove shifts the tail right by one. With {3,
    // 7, NO_ELEMENT} and n = 5 the row becomes {3, 5, 7}.
    for (int s = 0; s < width; s++) {
        if (slots[s] == n)
            return;
        if (slots[s] == NO_ELEMENT || slots[s] > n) {
            std::memmove(slots + s + 1, slots + s, sizeof(uint16_t) * std::size_t(width - s - 1));
            slots[s] = n;
            return;
        }
    }
}

} // namespace

int mark_boundary_edges(Object* object)
{
    const int ne = object->edge_count;
    if (ne == 0 || object->face_count == 0 || !object->edge_marks)
        return 1;
    // uses[e] counts the faces that name edge e and stops at 0xffff so it cannot wrap; face edge
    // numbers at or beyond the edge count are ignored.
    auto* uses = static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t) * std::size_t(ne), MEMF_CLEAR));
    if (!uses)
        return 0;
    for (int f = 0; f < object->face_count; f++) {
        for (uint16_t e : object->faces[f].e) {
            if (e < ne && uses[e] < 0xffff)
                uses[e]++;
        }
    }
    // Only an edge used by exactly one face counts as a rim edge; unused edges and shared edges
    // stay unmarked.
    for (int e = 0; e < ne; e++) {
        if (uses[e] == 1)
            object->edge_marks[e] |= MARK_LOCKED;
    }
    mem_free(uses, 0);
    return 1;
}

int mark_boundary_points(Object* object)
{
    if (!mark_boundary_edges(object))
        return 0;
    // The edge bit is cleared as it is read, so afterwards only points carry MARK_LOCKED.
    for (int e = 0; e < object->edge_count && object->edge_marks; e++) {
        if (!(object->edge_marks[e] & MARK_LOCKED))
            continue;
        object->edge_marks[e] &= uint8_t(~MARK_LOCKED);
        if (valid_edge(object, e) && object->point_marks) {
            object->point_marks[object->edges[e].p[0]] |= MARK_LOCKED;
            object->point_marks[object->edges[e].p[1]] |= MARK_LOCKED;
        }
    }
    return 1;
}

int smooth_points(Object* object, int iterations)
{
    const int np = object->point_count;
    if (iterations == 0 || np == 0)
        return 1;
    // Neighbour lists: width slots per point, as many as the busiest point has
    // edge ends.
    auto* ends = static_cast<int32_t*>(mem_alloc(sizeof(int32_t) * std::size_t(np), MEMF_CLEAR));
    if (!ends)
        return 0;
    // ends[p] counts the valid edge ends at p, and width becomes the largest count, so each
    // point's row can hold all of its neighbours.
    int width = 0;
    for (int e = 0; e < object->edge_count; e++) {
        if (!valid_edge(object, e))
            continue;
        for (uint16_t p : object->edges[e].p) {
            if (++ends[p] > width)
                width = ends[p];
        }
    }
    mem_free(ends, 0);
    if (width == 0)
        return 1;
    const std::size_t slots_size = sizeof(uint16_t) * std::size_t(np) * std::size_t(width);
    auto* slots = static_cast<uint16_t*>(mem_alloc(slots_size, 0));
    auto* buffer = static_cast<Vector*>(mem_alloc(sizeof(Vector) * std::size_t(np), 0));
    auto* current = static_cast<Vector*>(mem_alloc(sizeof(Vector) * std::size_t(np), 0));
    if (!slots || !buffer || !current) {
        mem_free(slots, 0);
        mem_free(buffer, 0);
        mem_free(current, 0);
        return 0;
    }
    for (std::size_t s = 0; s < std::size_t(np) * std::size_t(width); s++)
        slots[s] = NO_ELEMENT;
    for (int e = 0; e < object->edge_count; e++) {
        if (!valid_edge(object, e))
            continue;
        const uint16_t a = object->edges[e].p[0], b = object->edges[e].p[1];
        if (a == b)
            continue;
        insert_neighbour(slots + std::size_t(a) * width, width, b);
        insert_neighbour(slots + std::size_t(b) * width, width, a);
    }
    std::memcpy(current, object->points, sizeof(Vector) * std::size_t(np));
    // Each pass reads current and writes buffer, then swaps the two, so every point moves from the
    // previous pass's positions whatever order the points are visited in.
    for (int pass = 0; pass < std::abs(iterations); pass++) {
        for (int p = 0; p < np; p++) {
            const uint16_t* list = slots + std::size_t(p) * width;
            int k = 0;
            double c[3] = {};
            while (k < width && list[k] != NO_ELEMENT) {
                c[0] += current[list[k]].x;
                c[1] += current[list[k]].y;
                c[2] += current[list[k]].z;
                k++;
            }
            const bool locked = object->point_marks && (object->point_marks[p] & MARK_LOCKED);
            // Points without neighbours and locked points are carried over unchanged.
            if (k == 0 || locked) {
                buffer[p] = current[p];
                continue;
            }
            // For k neighbours with centre c, the point goes to c + f·(q − c). With k = 2,
            // neighbours at x = 0 and 2 (so c = 1) and the point at 4, f = 2/3 gives 3; with
            // negative iterations f = −2/3 gives −1.
            double f = double(k) / (k + 1);
            if (iterations < 0)
                f = -f;
            const double q[3] = {current[p].x, current[p].y, current[p].z};
            float out[3];
            for (int a = 0; a < 3; a++) {
                const double centre = c[a] / k;
                out[a] = float(centre + f * (q[a] - centre));
            }
            buffer[p] = Vector{out[0], out[1], out[2]};
        }
        Vector* swap = current;
        current = buffer;
        buffer = swap;
    }
    std::memcpy(object->points, current, sizeof(Vector) * std::size_t(np));
    mem_free(slots, slots_size);
    mem_free(buffer, 0);
    mem_free(current, 0);
    return 1;
}

int smooth_object(Object* object, int iterations, bool lock_perimeter)
{
    int ok = !lock_perimeter || mark_boundary_points(object);
    if (ok)
        ok = smooth_points(object, iterations);
    for (int p = 0; p < object->point_count && object->point_marks; p++)
        object->point_marks[p] &= uint8_t(~MARK_LOCKED);
    return ok;
}
