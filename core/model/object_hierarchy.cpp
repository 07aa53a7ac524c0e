/*
 * Walks one hierarchy depth first through the children lists and parent links, and finds its root.
 * The walk climbs parent links for a next sibling and stops at the top-level object, so it never
 * crosses into a neighbouring hierarchy.
 */
#include "core/model/object_hierarchy.h"

#include "core/model/object.h"

namespace {

Object* first_child_of(const Object* object)
{
    const List& children = object->children;
    // A node whose next is null is the list's end marker, so a list whose head has a null next
    // holds no child.
    return children.head->next ? node_object(children.head) : nullptr;
}

Object* next_sibling_of(const Object* object)
{
    Node* next = object->node.next;
    return next && next->next ? node_object(next) : nullptr;
}

} // namespace

Object* next_in_hierarchy(const Object* object)
{
    if (!object)
        return nullptr;
    if (Object* child = first_child_of(object))
        return child;
    // Only siblings below a parent count: a top-level object's neighbours are
    // other hierarchies.
    for (const Object* o = object; o->parent; o = o->parent) {
        if (Object* sibling = next_sibling_of(o))
            return sibling;
    }
    return nullptr;
}

Object* hierarchy_root(Object* object)
{
    while (object && object->parent)
        object = object->parent;
    return object;
}
