// Outlines cleaned, oriented and nested: the merge of repeated points, the
// signed area, psinside_test, the containment tree and the turning of
// outlines into the orientation their depth asks for.
#include "geometry/path/knot.h"
#include "geometry/path/spline_outline.h"

#include "core/kernel/messages.h"

#include <algorithm>
#include <cmath>

namespace {

// Divides the summed winding angle in psinside_test into whole turns.
constexpr double kTwoPi = 6.283185307179586;

// Drops each point that repeats the one before it, passing its corner flag on to the point kept,
// so a corner at a repeated knot survives. Example: A, A, B, A first becomes A, B, A, then the
// closing pass leaves A, B, with A holding any corner mark of the three.
void merge_repeated_points(Outline* outline)
{
    std::vector<OutlinePoint>& points = outline->points;
    std::vector<OutlinePoint> kept;
    kept.reserve(points.size());
    for (const OutlinePoint& p : points) {
        if (!kept.empty() && kept.back().at == p.at) {
            kept.back().flags |= p.flags & OUTLINE_CORNER;
            continue;
        }
        kept.push_back(p);
    }
    // The ring is closed, so trailing points equal to the first merge into it; the size test keeps
    // at least one point.
    while (kept.size() > 1 && kept.back().at == kept.front().at) {
        kept.front().flags |= kept.back().flags & OUTLINE_CORNER;
        kept.pop_back();
    }
    points.swap(kept);
}

// Fills the box and the shoelace sum over the closed ring: twice the signed area, exact in 128
// bits. The points must not be empty. Example: the square (0,0), (1,0), (1,1), (0,1) sums 0 + 1 +
// 1 + 0 = 2, so orientation is 1 (counter-clockwise) and area is 2.
void measure(Outline* outline)
{
    const std::vector<OutlinePoint>& points = outline->points;
    outline->boxMin = outline->boxMax = points.front().at;
    WideInt twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const FixedXZ& a = points[i].at;
        const FixedXZ& b = points[(i + 1) % points.size()].at;
        outline->boxMin.x = std::min(outline->boxMin.x, a.x);
        outline->boxMin.z = std::min(outline->boxMin.z, a.z);
        outline->boxMax.x = std::max(outline->boxMax.x, a.x);
        outline->boxMax.z = std::max(outline->boxMax.z, a.z);
        twice += WideInt(a.x) * b.z - WideInt(b.x) * a.z;
    }
    // A sum of zero counts as orientation 1.
    outline->orientation = twice >= 0 ? 1 : 0;
    outline->area = twice >= 0 ? twice : -twice;
}

// Whether all points of the outline lie on one line: it encloses nothing.
// An outline that crosses itself may sum to no area and still enclose some.
bool on_one_line(const Outline& outline)
{
    // Looks for the first point that differs from the first one; if all points are equal, the
    // outline is a single point and counts as on one line.
    const std::vector<OutlinePoint>& points = outline.points;
    const FixedXZ& first = points.front().at;
    std::size_t other = 1;
    while (other < points.size() && points[other].at == first)
        ++other;
    if (other == points.size())
        return true;
    for (const OutlinePoint& p : points)
        if (turn(first, points[other].at, p.at) != 0)
            return false;
    return true;
}

bool boxes_overlap(const Outline& a, const Outline& b)
{
    // Boxes that only touch still count as overlapping.
    return a.boxMin.x <= b.boxMax.x && b.boxMin.x <= a.boxMax.x && a.boxMin.z <= b.boxMax.z &&
           b.boxMin.z <= a.boxMax.z;
}

bool box_inside(const Outline& inner, const Outline& outer)
{
    return inner.boxMin.x >= outer.boxMin.x && inner.boxMax.x <= outer.boxMax.x &&
           inner.boxMin.z >= outer.boxMin.z && inner.boxMax.z <= outer.boxMax.z;
}

// Whether `inner` lies inside `outer`: the smaller by area within the
// larger's box, and its first point that is not on the larger inside it.
bool contains(const Outline& outer, const Outline& inner, bool* failed)
{
    // Cheap tests first: a larger area or a box not inside the outer box rules containment out
    // before any winding sum.
    if (inner.area > outer.area || !boxes_overlap(outer, inner) || !box_inside(inner, outer))
        return false;
    // psinside_test gives 0 for a point on the outer outline, so the next point decides; if every
    // point lies on it, the result is false.
    for (const OutlinePoint& p : inner.points) {
        const int where = psinside_test(outer, p.at, failed);
        if (*failed)
            return false;
        if (where != 0)
            return where > 0;
    }
    return false;
}

