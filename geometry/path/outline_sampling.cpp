// Closed knot chains into outlines: the walk over the chains and the
// sampling of each spline segment (add_pspnts).
#include "geometry/path/knot.h"
#include "geometry/path/segment.h"
#include "geometry/path/spline_outline.h"

#include "core/kernel/messages.h"

#include <cmath>

namespace {

constexpr int kSteps = 100;
// Points per quarter turn of a segment's turning, per unit of the curve
// resolution: 2 / pi.
constexpr double kTurnShare = 0.63661975;

constexpr const char* kOutOfRange =
    "Spline outline out of range: coordinates must lie between -2147483647 and 2147483647";

void unit(Vector* v)
{
    const double length = vlength(v);
    if (length > 0.0)
        vscale(v, 1.0 / length, v);
}

bool push_point(const Vector& at, float t, int knot, uint8_t flags, Outline* outline)
{
    OutlinePoint point{};
    if (!to_fixed(at.x, &point.at.x) || !to_fixed(at.z, &point.at.z)) {
        error_message(kOutOfRange);
        return false;
    }
    if (outline->points.size() >= size_t(MAX_ELEMENTS)) {
        error_message("Too many points/edges/faces in object");
        return false;
    }
    point.t = t;
    point.knot = uint16_t(knot);
    point.flags = flags;
    outline->points.push_back(point);
    return true;
}

bool finite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether every number that the outline and its rings read from a knot is a
// finite number: its place, both handles with their lengths and, on a
// path knot, its tangent and segment length. A damaged knot would otherwise
// give curves of no length that leave the outline out without a word.
bool knot_is_finite(const Knot& k)
{
    const AxisFrame& f = k.frame;
    if (!finite(f.origin) || !finite(f.axes.X) || !finite(f.axes.Z) ||
        !std::isfinite(k.lengths[KNOT_SIDE_X]) || !std::isfinite(k.lengths[KNOT_SIDE_Z]))
        return false;
    return knot_is_spline(&k) || (finite(f.axes.Y) && std::isfinite(k.lengths[KNOT_SEGMENT]));
}

} // namespace

int add_pspnts(const Object* object, const Knot* knots, int knot, int next, Outline* outline)
{
    const Knot& a = knots[knot];
    const Knot& b = knots[next];
    if (!knot_is_finite(a) || !knot_is_finite(b)) {
        error_message(kOutOfRange);
        return 0;
    }
    if (vdist(&a.frame.origin, &b.frame.origin) == 0.0 && a.lengths[KNOT_SIDE_Z] == 0.0f &&
        b.lengths[KNOT_SIDE_X] == 0.0f)
        return 1;
    const SegmentCubic cubic = knot_segment_cubic(&a, &b);

    // The walk: the chord and the turning of each step.
    double chord[kSteps], turning[kSteps];
    bool agrees[kSteps];
    double length = 0.0, turn = 0.0;
    Vector last, lastTangent;
    segment_point(&last, &cubic, 0.0);
    segment_tangent(&lastTangent, &cubic, 0.0);
    unit(&lastTangent);
    for (int i = 0; i < kSteps; ++i) {
        const float t = float(i + 1) * 0.01f;
        Vector at, tangent, cross;
        segment_point(&at, &cubic, t);
        segment_tangent(&tangent, &cubic, t);
        unit(&tangent);
        chord[i] = vdist(&at, &last);
        length += chord[i];
        vcross(&cross, &lastTangent, &tangent);
        agrees[i] = vdot(&lastTangent, &tangent) >= 0.0;
        turning[i] = agrees[i] ? vlength(&cross) : 0.0;
        turn += turning[i];
        last = at;
        lastTangent = tangent;
    }
    if (!(length > 0.0))
        return 1;

    const double curve = object->outline_points[1] * turn * kTurnShare;
    // Damaged knots (no numbers, or handles out of all proportion) can ask
    // for more points than an object holds.
    if (!(curve >= 0.0 && curve <= MAX_ELEMENTS)) {
        error_message("Too many points/edges/faces in object");
        return 0;
    }
    long count = long(curve) + object->two_words[0] + a.extra;
    if (count < long(object->two_words[1]) + 1)
        count = long(object->two_words[1]) + 1;
    if (count > MAX_ELEMENTS) {
        error_message("Too many points/edges/faces in object");
        return 0;
    }
    const uint8_t firstFlags =
        (a.flags & KNOT_DISCONTINUOUS) ? OUTLINE_PRIMARY | OUTLINE_CORNER : OUTLINE_PRIMARY;
    if (!push_point(a.frame.origin, 0.0f, knot, firstFlags, outline))
        return 0;

    // The other points: each step weighs its share of the length and, on a
    // curve, its share of the turning; a point goes where the running sum
    // passes a whole number.
    const double byLength = double(count) - curve;
    double sum = 0.0;
    long placed = 1;
    for (int i = 0; i < kSteps && placed < count; ++i) {
        double weight = chord[i] / length * byLength;
        if (curve != 0.0 && agrees[i] && turn > 0.0)
            weight += turning[i] / turn * curve;
        while (placed < count && weight > 0.0 && sum + weight >= double(placed)) {
            const double share = (double(placed) - sum) / weight;
            const float t = float((i + share) * 0.01);
            Vector at;
            segment_point(&at, &cubic, t);
            if (!push_point(at, t, knot, OUTLINE_PRIMARY, outline))
                return 0;
            ++placed;
        }
        sum += weight;
    }
    if (placed < count) {
        error_message("error in 'add_pspnts()'");
        return 0;
    }
    return 1;
}

bool outlines_from_knots(const Object* object, Knot* knots, int count, OutlineList* out)
{
    std::vector<bool> visited(size_t(count), false);
    std::vector<int> chain;
    for (int first = 0; first < count; ++first) {
        if (visited[first])
            continue;
        chain.clear();
        bool closed = false;
        for (int k = first;;) {
            if (visited[k]) {
                closed = k == first && !chain.empty();
                break;
            }
            visited[k] = true;
            chain.push_back(k);
            k = knot_next(&knots[k], count);
            if (k < 0)
                break;
        }
        if (!closed)
            continue;
        auto outline = std::make_unique<Outline>();
        outline->firstKnot = uint16_t(first);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            knots[chain[i]].flags &= uint16_t(~KNOT_REVERSED);
            const int next = chain[(i + 1) % chain.size()];
            if (!add_pspnts(object, knots, chain[i], next, outline.get()))
                return false;
        }
        out->push_back(std::move(outline));
    }
    return true;
}
