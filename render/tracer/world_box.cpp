/*
 * Works out the box a frame is traced in and the box its octree is built over. trace_world_box
 * merges the objects' bounds with any given box, then takes each axis from the given centre and
 * size or from the merged bounds. octree_root_box calls it again with no given box to get the
 * objects' own box, and narrows the world box to that on each axis where it really holds the
 * objects.
 */
#include "render/tracer/world_box.h"

#include <algorithm>

void trace_world_box(const Bounds& objects, const float givenCentre[3], const float givenSize[3],
                     float centre[3], float size[3])
{
    Bounds box = objects;
    // The given box's corners join the objects' bounds only when some axis has a size, so an
    // all-zero size makes every axis automatic.
    if (givenSize[0] != 0.0f || givenSize[1] != 0.0f || givenSize[2] != 0.0f) {
        const float* c = givenCentre;
        const float* s = givenSize;
        bounds_add(&box, Vector{c[0] - s[0] / 2, c[1] - s[1] / 2, c[2] - s[2] / 2});
        bounds_add(&box, Vector{c[0] + s[0] / 2, c[1] + s[1] / 2, c[2] + s[2] / 2});
    }
    // With no objects and no given box, a unit cube at the origin is used so that the automatic
    // sizes below are not 0.
    if (box.empty) {
        for (size_t axis = 0; axis < 3; ++axis) {
            box.min[axis] = -0.5f;
            box.max[axis] = 0.5f;
        }
    }
    bool automatic[3];
    bool anyAutomatic = false;
    for (size_t axis = 0; axis < 3; ++axis) {
        automatic[axis] = givenSize[axis] == 0.0f;
        if (automatic[axis]) {
            centre[axis] = (box.min[axis] + box.max[axis]) / 2.0f;
            size[axis] = (box.max[axis] - box.min[axis]) * 1.00390625f;
            anyAutomatic = true;
        } else {
            centre[axis] = givenCentre[axis];
            size[axis] = givenSize[axis];
        }
    }
    if (anyAutomatic) {
        // Example: automatic sizes 100, 2 and 0 give m = 100/256, about 0.39, so the 2 stays and
        // the 0 becomes 0.39; when every size is 0, m is 1.
        float m = std::max({size[0], size[1], size[2]}) * 0.00390625f;
        if (m == 0.0f)
            m = 1.0f;
        for (size_t axis = 0; axis < 3; ++axis)
            if (automatic[axis] && size[axis] < m)
                size[axis] = m;
    }
    for (size_t axis = 0; axis < 3; ++axis)
        if (size[axis] == 0.0f)
            size[axis] = 1.0f;
}

void octree_root_box(const float worldCentre[3], const float worldSize[3], const Bounds& objects,
                     float box[6])
{
    float world[6];
    for (size_t axis = 0; axis < 3; ++axis) {
        world[2 * axis] = worldCentre[axis] - worldSize[axis] / 2.0f;
        world[2 * axis + 1] = worldCentre[axis] + worldSize[axis] / 2.0f;
    }
    std::copy(world, world + 6, box);
    if (objects.empty)
        return;
    const float none[3] = {0.0f, 0.0f, 0.0f};
    float ownCentre[3], ownSize[3];
    // All-zero sizes make every axis automatic, so ownCentre and ownSize describe the objects
    // alone, grown by 1/256.
    trace_world_box(objects, none, none, ownCentre, ownSize);
    for (size_t axis = 0; axis < 3; ++axis) {
        const float lo = ownCentre[axis] - ownSize[axis] / 2.0f;
        const float hi = ownCentre[axis] + ownSize[axis] / 2.0f;
        // Far from the origin the objects' box may round inside their
        // points: the world box stays on that axis.
        if (!(lo <= objects.min[axis] && hi >= objects.max[axis]))
            continue;
        // Example: a world x range of -1024 to 1024 with objects from 3 to 5 gives a root of about
        // 3 to 5, and objects from 1000 to 1100 give about 1000 to 1024.
        box[2 * axis] = std::max(world[2 * axis], lo);
        box[2 * axis + 1] = std::min(world[2 * axis + 1], hi);
        if (!(box[2 * axis] < box[2 * axis + 1])) {
            // No object lies within the world box: nothing to sort.
            std::copy(world, world + 6, box);
            return;
        }
    }
}
