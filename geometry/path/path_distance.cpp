#include "geometry/path/path_distance.h"

#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

#include <cmath>

float path_total_length(const Object* object)
{
    float total = 0.0f;
    int count = object_knot_count(object);
    for (int i = 0; i < count; i++)
        total += object->knots[i].lengths[KNOT_SEGMENT];
    return total;
}

void path_frame_at_distance(AxisFrame* frame, float* distance_out, const Object* object,
                            float distance)
{
    if (distance_out)
        *distance_out = distance;
    int count = object_knot_count(object);
    if (count == 0) {
        *frame = object ? object->frame : identity_frame();
        return;
    }
    const Knot* knots = object->knots;
    const bool closed = (object->type & TYPE_CLOSED_PATH) != 0;
    const float total = path_total_length(object);
    const int end = closed ? 0 : count - 1;          // knot reached at the full length
    const int last = closed ? count - 1 : count - 2; // start of the last segment
    auto first_knot = [&] {
        *frame = knots[0].frame;
        if (distance_out && !closed)
            *distance_out = 0.0f;
    };

    if (std::isnan(distance))
        return first_knot();
    if (closed) {
        // Wrapping needs a length to wrap by; a loop of no length (or a
        // broken one) has only its first knot to offer.
        if (!(total > 0.0f) || !std::isfinite(total) || !std::isfinite(distance))
            return first_knot();
        if (distance < 0.0f) {
            distance = std::fmod(distance, total);
            if (distance < 0.0f)
                distance += total;
        } else if (distance > total) {
            distance = std::fmod(distance, total);
            if (distance == 0.0f)
                distance = total;
        }
    }
    if (distance <= 0.0f)
        return first_knot();
    if (distance >= total) {
        *frame = knots[end].frame;
        if (distance_out && !closed)
            *distance_out = total;
        return;
    }

    // The segment that holds the distance and the length before it.
    int segment = -1;
    float before = 0.0f;
    if (last >= 0 && distance >= total - knots[last].lengths[KNOT_SEGMENT]) {
        segment = last;
        before = total - knots[last].lengths[KNOT_SEGMENT];
    } else {
        float sum = 0.0f;
        for (int i = 0; i <= last; i++) {
            float reached = sum + knots[i].lengths[KNOT_SEGMENT];
            if (reached >= distance) {
                segment = i;
                before = sum;
                break;
            }
            sum = reached;
        }
    }
    if (segment < 0) {
        // Only lengths that do not add up (negative ones) get here.
        *frame = knots[end].frame;
        return;
    }
    const int to = segment + 1 < count ? segment + 1 : 0;
    double t = (static_cast<double>(distance) - before) / knots[segment].lengths[KNOT_SEGMENT];
    if (!(t < 1.0)) {
        *frame = knots[to].frame;
        return;
    }
    Knot at = knots[segment];
    path_segment_frame(&at, &knots[segment], &knots[to], t);
    *frame = at.frame;
}
