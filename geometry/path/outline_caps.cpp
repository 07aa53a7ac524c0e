// Bridging holes into their outer outline and cutting the polygon into
// triangles. The polygon is mirrored in x on the way in, so that the
// clockwise outer outlines are counter-clockwise here and the usual tests
// apply; mirroring changes no crossing.
#include "geometry/path/outline_caps.h"

#include "core/kernel/messages.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <unordered_set>

namespace {

constexpr const char* kIntersecting = "Error adding faces: check for intersecting splines";

constexpr double kReflex = -2.0;
constexpr double kStraight = -1.5;
constexpr double kSpike = 1.0;

struct Vertex {
    FixedXZ at;
    uint16_t index;
};

using Polygon = std::vector<Vertex>;

uint32_t edge_key(uint16_t a, uint16_t b)
{
    return a < b ? (uint32_t(a) << 16) | b : (uint32_t(b) << 16) | a;
}

// The outline mirrored in x; 64-bit coordinates have a mirror image for
// every value, the lowest one the files hold included.
Polygon mirrored(const Outline& outline)
{
    Polygon polygon;
    polygon.reserve(outline.points.size());
    for (const OutlinePoint& p : outline.points)
        polygon.push_back({{-p.at.x, p.at.z}, p.index});
    return polygon;
}

bool left(const FixedXZ& a, const FixedXZ& b, const FixedXZ& c)
{
    return turn(a, b, c) > 0;
}

bool left_on(const FixedXZ& a, const FixedXZ& b, const FixedXZ& c)
{
    return turn(a, b, c) >= 0;
}

// Whether the direction from `at` to `to` lies inside the polygon's corner
// at `at`, whose neighbours are `before` and `after`.
bool in_cone(const FixedXZ& before, const FixedXZ& at, const FixedXZ& after, const FixedXZ& to)
{
    if (left_on(at, after, before))
        return left(at, to, before) && left(to, at, after);
    return !(left_on(at, to, after) && left_on(to, at, before));
}

bool crosses_polygon(const FixedXZ& a, const FixedXZ& b, const Polygon& polygon)
{
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (psintersect(a, b, polygon[i].at, polygon[(i + 1) % polygon.size()].at))
            return true;
    return false;
}

class CapBuilder {
public:
    CapBuilder(const std::vector<uint16_t>& nextPoint, CapMesh* out)
        : nextPoint_(nextPoint), out_(out)
    {
    }

    bool Cap(const Outline& outer);

private:
    bool Bridge(Polygon* polygon, std::vector<Polygon>* holes);
    bool Triangulate(const Polygon& polygon);
    void AddEdge(uint16_t a, uint16_t b)
    {
        if (a == b || IsOutlineEdge(a, b) || !known_.insert(edge_key(a, b)).second)
            return;
        out_->edges.push_back({a, b});
    }
    bool IsOutlineEdge(uint16_t a, uint16_t b) const
    {
        return nextPoint_[a] == b || nextPoint_[b] == a;
    }
    bool KnownEdge(uint16_t a, uint16_t b) const
    {
        return IsOutlineEdge(a, b) || known_.count(edge_key(a, b)) != 0;
    }

