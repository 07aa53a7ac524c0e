// Transforms of picked points and picked knots.
#include "editors/common/transform_elements.h"

#include "core/model/object_cache.h"
#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

#include <algorithm>

namespace {

bool point_picked(const Object* object, int i)
{
    // Without a mark array no point counts as picked.
    return object->point_marks && (object->point_marks[i] & OBJ_PICKED);
}

// Segment flag of a segment whose length follows its knots.
constexpr uint8_t SEGMENT_SOLVED = 0x04;

} // namespace

int picked_points_centre(const Object* object, Vector* centre)
{
    // The first picked point seeds both corners; later ones widen them.
    Vector lo{}, hi{};
    int found = 0;
    for (int i = 0; i < object->point_count; i++) {
        if (!point_picked(object, i))
            continue;
        const Vector& p = object->points[i];
        if (!found) {
            lo = hi = p;
        } else {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        found = 1;
    }
    // With nothing picked, centre is left as given. Example: picked x values 1 and 5 give 1 + 0.5
    // · 4 = 3, the difference taken in double.
    if (found)
        vset(centre, lo.x + 0.5 * (static_cast<double>(hi.x) - lo.x),
             lo.y + 0.5 * (static_cast<double>(hi.y) - lo.y),
             lo.z + 0.5 * (static_cast<double>(hi.z) - lo.z));
    return found;
}

void transform_picked_points(const Transform* tf, Object* object, const ObjectEditorHooks* hooks)
{
    // Each picked point moves in place, then the cache is rebuilt once.
    for (int i = 0; i < object->point_count; i++)
        if (point_picked(object, i))
            transform_point(tf, &object->points[i], &object->points[i]);
    update_object_cache(object, hooks);
}

void preview_picked_points(const Transform* tf, Object* object)
{
    ObjectCache* cache = object->cache;
    if (!cache || !cache->points)
        return;
    // Only indices with a cache slot are written; the object's own points do not move.
    int count = std::min<int>(object->point_count, static_cast<int>(cache->point_slots));
    for (int i = 0; i < count; i++) {
        if (!point_picked(object, i))
            continue;
        Vector p;
        transform_point(tf, &p, &object->points[i]);
        set_point(&cache->points[i], &p);
    }
}

int transform_knot(const Transform* tf, Knot* knot, int stretchLengths)
{
    transform_point(tf, &knot->frame.origin, &knot->frame.origin);
    if (!knot_is_spline(knot)) {
        transform_axis(tf, &knot->frame.axes.X, &knot->frame.axes.X);
        transform_axis(tf, &knot->frame.axes.Y, &knot->frame.axes.Y);
        transform_axis(tf, &knot->frame.axes.Z, &knot->frame.axes.Z);
        return 0;
    }
    // Handles go through M, so a scaling stretches them; the values vnormalize returns then
    // multiply the stored lengths. Example: a unit X handle doubled gives 2, and a length of 3
    // becomes 6.
    transform_vector(tf, &knot->frame.axes.X, &knot->frame.axes.X);
    transform_vector(tf, &knot->frame.axes.Z, &knot->frame.axes.Z);
    double in = vnormalize(&knot->frame.axes.X);
    double out = vnormalize(&knot->frame.axes.Z);
    if (stretchLengths) {
        knot->lengths[KNOT_SIDE_X] = static_cast<float>(knot->lengths[KNOT_SIDE_X] * in);
        knot->lengths[KNOT_SIDE_Z] = static_cast<float>(knot->lengths[KNOT_SIDE_Z] * out);
    }
    // Y follows A only and is not stretched.
    transform_axis(tf, &knot->frame.axes.Y, &knot->frame.axes.Y);
    return 1;
}

void transform_picked_knots(const Transform* tf, Knot* knots, int count, const uint16_t* picked,
                            int pickedCount, const uint16_t* pickedSegments, int segmentCount,
                            const uint8_t* segmentFlags)
{
    // Stays true until the first knot whose number is in range, since skipped entries bypass the
    // reset below.
    bool first = true;
    for (int k = 0; k < pickedCount; k++) {
        if (picked[k] >= count)
            continue;
        Knot* knot = &knots[picked[k]];
        if (!transform_knot(tf, knot, 1)) {
            // Non-spline knots scale every length by the uniform factor; the first valid one also
            // multiplies lengths 0 and 1 by the X and Y factors.
            for (float& length : knot->lengths)
                length = static_cast<float>(length * tf->scale[3]);
            if (first && tf->scaling) {
                knot->lengths[0] = static_cast<float>(knot->lengths[0] * tf->scale[0]);
                knot->lengths[1] = static_cast<float>(knot->lengths[1] * tf->scale[1]);
            }
        }
        first = false;
    }
    for (int s = 0; s < segmentCount; s++) {
        int a = pickedSegments[s];
        // Segments starting outside the knots or at a spline knot are left alone; with flags
        // given, only solved segments are redone.
        if (a >= count || knot_is_spline(&knots[a]))
            continue;
        if (segmentFlags && !(segmentFlags[a] & SEGMENT_SOLVED))
            continue;
        int b = knot_next(&knots[a], count);
        // A negative next knot means the segment has no end to solve against.
        if (b >= 0)
            solve_knot_segment(&knots[a], &knots[b]);
    }
}
