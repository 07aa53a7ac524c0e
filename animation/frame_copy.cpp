/*
 * Saves an object's pose and geometry before a cycle step and, after the step, carries its points,
 * Forms vectors and map axes from the saved frame into the new one. save_frame_copy or
 * save_frame_copy_tree has to run first: step_cycle_object reads the key cells, poses each object
 * and calls repose, which maps the geometry through frame_map(saved, now). An object without a
 * saved frame is posed, but its geometry stays where it was.
 */
#include "animation/frame_copy.h"

#include "animation/frame_map.h"
#include "core/kernel/blend.h"
#include "core/kernel/memory.h"
#include "core/kernel/rotation.h"
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The spare words of a map entry hold copies of its X and Y axes.
void save_map_axes(MapEntry* entry)
{
    // The two axes are stored as raw bytes in the entry's trailing words, so they must fit there.
    static_assert(sizeof(entry->trailing) >= 2 * sizeof(Vector), "room for two axes");
    std::memcpy(entry->trailing, &entry->axes.frame.axes.X, sizeof(Vector));
    std::memcpy(reinterpret_cast<unsigned char*>(entry->trailing) + sizeof(Vector),
                &entry->axes.frame.axes.Y, sizeof(Vector));
}

void saved_map_axes(const MapEntry* entry, Vector* x, Vector* y)
{
    std::memcpy(x, entry->trailing, sizeof(Vector));
    std::memcpy(y, reinterpret_cast<const unsigned char*>(entry->trailing) + sizeof(Vector),
                sizeof(Vector));
}

// The Forms vectors (orientation and offset) as one frame.
AxisFrame forms_vectors(const FormsData* forms)
{
    return AxisFrame{forms->offset, forms->orientation};
}

// The pose of one object at key position k: the first cell at or past k,
// or between it and the cell before. Past the last cell the last one holds;
// before the first, the first.
bool key_pose(const Object* object, double k, FrameSize* pose)
{
    const KeyCell* before = nullptr;
    for (Node* n = object->key_cells.head; n->next; n = n->next) {
        const KeyCell* cell = reinterpret_cast<const KeyCell*>(n);
        if (double(cell->id) >= k) {
            // An exact hit, or a k before the first cell, takes that cell as it is.
            if (double(cell->id) == k || !before) {
                *pose = FrameSize{cell->frame, cell->size};
                return true;
            }
            const double span = double(cell->id) - double(before->id);
            // Example: cells 2 and 6 with k = 3 give t = 0.25; a span that is not positive takes
            // the later cell.
            const double t = span > 0.0 ? (k - double(before->id)) / span : 1.0;
            frame_lerp(&pose->frame, &before->frame, &cell->frame, t);
            vector_lerp(&pose->size, &before->size, &cell->size, t);
            return true;
        }
        before = cell;
    }
    // With no key cells the caller skips the object.
    if (!before)
        return false;
    *pose = FrameSize{before->frame, before->size};
    return true;
}

// The object's geometry carried from its frame copy into its new frame.
void repose(Object* object)
{
    const FrameSize* saved = object->frame_size_copy;
    if (!saved)
        return;
    const FrameSize now{object->frame, object->size};
    const FrameMap map = frame_map(*saved, now);
    // The points are mapped from the saved copy, not from their current values, so repeated steps
    // do not compound.
    if (object->frame_points)
        for (int i = 0; object->points && i < object->point_count; ++i)
            map_point(map, &object->points[i], &object->frame_points[i]);
    if (object->forms && object->frame_path[0]) {
        const AxisFrame copy = object->frame_path[0]->frame;
        map_point(map, &object->forms->offset, &copy.origin);
        map_direction(map, &object->forms->orientation.X, &copy.axes.X);
        map_direction(map, &object->forms->orientation.Y, &copy.axes.Y);
        map_direction(map, &object->forms->orientation.Z, &copy.axes.Z);
    }
    for (Node* n = object->maps.head; n->next; n = n->next) {
        MapEntry* entry = reinterpret_cast<MapEntry*>(n);
        Vector x, y;
        saved_map_axes(entry, &x, &y);
        Axes& axes = entry->axes.frame.axes;
        // The X and Y axes are rebuilt from their saved copies, then Z is recomputed and the set
        // orthonormalized, so the axes stay perpendicular after a non-uniform map.
        map_direction(map, &axes.X, &x);
        map_direction(map, &axes.Y, &y);
        vcross(&axes.Z, &axes.X, &axes.Y);
        orthonormalize_yzx(&axes);
        // The map's origin has not moved since the copy: it goes along as a
        // point of the object.
        map_point(map, &entry->axes.frame.origin, &entry->axes.frame.origin);
        map_size(map, &entry->axes.size);
    }
    update_bbox(object);
}

} // namespace

