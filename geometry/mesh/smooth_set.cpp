/*
 * Smooths several objects as one action and locks the points that lie outside the picked elements.
 * smooth_object_set saves every object's points first; if any object's smoothing fails, it puts
 * all of them back, so the set changes completely or not at all. lock_unpicked_element_points sets
 * the MARK_LOCKED point marks that smoothing respects, and clear_point_locks removes them.
 */
#include "geometry/mesh/smooth_set.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "geometry/mesh/smooth.h"

#include <cstring>

namespace {

constexpr int MODE_FACES = 2;
constexpr int MODE_EDGES = 3;

void lock_edge_points(Object* object, int e)
{
    const Edge& edge = object->edges[e];
    for (uint16_t p : edge.p)
        if (p < object->point_count)
            object->point_marks[p] |= MARK_LOCKED;
}

// Copies of the points of every object, or an empty list when one copy
// could not be made (the ones made are freed).
std::vector<Vector*> copy_points(const std::vector<Object*>& objects)
{
    // Objects without points keep a null entry, which the restore loop skips.
    std::vector<Vector*> copies(objects.size(), nullptr);
    for (std::size_t i = 0; i < objects.size(); i++) {
        const Object* o = objects[i];
        if (o->point_count == 0)
            continue;
        const std::size_t size = sizeof(Vector) * std::size_t(o->point_count);
        copies[i] = static_cast<Vector*>(mem_alloc(size, 0));
        if (!copies[i]) {
            for (Vector* c : copies)
                mem_free(c, 0);
            return {};
        }
        std::memcpy(copies[i], o->points, size);
    }
    return copies;
}

} // namespace

int smooth_object_set(const std::vector<Object*>& objects, int iterations, bool lockPerimeter)
{
    if (objects.empty() || iterations == 0)
        return 1;
    std::vector<Vector*> before = copy_points(objects);
    // An empty result means one of the copies failed; at this point nothing has been smoothed yet.
    if (before.empty())
        return 0;
    int ok = 1;
    for (Object* o : objects) {
        if (!smooth_object(o, iterations, lockPerimeter)) {
            ok = 0;
            break;
        }
    }
    for (std::size_t i = 0; i < objects.size(); i++) {
        // On failure, every object whose points were copied gets them back, including the objects
        // smoothed before the one that failed.
        if (!ok && before[i])
            std::memcpy(objects[i]->points, before[i],
                        sizeof(Vector) * std::size_t(objects[i]->point_count));
        mem_free(before[i], 0);
    }
    return ok;
}

void lock_unpicked_element_points(Object* object, int pickMode)
{
    if (!object->point_marks)
        return;
    // Faces mode locks the points of every edge of each unpicked face, edges mode locks the points
    // of each unpicked edge, and any other mode locks each unpicked point. A point shared with a
    // picked element is still locked through the unpicked one.
    if (pickMode == MODE_FACES) {
        for (int f = 0; f < object->face_count; f++) {
            if (object->face_marks && (object->face_marks[f] & MARK_PICKED))
                continue;
            for (uint16_t e : object->faces[f].e)
                if (e < object->edge_count)
                    lock_edge_points(object, e);
        }
    } else if (pickMode == MODE_EDGES) {
        for (int e = 0; e < object->edge_count; e++)
            if (!object->edge_marks || !(object->edge_marks[e] & MARK_PICKED))
                lock_edge_points(object, e);
    } else {
        for (int p = 0; p < object->point_count; p++)
            if (!(object->point_marks[p] & MARK_PICKED))
                object->point_marks[p] |= MARK_LOCKED;
    }
}

void clear_point_locks(Object* object)
{
    for (int p = 0; p < object->point_count && object->point_marks; p++)
        object->point_marks[p] &= uint8_t(~MARK_LOCKED);
}
