// Object commands of the Detail editor that need no window: the standard
// objects of Object/New, the placement of a worker's new object at the
// views' centre, and the freeze word and its release.
#pragma once

#include "core/kernel/list.h"
#include "core/kernel/vector.h"
#include "core/model/object.h"

#include <cstdint>

// Kinds of Object/New.
enum StandardObject {
    STANDARD_AXIS = 0,
    STANDARD_SPHERE = 1,
    STANDARD_GROUND = 2,
    STANDARD_OPEN_PATH = 3,
    STANDARD_CLOSED_PATH = 4,
};

// A new "AXIS", "SPHERE" (with its display mesh of sphere_points sections)
// or "GROUND" (320 x 200 x 1 at the world origin, grid of ground_points
// divisions and ground_size), or "PATH" object, open or closed. Axis and
// sphere stand at centre. Null when memory ran out (told).
Object* make_standard_object(int kind, const Vector& centre, int sphere_points, int ground_points,
                             double ground_size);

// Moves a primitive's origin and every point by the views' centre.
void place_at_centre(Object* object, const Vector& centre);

// The freeze word of an object: which motions the constrained hierarchy
// motion may not use (rotation about the local X, Y, Z: bits 0-2; movement
// along the local axes: 3-5; rotation about the world axes: 6-8; movement
// along the world axes: 9-11; the top four bits are further constraint bits).
// It is the word the object files keep with the joint values.
inline uint16_t& freeze_word(Object* object)
{
    return object->joint_count;
}
inline uint16_t freeze_word(const Object* object)
{
    return object->joint_count;
}

// Release: the freeze word becomes 0, with descendants also theirs.
void release_freeze(Object* object, bool descendants);
// Release All: every object of the list keeps only the top four bits.
void release_all_freeze(List* list);
