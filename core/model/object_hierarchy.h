// Walking one hierarchy of objects (a top-level object and everything
// below it) in depth-first order.
#pragma once

struct Object;

// The next object after object in depth-first order (first child, else next
// sibling, else the next sibling of the nearest ancestor that has one). It
// never steps past the top of the hierarchy to the next top-level object.
Object* next_in_hierarchy(const Object* object);

// The root of the hierarchy that holds the object.
Object* hierarchy_root(Object* object);