int save_frame_copy(Object* object)
{
    // The copy is allocated once and reused by later calls.
    if (!object->frame_size_copy) {
        object->frame_size_copy = static_cast<FrameSize*>(mem_alloc(sizeof(FrameSize), 0));
        if (!object->frame_size_copy)
            return 0;
    }
    *object->frame_size_copy = FrameSize{object->frame, object->size};
    for (Node* n = object->maps.head; n->next; n = n->next)
        save_map_axes(reinterpret_cast<MapEntry*>(n));
    if (object->forms) {
        if (!object->frame_path[0]) {
            // The knot is cleared on allocation, so its fields other than the frame start at zero.
            object->frame_path[0] = static_cast<Knot*>(mem_alloc(sizeof(Knot), MEMF_CLEAR));
            if (!object->frame_path[0])
                return 0;
        }
        object->frame_path[0]->frame = forms_vectors(object->forms);
    }
    if (object->points && object->point_count > 0) {
        if (!object->frame_points) {
            object->frame_points = static_cast<Vector*>(
                mem_alloc(sizeof(Vector) * std::size_t(object->point_count), 0));
            if (!object->frame_points)
                return 0;
        }
        std::memcpy(object->frame_points, object->points,
                    sizeof(Vector) * std::size_t(object->point_count));
    }
    return 1;
}

int save_frame_copy_tree(Object* object)
{
    for (Object* o = object; o; o = next_in_subtree(o, object))
        if (!save_frame_copy(o))
            return 0;
    return 1;
}

void free_frame_transform_tree(Object* object)
{
    for (Object* o = object; o; o = next_in_subtree(o, object))
        free_frame_transform(o);
}

double cycle_phase(double phase)
{
    if (!std::isfinite(phase))
        return 0.0;
    // Example: 2.25 gives 0.25 and 2.0 gives 0, while exactly 1 stays 1.
    if (phase > 1.0)
        return phase - std::floor(phase);
    if (phase < 0.0) {
        // Example: -0.25 gives 0.75, and -2 gives 0.
        const double fraction = -phase - std::floor(-phase);
        return fraction == 0.0 ? 0.0 : 1.0 - fraction;
    }
    return phase;
}

double key_position(double length, double phase)
{
    const double k = length * cycle_phase(phase);
    const double whole = std::round(k);
    // Snapping absorbs rounding: a length of 12 at phase 0.25001 gives 3.00012, which becomes 3.
    return std::fabs(k - whole) < 0.001 ? whole : k;
}

double cycle_length(const Object* object)
{
    // The longest id across the whole hierarchy sets the cycle length, and an object with no cells
    // adds nothing.
    uint32_t longest = 0;
    for (const Object* o = object; o; o = next_in_subtree(o, object))
        for (Node* n = o->key_cells.head; n->next; n = n->next)
            longest = std::max(longest, reinterpret_cast<const KeyCell*>(n)->id);
    return double(longest);
}

void step_cycle_object(Object* object, double phase)
{
    if (!object)
        return;
    const double k = key_position(cycle_length(object), phase);
    for (Object* o = object; o; o = next_in_subtree(o, object)) {
        FrameSize pose;
        if (!key_pose(o, k, &pose))
            continue;
        o->frame = pose.frame;
        o->size = pose.size;
        repose(o);
    }
}
