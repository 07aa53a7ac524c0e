#include "geometry/mesh/face_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace {

int64_t cross(const ContourPoint& o, const ContourPoint& a, const ContourPoint& b)
{
    return int64_t(a.x - o.x) * (b.y - o.y) - int64_t(a.y - o.y) * (b.x - o.x);
}

bool same_place(const ContourPoint& a, const ContourPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Whether p lies on segment ab strictly between its ends.
bool inside_segment(const ContourPoint& a, const ContourPoint& b, const ContourPoint& p)
{
    if (cross(a, b, p) != 0 || same_place(p, a) || same_place(p, b))
        return false;
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the direction from v to t leaves v inside the corner that the
// loop's filled side makes at v (prev p, next n; filled side on the left).
bool inside_corner(const ContourPoint& p, const ContourPoint& v, const ContourPoint& n,
                   const ContourPoint& t)
{
    // With the filled side on the left on the picture (y down), a convex
    // corner has cross(n - v, p - v) < 0 and is filled between n - v and
    // p - v turning the negative way.
    const int64_t corner = cross(v, n, p);
    const int64_t fromNext = cross(v, n, t);
    const int64_t toPrev = cross(v, t, p);
    if (corner < 0)
        return fromNext < 0 && toPrev < 0;
    if (corner > 0)
        return !(fromNext >= 0 && toPrev >= 0);
    return fromNext < 0;
}

// A loop under construction: point numbers into the mesh, in order.
using Ring = std::vector<int>;

bool crosses_ring(const TraceMesh& m, const Ring& ring, const ContourPoint& a,
                  const ContourPoint& b)
{
    for (size_t i = 0; i < ring.size(); ++i) {
        const ContourPoint& c = m.points[size_t(ring[i])];
        const ContourPoint& d = m.points[size_t(ring[(i + 1) % ring.size()])];
        if (segments_meet(a, b, c, d))
            return true;
    }
    return false;
}

Ring add_points(TraceMesh* m, const std::vector<ContourPoint>& points)
{
    Ring ring;
    ring.reserve(points.size());
    for (const ContourPoint& p : points) {
        ring.push_back(int(m->points.size()));
        m->points.push_back(p);
    }
    return ring;
}

void add_ring_edges(TraceMesh* m, const Ring& ring)
{
    for (size_t i = 0; i < ring.size(); ++i)
        m->edges.push_back({ring[i], ring[(i + 1) % ring.size()]});
}

// Joins hole `h` into `outer` through the nearest outer point that the
// bridge can reach from the first hole point that has one. False when no
// hole point can be bridged.
bool bridge_hole(TraceMesh* m, Ring* outer, const Ring& hole, const std::vector<Ring>& others)
{
    const size_t n = outer->size();
    std::vector<std::pair<int64_t, size_t>> candidates;
    for (size_t hi = 0; hi < hole.size(); ++hi) {
        const ContourPoint h = m->points[size_t(hole[hi])];
        candidates.clear();
        for (size_t oi = 0; oi < n; ++oi) {
            const ContourPoint& o = m->points[size_t((*outer)[oi])];
            const ContourPoint& prev = m->points[size_t((*outer)[(oi + n - 1) % n])];
            const ContourPoint& next = m->points[size_t((*outer)[(oi + 1) % n])];
            if (!inside_corner(prev, o, next, h))
                continue;
            const int64_t dx = h.x - o.x, dy = h.y - o.y;
            candidates.emplace_back(dx * dx + dy * dy, oi);
        }
        std::sort(candidates.begin(), candidates.end());
        for (const auto& [distance, oi] : candidates) {
            const ContourPoint o = m->points[size_t((*outer)[oi])];
            if (crosses_ring(*m, *outer, o, h) || crosses_ring(*m, hole, o, h))
                continue;
            bool blocked = false;
            for (const Ring& other : others)
                if (crosses_ring(*m, other, o, h)) {
                    blocked = true;
                    break;
                }
            if (blocked)
                continue;
            // The outline from the point after the chosen one round to the
            // chosen one, the hole from its chosen point round to it again,
            // and the twins of both ends closing the slit.
            Ring joined;
            joined.reserve(n + hole.size() + 2);
            for (size_t k = 1; k <= n; ++k)
                joined.push_back((*outer)[(oi + k) % n]);
            for (size_t k = 0; k < hole.size(); ++k)
                joined.push_back(hole[(hi + k) % hole.size()]);
            const int holeTwin = int(m->points.size());
            m->points.push_back(ContourPoint{h.x, h.y, hole[hi]});
            const int outerTwin = int(m->points.size());
            m->points.push_back(ContourPoint{o.x, o.y, (*outer)[oi]});
            m->points[size_t(hole[hi])].twin = holeTwin;
            m->points[size_t((*outer)[oi])].twin = outerTwin;
            joined.push_back(holeTwin);
            joined.push_back(outerTwin);
            outer->swap(joined);
            return true;
        }
    }
    return false;
}

// Cuts the loop into ears. 1, or 0 with the points left in `left`.
//
// Each ear is the corner of the largest measure (the lowest number among
// equals) whose diagonal meets no side of the loop. Corners are kept in
// that order; a corner whose diagonal meets a side waits on that side until
// the side goes or the corner's own neighbours change, since until then its
// diagonal still meets it. So each search looks only at corners that may
// have become ears, and cuts the same ears in the same order as trying
// every corner again for every ear would.
int clip_ears(TraceMesh* m, const Ring& ring, int* left)
{
    const size_t n = ring.size();
    std::vector<int> prev(n), next(n), side(n);
    std::vector<double> measure(n);
    std::vector<char> alive(n, 1);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = int((i + n - 1) % n);
        next[i] = int((i + 1) % n);
        side[i] = int(m->edges.size());
        m->edges.push_back({ring[i], ring[(i + 1) % n]});
    }
    auto pt = [&](int i) -> const ContourPoint& { return m->points[size_t(ring[size_t(i)])]; };
    auto remeasure = [&](int i) {
        measure[size_t(i)] = ear_measure(pt(prev[size_t(i)]), pt(i), pt(next[size_t(i)]));
    };
    // The corners to try, in the order they are tried.
    std::set<std::pair<double, int>> order;
    auto key = [&](int i) { return std::make_pair(-measure[size_t(i)], i); };
    // The corners waiting on the side that starts at each corner, and the
    // side each corner waits on (-1: none; older entries are stale).
    std::vector<std::vector<int>> waiting(n);
    std::vector<int> waitsOn(n, -1);
    for (size_t i = 0; i < n; ++i) {
        remeasure(int(i));
        order.insert(key(int(i)));
    }
    auto wake = [&](int start) {
        for (int i : waiting[size_t(start)])
            if (waitsOn[size_t(i)] == start && alive[size_t(i)]) {
                waitsOn[size_t(i)] = -1;
                order.insert(key(i));
            }
        waiting[size_t(start)].clear();
    };
    auto reconsider = [&](int i) {
        if (waitsOn[size_t(i)] < 0)
            order.erase(key(i));
        waitsOn[size_t(i)] = -1;
        remeasure(i);
        order.insert(key(i));
    };
    int count = int(n);
    while (count > 3) {
        int chosen = -1;
        while (!order.empty()) {
            const int best = order.begin()->second;
            if (measure[size_t(best)] == -2.0)
                break;
            const ContourPoint& p = pt(prev[size_t(best)]);
            const ContourPoint& q = pt(next[size_t(best)]);
            int blocker = -1;
            for (int j = next[size_t(best)], k = 0; k < count && blocker < 0;
                 j = next[size_t(j)], ++k) {
                const int jn = next[size_t(j)];
                if (j == best || jn == best)
                    continue;
                if (segments_meet(p, q, pt(j), pt(jn)))
                    blocker = j;
            }
            if (blocker < 0) {
                chosen = best;
                break;
            }
            order.erase(order.begin());
            waiting[size_t(blocker)].push_back(best);
            waitsOn[size_t(best)] = blocker;
        }
        if (chosen < 0) {
            *left = count;
            return 0;
        }
        const int a = prev[size_t(chosen)], b = next[size_t(chosen)];
        const int diagonal = int(m->edges.size());
        m->edges.push_back({ring[size_t(a)], ring[size_t(b)]});
        m->faces.push_back({side[size_t(a)], side[size_t(chosen)], diagonal});
        side[size_t(a)] = diagonal;
        order.erase(key(chosen));
        alive[size_t(chosen)] = 0;
        next[size_t(a)] = b;
        prev[size_t(b)] = a;
        --count;
        // The sides from a and from the cut corner went.
        wake(a);
        wake(chosen);
        reconsider(a);
        reconsider(b);
    }
    // The last three points make the last face.
    int i = 0;
    while (!alive[size_t(i)])
        ++i;
    m->faces.push_back({side[size_t(i)], side[size_t(next[size_t(i)])],
                        side[size_t(next[size_t(next[size_t(i)])])]});
    return 1;
}

} // namespace