    const std::vector<uint16_t>& nextPoint_;
    CapMesh* out_;
    std::unordered_set<uint32_t> known_;
};

bool CapBuilder::Cap(const Outline& outer)
{
    for (const auto& hole : outer.children)
        for (const auto& inner : hole->children)
            if (!Cap(*inner))
                return false;
    Polygon polygon = mirrored(outer);
    std::vector<Polygon> holes;
    for (const auto& hole : outer.children)
        holes.push_back(mirrored(*hole));
    while (!holes.empty())
        if (!Bridge(&polygon, &holes))
            return false;
    return Triangulate(polygon);
}

// Joins the first hole that can be joined: from its first point that sees
// an outer point, to the nearest such point. The hole's points then follow
// the outer point and a copy of it, and a copy of the hole point closes the
// way back, so every point keeps both its edges.
bool CapBuilder::Bridge(Polygon* polygon, std::vector<Polygon>* holes)
{
    const std::size_t n = polygon->size();
    std::vector<std::size_t> order(n);
    for (std::size_t h = 0; h < holes->size(); ++h) {
        const Polygon& hole = (*holes)[h];
        for (std::size_t hp = 0; hp < hole.size(); ++hp) {
            const FixedXZ& from = hole[hp].at;
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return squared_distance(from, (*polygon)[a].at) <
                       squared_distance(from, (*polygon)[b].at);
            });
            for (std::size_t o : order) {
                const Vertex& to = (*polygon)[o];
                const FixedXZ& before = (*polygon)[(o + n - 1) % n].at;
                const FixedXZ& after = (*polygon)[(o + 1) % n].at;
                if (!(to.at == from) && !in_cone(before, to.at, after, from))
                    continue;
                if (crosses_polygon(from, to.at, *polygon))
                    continue;
                bool blocked = false;
                for (const Polygon& other : *holes)
                    if ((blocked = crosses_polygon(from, to.at, other)))
                        break;
                if (blocked)
                    continue;
                // Splice: o .. (outer) .. o', h' .. (hole) .. h.
                Polygon joined;
                joined.reserve(n + hole.size() + 2);
                for (std::size_t i = 0; i <= n; ++i)
                    joined.push_back((*polygon)[(o + i) % n]);
                for (std::size_t i = 0; i <= hole.size(); ++i)
                    joined.push_back(hole[(hp + i) % hole.size()]);
                AddEdge(to.index, hole[hp].index);
                polygon->swap(joined);
                holes->erase(holes->begin() + std::ptrdiff_t(h));
                return true;
            }
        }
    }
    error_message(kIntersecting);
    return false;
}

bool CapBuilder::Triangulate(const Polygon& polygon)
{
    const int n = int(polygon.size());
    if (n < 3)
        return true;
    std::vector<int> prev(n), next(n);
    std::vector<double> score(n);
    std::vector<uint8_t> alive(n, 1);
    // Why a candidate was refused: its ends or corners (until its
    // neighbours change), or an edge its diagonal crosses (while that edge
    // is there; points never move).
    struct Refusal {
        int kind = 0; // 0 none, 1 until re-scored, 2 blocked by edge c-d
        int c = -1;
        int d = -1;
    };
    std::vector<Refusal> refusal(n);
    // The candidates by score, the first in list order among equal ones.
    std::set<std::pair<double, int>> order;
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto rescore = [&](int i) {
        order.erase({-score[i], i});
        score[i] = corner_score(polygon[prev[i]].at, polygon[i].at, polygon[next[i]].at);
        order.insert({-score[i], i});
        refusal[i] = Refusal{};
    };
    for (int i = 0; i < n; ++i) {
        score[i] = corner_score(polygon[prev[i]].at, polygon[i].at, polygon[next[i]].at);
        order.insert({-score[i], i});
    }
    auto still_refused = [&](int i) {
        const Refusal& r = refusal[i];
        return r.kind == 1 || (r.kind == 2 && alive[r.c] && next[r.c] == r.d);
    };
    // Whether the diagonal a-b cuts off p: it lies inside the polygon at
    // both ends and crosses no edge that does not end at a or b.
    auto diagonal = [&](int p) {
        const int a = prev[p], b = next[p];
        refusal[p] = Refusal{1, -1, -1};
        if (polygon[a].index == polygon[b].index || KnownEdge(polygon[a].index, polygon[b].index))
            return false;
        if (turn(polygon[a].at, polygon[p].at, polygon[b].at) == 0)
            return true; // cuts off nothing: the polygon keeps its area
        const FixedXZ& pa = polygon[a].at;
        const FixedXZ& pb = polygon[b].at;
        if (!in_cone(polygon[prev[a]].at, pa, polygon[next[a]].at, pb) ||
            !in_cone(polygon[prev[b]].at, pb, polygon[next[b]].at, pa))
            return false;
        const FixedCoord left = std::min(pa.x, pb.x), right = std::max(pa.x, pb.x);
        const FixedCoord low = std::min(pa.z, pb.z), high = std::max(pa.z, pb.z);
        // The edges that end at neither a nor b: from b's next round to a's
        // previous.
        for (int c = next[b]; c != a && next[c] != a; c = next[c]) {
            const FixedXZ& pc = polygon[c].at;
            const FixedXZ& pd = polygon[next[c]].at;
            if (std::max(pc.x, pd.x) < left || std::min(pc.x, pd.x) > right ||
                std::max(pc.z, pd.z) < low || std::min(pc.z, pd.z) > high)
                continue;
            if (psintersect(pa, pb, pc, pd)) {
                refusal[p] = Refusal{2, c, next[c]};
                return false;
            }
        }
        refusal[p] = Refusal{};
        return true;
    };
    int remaining = n;
    while (remaining > 3) {
        int chosen = -1;
        for (const auto& [negative, i] : order) {
            if (-negative == kReflex)
                break;
            if (still_refused(i))
                continue;
            if (diagonal(i)) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0) {
            error_message(kIntersecting);
            return false;
        }
        const int a = prev[chosen], b = next[chosen];
        AddEdge(polygon[b].index, polygon[a].index);
        out_->triangles.push_back({polygon[a].index, polygon[chosen].index, polygon[b].index});
        order.erase({-score[chosen], chosen});
        alive[chosen] = 0;
        next[a] = b;
        prev[b] = a;
        --remaining;
        rescore(a);
        rescore(b);
    }
    int a = 0;
    while (!alive[a])
        ++a;
    out_->triangles.push_back(
        {polygon[a].index, polygon[next[a]].index, polygon[next[next[a]]].index});
    return true;
}

} // namespace

