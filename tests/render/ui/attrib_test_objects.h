// Test helper of the attribute sheet tests: a one-triangle object with its
// per-face colour lists, so that the all-faces rules have faces to act on.
#pragma once

#include "core/model/object.h"

inline Object* make_triangle_object()
{
    Object* o = new_object_geometry(3, 3, 1);
    if (!o)
        return nullptr;
    o->points[0] = Vector{0, 0, 0};
    o->points[1] = Vector{10, 0, 0};
    o->points[2] = Vector{0, 0, 10};
    o->edges[0] = Edge{{0, 1}};
    o->edges[1] = Edge{{1, 2}};
    o->edges[2] = Edge{{2, 0}};
    o->faces[0] = Face{{0, 1, 2}};
    return o;
}
