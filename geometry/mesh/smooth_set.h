// The Smoothing Tool's work on several objects at once, and the locks that
// keep the points of unpicked elements in place when it works on the picked
// elements of one object.
#pragma once

#include <vector>

struct Object;

// Smooths every object (smooth_object with the same count and lock), all or
// nothing: when memory runs out for any of them, every object keeps the
// points it had, and 0 is returned (the caller tells the user).
int smooth_object_set(const std::vector<Object*>& objects, int iterations, bool lockPerimeter);

// Locks (MARK_LOCKED) every point of an element that is not picked, so that
// only points whose elements are all picked move: in faces mode (2) the
// points of the unpicked faces, in edges mode (3) the ends of the unpicked
// edges, in the points modes every unpicked point.
void lock_unpicked_element_points(Object* object, int pickMode);

// Clears MARK_LOCKED on every point.
void clear_point_locks(Object* object);