double corner_score(const FixedXZ& previous, const FixedXZ& point, const FixedXZ& next)
{
    const WideInt side = turn(previous, point, next);
    if (side < 0)
        return kReflex;
    const WideInt dot = along(point, previous, next);
    if (side == 0)
        return dot < 0 ? kStraight : kSpike;
    const double ux = double(previous.x) - point.x, uz = double(previous.z) - point.z;
    const double vx = double(next.x) - point.x, vz = double(next.z) - point.z;
    return (ux * vx + uz * vz) / (std::hypot(ux, uz) * std::hypot(vx, vz));
}

bool outlines_cross(const std::vector<const Outline*>& outlines)
{
    struct Side {
        FixedXZ a, b;
        FixedCoord left, right, low, high;
        int outline, index, count;
    };
    std::vector<Side> sides;
    for (int o = 0; o < int(outlines.size()); ++o) {
        const std::vector<OutlinePoint>& points = outlines[o]->points;
        const int n = int(points.size());
        for (int i = 0; i < n; ++i) {
            const FixedXZ& a = points[i].at;
            const FixedXZ& b = points[(i + 1) % n].at;
            sides.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z),
                             std::max(a.z, b.z), o, i, n});
        }
    }
    std::sort(sides.begin(), sides.end(),
              [](const Side& s, const Side& t) { return s.left < t.left; });
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const Side& s = sides[i];
        for (std::size_t j = i + 1; j < sides.size() && sides[j].left <= s.right; ++j) {
            const Side& t = sides[j];
            if (t.low > s.high || t.high < s.low)
                continue;
            if (s.outline == t.outline &&
                ((s.index + 1) % s.count == t.index || (t.index + 1) % t.count == s.index))
                continue;
            if (psintersect(s.a, s.b, t.a, t.b))
                return true;
        }
    }
    return false;
}

bool build_caps(const Outline& root, const std::vector<uint16_t>& nextPoint, CapMesh* out)
{
    CapBuilder builder(nextPoint, out);
    for (const auto& outer : root.children)
        if (!builder.Cap(*outer))
            return false;
    return true;
}
