/*
 * Builds a map between two placements and applies it to points, directions, sizes, knots and whole
 * objects. frame_map puts each axis of both frames into rows and forms two matrices: turn, which
 * takes a vector's components along the old axes and rebuilds them on the new axes, and points,
 * which also stretches each component by the size ratio. map_point shifts by the two origins
 * around points. carry_object uses the map on an object's contents, sets its frame and size to the
 * target, and carries each descendant's contents and frame along. apply_target_frame builds the
 * map from the object's present placement to its target block.
 */
#include "animation/frame_map.h"

#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "geometry/path/knot.h"

#include <cstring>

namespace {

void axis_of(double out[3], const Vector& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

void apply(const double m[3][3], double x, double y, double z, double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z;
}

void apply(const double m[3][3], const Vector* in, double out[3])
{
    apply(m, in->x, in->y, in->z, out);
}

// A bytewise comparison: two placements count as the same only when every byte of frame and size
// matches, so any difference, however small, moves the object.
bool same_placement(const FrameSize& a, const FrameSize& b)
{
    return std::memcmp(&a, &b, sizeof(FrameSize)) == 0;
}

void map_map_entry(const FrameMap& map, MapEntry* entry)
{
    FrameSize& axes = entry->axes;
    map_point(map, &axes.frame.origin, &axes.frame.origin);
    map_direction(map, &axes.frame.axes.X, &axes.frame.axes.X);
    map_direction(map, &axes.frame.axes.Y, &axes.frame.axes.Y);
    map_direction(map, &axes.frame.axes.Z, &axes.frame.axes.Z);
    map_size(map, &axes.size);
}

// Points, knots and maps of one object; its frame is the caller's.
void map_contents(const FrameMap& map, Object* object)
{
    for (int i = 0; object->points && i < object->point_count; ++i)
        map_point(map, &object->points[i], &object->points[i]);
    for (int i = 0; object->knots && i < object->knot_count; ++i)
        map_knot(map, &object->knots[i]);
    // The list ends at a node with no next, which holds no entry; every earlier node is read as a
    // MapEntry.
    for (Node* n = object->maps.head; n->next; n = n->next)
        map_map_entry(map, reinterpret_cast<MapEntry*>(n));
}

} // namespace

FrameMap frame_map(const FrameSize& from, const FrameSize& to)
{
    FrameMap map{};
    map.from = from.frame.origin;
    map.to = to.frame.origin;
    map.moves = !same_placement(from, to);
    const float fromSize[3] = {from.size.x, from.size.y, from.size.z};
    const float toSize[3] = {to.size.x, to.size.y, to.size.z};
    double oldAxes[3][3], newAxes[3][3];
    const Vector* oldV[3] = {&from.frame.axes.X, &from.frame.axes.Y, &from.frame.axes.Z};
    const Vector* newV[3] = {&to.frame.axes.X, &to.frame.axes.Y, &to.frame.axes.Z};
    for (int i = 0; i < 3; ++i) {
        axis_of(oldAxes[i], *oldV[i]);
        axis_of(newAxes[i], *newV[i]);
        // Example: a from size of 100 and a to size of 250 give a ratio of 2.5. A from size of 0
        // gives 1, so that axis keeps its scale.
        map.ratio[i] = fromSize[i] == 0.0f ? 1.0 : double(toSize[i]) / fromSize[i];
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double turn = 0.0, points = 0.0;
            for (int i = 0; i < 3; ++i) {
                // This sums, over the axes i, new axis i times old axis i, so a component along
                // old axis i lands on new axis i. Example: with the old axes the identity, new X
                // (0,1,0) and new Y (-1,0,0), (1,0,0) becomes (0,1,0). With ratio 2 on X, points
                // gives (0,2,0).
                turn += newAxes[i][r] * oldAxes[i][c];
                points += map.ratio[i] * newAxes[i][r] * oldAxes[i][c];
            }
            map.turn[r][c] = turn;
            map.points[r][c] = points;
        }
    return map;
}

void map_point(const FrameMap& map, Vector* out, const Vector* in)
{
    double p[3];
    apply(map.points, double(in->x) - map.from.x, double(in->y) - map.from.y,
          double(in->z) - map.from.z, p);
    vset(out, p[0] + map.to.x, p[1] + map.to.y, p[2] + map.to.z);
}

void map_direction(const FrameMap& map, Vector* out, const Vector* in)
{
    double d[3];
    apply(map.turn, in, d);
    vset(out, d[0], d[1], d[2]);
}

void map_size(const FrameMap& map, Vector* size)
{
    vset(size, size->x * map.ratio[0], size->y * map.ratio[1], size->z * map.ratio[2]);
}

void map_knot(const FrameMap& map, Knot* knot)
{
    map_point(map, &knot->frame.origin, &knot->frame.origin);
    map_direction(map, &knot->frame.axes.Y, &knot->frame.axes.Y);
    if (!knot_is_spline(knot)) {
        map_direction(map, &knot->frame.axes.X, &knot->frame.axes.X);
        map_direction(map, &knot->frame.axes.Z, &knot->frame.axes.Z);
        return;
    }
    // Handles of an outline knot: direction and length stretch together.
    Vector* handles[2] = {&knot->frame.axes.X, &knot->frame.axes.Z};
    float* lengths[2] = {&knot->lengths[0], &knot->lengths[2]};
    for (int h = 0; h < 2; ++h) {
        double d[3];
        // The handle goes through points, not turn, so its vector takes up the stretch.
        // Normalizing keeps the axis a unit direction, and the factor vnormalize returns scales
        // the stored handle length.
        apply(map.points, handles[h], d);
        vset(handles[h], d[0], d[1], d[2]);
        const double stretch = vnormalize(handles[h]);
        *lengths[h] = float(*lengths[h] * stretch);
    }
}

void carry_object(Object* object, const FrameMap& map, const FrameSize& to)
{
    // Unchanged placements leave the object alone, its bounding box included.
    if (!map.moves)
        return;
    map_contents(map, object);
    object->frame = to.frame;
    object->size = to.size;
    update_bbox(object);
    for (Object* d = next_in_subtree(object, object); d; d = next_in_subtree(d, object)) {
        map_contents(map, d);
        map_point(map, &d->frame.origin, &d->frame.origin);
        map_direction(map, &d->frame.axes.X, &d->frame.axes.X);
        map_direction(map, &d->frame.axes.Y, &d->frame.axes.Y);
        map_direction(map, &d->frame.axes.Z, &d->frame.axes.Z);
        // Descendant axes are made orthonormal again after turning.
        orthonormalize_zxy(&d->frame.axes);
        // Each descendant's size is scaled by the top object's ratios, component by component,
        // whatever the descendant's own axes.
        map_size(map, &d->size);
        update_bbox(d);
    }
}

int apply_target_frame(Object* object)
{
    const FrameSize* target = object->frame_size_copy;
    if (!target)
        return 0;
    // The map runs from the object's present frame and size to the target block.
    const FrameSize present{object->frame, object->size};
    const FrameSize goal = *target;
    carry_object(object, frame_map(present, goal), goal);
    return 1;
}
