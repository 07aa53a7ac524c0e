/*
 * Smooths a meshed blob by collapsing short interior edges. After unify_object, edge use counts
 * mark rim points, on edges not shared by exactly two faces, and each point gets a sorted
 * neighbour list. Edges are then taken in order; endpoints follow remap to their current
 * representatives, and a pair merges when neither is on the rim, their mean positions lie within
 * distance and they share exactly two neighbours. Merged groups keep coordinate sums, so each
 * original point moves to its group's mean and a second unify_object joins them.
 */
#include "geometry/mesh/blob_weld.h"

#include "core/model/object.h"
#include "geometry/mesh/unify.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// sum over merged is the group's mean: a point at 0 merged with one at 0.2 has sum 0.2, merged 2
// and mean 0.1.
struct WeldPoint {
    double sum[3];
    int merged; // points merged into this one, itself included
    bool rim;
    std::vector<uint16_t> neighbours; // sorted, current representatives
};

// Removes from and inserts to, keeping the list sorted and without duplicates; with from equal to
// to it is a plain unique insert.
void replace_neighbour(std::vector<uint16_t>& list, uint16_t from, uint16_t to)
{
    auto at = std::lower_bound(list.begin(), list.end(), from);
    if (at != list.end() && *at == from)
        list.erase(at);
    at = std::lower_bound(list.begin(), list.end(), to);
    if (at == list.end() || *at != to)
        list.insert(at, to);
}

// Counts the shared entries of two sorted lists in one merge walk.
int common_neighbours(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    int count = 0;
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end();) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            count++;
            ++i;
            ++j;
        }
    }
    return count;
}

} // namespace

int weld_blob_mesh(Object* object, double distance)
{
    if (!unify_object(object, nullptr))
        return 0;
    const int np = object->point_count, ne = object->edge_count;
    std::vector<WeldPoint> points(np);
    std::vector<uint16_t> remap(np);
    std::vector<uint8_t> uses(ne, 0);
    for (int f = 0; f < object->face_count; f++) {
        for (uint16_t e : object->faces[f].e) {
            // Counts stop at 3, since only exactly two uses matters.
            if (e < ne && uses[e] < 3)
                uses[e]++;
        }
    }
    for (int p = 0; p < np; p++) {
        const Vector& v = object->points[p];
        points[p].sum[0] = v.x;
        points[p].sum[1] = v.y;
        points[p].sum[2] = v.z;
        points[p].merged = 1;
        points[p].rim = false;
        remap[p] = uint16_t(p);
    }
    for (int e = 0; e < ne; e++) {
        const uint16_t a = object->edges[e].p[0], b = object->edges[e].p[1];
        if (a >= np || b >= np || a == b)
            continue;
        replace_neighbour(points[a].neighbours, b, b);
        replace_neighbour(points[b].neighbours, a, a);
        if (uses[e] != 2)
            points[a].rim = points[b].rim = true;
    }
    const double d2 = distance * distance;
    for (int e = 0; e < ne; e++) {
        uint16_t p = object->edges[e].p[0], q = object->edges[e].p[1];
        if (p >= np || q >= np)
            continue;
        // Follows merge links to the current representative; the links are never shortened.
        while (remap[p] != p)
            p = remap[p];
        while (remap[q] != q)
            q = remap[q];
        if (p == q || points[p].rim || points[q].rim)
            continue;
        WeldPoint& kept = points[p];
        WeldPoint& gone = points[q];
        double squared = 0.0;
        for (int a = 0; a < 3; a++) {
            const double d = kept.sum[a] / kept.merged - gone.sum[a] / gone.merged;
            squared += d * d;
        }
        // Any count of shared neighbours other than two, the third corners of the edge's two
        // triangles, skips the edge.
        if (squared > d2 || common_neighbours(kept.neighbours, gone.neighbours) != 2)
            continue;
        // q goes into p: q's neighbours now see p, and p takes them all.
        for (uint16_t r : gone.neighbours) {
            if (r == p)
                continue;
            replace_neighbour(points[r].neighbours, q, p);
            replace_neighbour(kept.neighbours, r, r);
        }
        auto self = std::lower_bound(kept.neighbours.begin(), kept.neighbours.end(), q);
        if (self != kept.neighbours.end() && *self == q)
            kept.neighbours.erase(self);
        gone.neighbours.clear();
        for (int a = 0; a < 3; a++)
            kept.sum[a] += gone.sum[a];
        kept.merged += gone.merged;
        remap[q] = p;
    }
    for (int p = 0; p < np; p++) {
        uint16_t r = uint16_t(p);
        while (remap[r] != r)
            r = remap[r];
        const WeldPoint& w = points[r];
        object->points[p] = Vector{float(w.sum[0] / w.merged), float(w.sum[1] / w.merged),
                                   float(w.sum[2] / w.merged)};
    }
    // Points now at one place become one; folded edges and faces drop out.
    return unify_object(object, nullptr);
}
