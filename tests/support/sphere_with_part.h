// A small object tree for the Stage tests: a sphere with a sphere as its
// part, which they save as an object file and load as an actor.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"
#include "core/model/object_names.h"

// A perfect sphere of the radius at the origin with a smaller sphere as its
// part, the part's centre at the height above; the caller saves and frees it.
inline Object* new_sphere_with_part(const char* name, float radius, const char* part,
                                    float partRadius, float height)
{
    Object* sphere = new_named_object(name);
    sphere->type = SHAPE_SPHERE;
    sphere->size = Vector{radius, radius, radius};
    Object* child = new_named_object(part);
    child->type = SHAPE_SPHERE;
    child->size = Vector{partRadius, partRadius, partRadius};
    child->frame.origin = Vector{0, 0, height};
    child->parent = sphere;
    list_add_tail(&sphere->children, &child->node);
    return sphere;
}