double ear_measure(const ContourPoint& p, const ContourPoint& v, const ContourPoint& n)
{
    if (cross(v, n, p) >= 0)
        return -2.0;
    const double ax = n.x - v.x, ay = n.y - v.y, bx = p.x - v.x, by = p.y - v.y;
    const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
    if (la == 0 || lb == 0)
        return -2.0;
    return (ax * bx + ay * by) / (la * lb);
}

bool segments_meet(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c,
                   const ContourPoint& d)
{
    const int64_t o1 = cross(a, b, c), o2 = cross(a, b, d);
    const int64_t o3 = cross(c, d, a), o4 = cross(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    // A point of one lying inside the other counts, unless it is one of the
    // other's ends.
    return inside_segment(a, b, c) || inside_segment(a, b, d) || inside_segment(c, d, a) ||
           inside_segment(c, d, b);
}

void add_edge_loop(TraceMesh* mesh, const std::vector<ContourPoint>& loop)
{
    if (loop.empty())
        return;
    add_ring_edges(mesh, add_points(mesh, loop));
}

int face_loop(const std::vector<ContourLoop>& loops, int index, TraceMesh* mesh,
              std::vector<char>* done, std::string* why)
{
    const ContourLoop& outline = loops[size_t(index)];
    for (int hole : outline.children)
        for (int island : loops[size_t(hole)].children)
            if (!(*done)[size_t(island)] && !face_loop(loops, island, mesh, done, why))
                return 0;

    Ring outer = add_points(mesh, outline.points);
    std::vector<Ring> holes;
    for (int hole : outline.children)
        holes.push_back(add_points(mesh, loops[size_t(hole)].points));
    (*done)[size_t(index)] = 1;
    for (int hole : outline.children)
        (*done)[size_t(hole)] = 1;
    for (size_t k = 0; k < holes.size(); ++k) {
        const std::vector<Ring> rest(holes.begin() + long(k) + 1, holes.end());
        if (!bridge_hole(mesh, &outer, holes[k], rest)) {
            *why = "Convert Image: a hole could not be joined to the outline around it";
            add_ring_edges(mesh, outer);
            for (size_t r = k; r < holes.size(); ++r)
                add_ring_edges(mesh, holes[r]);
            return 0;
        }
    }
    if (outer.size() < 3) {
        add_ring_edges(mesh, outer);
        return 1;
    }
    int left = 0;
    if (!clip_ears(mesh, outer, &left)) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "Convert Image: the last %d points of an outline could not be filled "
                      "with faces",
                      left);
        *why = text;
        return 0;
    }
    return 1;
}
