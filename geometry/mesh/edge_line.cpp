// Ordering picked edges into a chain. Every point of a chain has at most two
// of its edges, so the edge that continues the chain is found through the
// edges listed at each point instead of a scan of the whole list.
#include "geometry/mesh/edge_line.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"

#include <algorithm>
#include <new>
#include <vector>

void free_edge_line(EdgeLine* line)
{
    if (line->edges)
        mem_free(line->edges, std::size_t(line->count) * 4 + 2);
    *line = EdgeLine{};
}

int set_edge_line(EdgeLine* line, const Object* object, const uint16_t* picked, int count)
{
    free_edge_line(line);
    if (count <= 0)
        return 0;
    auto* block = static_cast<uint16_t*>(mem_alloc(std::size_t(count) * 4 + 2, MEMF_CLEAR));
    if (!block) {
        error_no_memory();
        return 0;
    }
    std::copy(picked, picked + count, block);
    if (!order_edge_line(block, block + count, count, object)) {
        mem_free(block, std::size_t(count) * 4 + 2);
        return 0;
    }
    line->edges = block;
    line->points = block + count;
    line->count = uint16_t(count);
    return 1;
}

namespace {

constexpr const char* BAD_LIST = "Bad edge list ... ignored";

// The listed edges that end at each point: at most two each (a third is an
// error found before this is used).
struct PointEdges {
    int slot[2] = {-1, -1};
    int uses = 0;
};

int order(uint16_t* edges, uint16_t* points, int n, const Object* object)
{
    const int np = object->point_count;
    for (int i = 0; i < n; i++) {
        if (edges[i] >= object->edge_count || object->edges[edges[i]].p[0] >= np ||
            object->edges[edges[i]].p[1] >= np) {
            error_message("Object is improperly constructed -- use Check Obj.");
            return 0;
        }
    }
    std::vector<PointEdges> at(static_cast<std::size_t>(np));
    int ends = 0;
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < 2; k++) {
            PointEdges& p = at[object->edges[edges[i]].p[k]];
            if (p.uses >= 2) {
                error_message(BAD_LIST);
                return 0;
            }
            p.slot[p.uses++] = i;
        }
    }
    int start = -1, first_point = -1;
    for (int i = 0; i < n && start < 0; i++) {
        for (int k = 0; k < 2; k++) {
            if (at[object->edges[edges[i]].p[k]].uses == 1) {
                start = i;
                first_point = object->edges[edges[i]].p[k];
                break;
            }
        }
    }
    for (int q = 0; q < np; q++)
        ends += at[q].uses == 1;
    if (ends > 2) {
        error_message(BAD_LIST);
        return 0;
    }
    if (start < 0) {
        start = 0;
        first_point = object->edges[edges[0]].p[0];
    }

    // pos[i]: where the edge listed at i stands now; who[j]: which listed
    // edge stands at j. The slots refer to the original list positions.
    std::vector<int> pos(static_cast<std::size_t>(n)), who(static_cast<std::size_t>(n));
    for (int i = 0; i < n; i++)
        pos[i] = who[i] = i;
    std::vector<uint16_t> original(edges, edges + n);
    auto place = [&](int listed, int at_place) {
        const int other = who[at_place];
        const int from = pos[listed];
        std::swap(edges[at_place], edges[from]);
        who[from] = other;
        pos[other] = from;
        who[at_place] = listed;
        pos[listed] = at_place;
    };
    place(start, 0);
    points[0] = uint16_t(first_point);
    const Edge& e0 = object->edges[original[start]];
    points[1] = e0.p[0] == first_point ? e0.p[1] : e0.p[0];
    for (int j = 1; j < n; j++) {
        const PointEdges& p = at[points[j]];
        int next = -1;
        for (int k = 0; k < p.uses; k++) {
            const int listed = p.slot[k];
            if (pos[listed] >= j && (next < 0 || pos[listed] < pos[next]))
                next = listed;
        }
        if (next < 0) {
            error_message(BAD_LIST);
            return 0;
        }
        place(next, j);
        const Edge& e = object->edges[original[next]];
        points[j + 1] = e.p[0] == points[j] ? e.p[1] : e.p[0];
    }
    return 1;
}

} // namespace

int order_edge_line(uint16_t* edges, uint16_t* points, int n, const Object* object)
{
    if (n <= 0)
        return 0;
    try {
        return order(edges, points, n, object);
    } catch (const std::bad_alloc&) {
        error_no_memory();
        return 0;
    }
}

void reverse_edge_line(uint16_t* edges, uint16_t* points, int n)
{
    std::reverse(edges, edges + n);
    std::reverse(points, points + n + 1);
}

void rotate_edge_line(uint16_t* edges, uint16_t* points, int n)
{
    if (n <= 0)
        return;
    std::rotate(edges, edges + 1, edges + n);
    std::rotate(points, points + 1, points + n);
    points[n] = points[0];
}