// Descends into the first child that contains the outline, so it lands under the deepest
// containing outline found that way; only at that level does it adopt the siblings it contains.
bool insert(Outline* parent, std::unique_ptr<Outline> outline, bool* failed)
{
    for (auto& child : parent->children) {
        if (contains(*child, *outline, failed))
            return insert(child.get(), std::move(outline), failed);
        if (*failed)
            return false;
    }
    // The siblings it contains move under it, in their order.
    std::vector<std::unique_ptr<Outline>> stay;
    for (auto& child : parent->children) {
        const bool inside = contains(*outline, *child, failed);
        if (*failed)
            return false;
        if (inside) {
            child->parent = outline.get();
            outline->children.push_back(std::move(child));
        } else {
            stay.push_back(std::move(child));
        }
    }
    // Each child was moved either into the new outline or into stay, so after the swap the parent
    // holds only the outlines not inside it, in their order, and the new outline goes last.
    parent->children.swap(stay);
    outline->parent = parent;
    parent->children.push_back(std::move(outline));
    return true;
}

// Turns an outline round: its points in the other order, its orientation,
// and the reversed mark of its chain's knots, which must agree along it.
bool reverse(Outline* outline, Knot* knots, int count)
{
    // Every knot met from firstKnot must carry the same reversed mark as the first one; the walk
    // ends after count steps, at an open end, or back at firstKnot.
    std::reverse(outline->points.begin(), outline->points.end());
    outline->orientation ^= 1;
    const uint16_t mark = knots[outline->firstKnot].flags & KNOT_REVERSED;
    int k = outline->firstKnot;
    for (int steps = 0; steps < count; ++steps) {
        if ((knots[k].flags & KNOT_REVERSED) != mark) {
            error_message("reverse path error");
            return false;
        }
        knots[k].flags ^= KNOT_REVERSED;
        k = knot_next(&knots[k], count);
        if (k < 0 || k == outline->firstKnot)
            break;
    }
    return true;
}

// A child's depth is set before its own children are visited, so each level reads its parent's
// depth. Depth 1 (the outer outlines under root) wants orientation 0, depth 2 wants 1, and so on
// alternating down the tree.
bool orient(Outline* outline, Knot* knots, int count)
{
    for (auto& child : outline->children) {
        child->depth = outline->depth + 1;
        const int wanted = (child->depth & 1) ? 0 : 1;
        if (child->orientation != wanted && !reverse(child.get(), knots, count))
            return false;
        if (!orient(child.get(), knots, count))
            return false;
    }
    return true;
}

} // namespace

// An outline with fewer than two points after merging, or with all points on one line, is dropped
// and freed with the old list. The rest are measured so that nesting can use their box and area.
void prepare_outlines(OutlineList* outlines)
{
    OutlineList kept;
    for (auto& outline : *outlines) {
        merge_repeated_points(outline.get());
        if (outline->points.size() < 2 || on_one_line(*outline))
            continue;
        measure(outline.get());
        kept.push_back(std::move(outline));
    }
    outlines->swap(kept);
}

// Adds up the signed angle that each outline edge sweeps at the point, using unit directions, and
// counts whole turns. Returns 1 for inside, -1 for outside, and 0 for a point on a vertex or an
// edge, or for an empty outline (-1). Example: a point inside a counter-clockwise square sums 2π,
// one turn, so it is inside.
int psinside_test(const Outline& outline, const FixedXZ& point, bool* failed)
{
    const std::vector<OutlinePoint>& points = outline.points;
    if (points.empty())
        return -1;
    auto direction = [&](const OutlinePoint& p, double* dx, double* dz) {
        *dx = (double(p.at.x) - point.x) / 65536.0;
        *dz = (double(p.at.z) - point.z) / 65536.0;
        const double length = std::hypot(*dx, *dz);
        if (length == 0.0)
            return false;
        *dx /= length;
        *dz /= length;
        return true;
    };
    double px, pz;
    // Starting from the last point makes the first step measure the closing edge from the last
    // point to the first.
    if (!direction(points.back(), &px, &pz))
        return 0;
    double sum = 0.0;
    for (const OutlinePoint& p : points) {
        double dx, dz;
        if (!direction(p, &dx, &dz))
            return 0;
        const double cross = px * dz - pz * dx;
        const double dot = px * dx + pz * dz;
        // Opposite directions with almost no sideways part mean the point lies on the edge between
        // them.
        if (std::fabs(cross) <= 0.0001 && dot < 0.0)
            return 0;
        sum += std::atan2(cross, dot);
        px = dx;
        pz = dz;
    }
    const double turns = sum / kTwoPi;
    const double whole = std::nearbyint(turns);
    // A sum more than 0.01 turn from a whole number sets failed and returns 0.
    if (std::fabs(turns - whole) > 0.01) {
        error_message("angle error in psinside_test()");
        *failed = true;
        return 0;
    }
    // Odd-even rule: -1 turn (a clockwise outline) is odd too, and two turns count as outside.
    return (long long)whole % 2 != 0 ? 1 : -1;
}

// Outlines are inserted in list order; a later one can still adopt earlier ones through insert's
// sibling pass. Then orient turns each outline, and its knots' reversed marks, to the orientation
// its depth wants.
bool nest_outlines(OutlineList outlines, Outline* root, Knot* knots, int count)
{
    bool failed = false;
    for (auto& outline : outlines)
        if (!insert(root, std::move(outline), &failed))
            return false;
    root->depth = 0;
    return orient(root, knots, count);
}
