// Small scenes for the undo, clipboard and grouping tests.
#pragma once

#include "core/model/object.h"
#include "core/model/state.h"
#include "geometry/path/path_edit.h"

#include <cstring>
#include <string>
#include <vector>

// An empty subclass gives the shared tests a concrete path-edit context with its own pick list and
// count.
class TestPickContext : public CPathEditContext {};

// Makes a named object at x under a parent or, when parent is null, at the list's top level; the
// name is cut to NAME_SIZE - 1 characters.
inline Object* add_test_object(List* top, Object* parent, const char* name, float x)
{
    Object* o = new_object();
    std::strncpy(o->name, name, NAME_SIZE - 1);
    o->frame.origin.x = x;
    o->parent = parent;
    list_add_tail(parent ? &parent->children : top, &o->node);
    return o;
}

// Picks an object in all three places the context keeps: the flag, the pick list node inside the
// object, and the count.
inline void pick_test_object(CPathEditContext& c, Object* o)
{
    o->flags |= OBJ_PICKED;
    list_add_tail(&c.picked_objects, &o->pick_node);
    ++c.picked_count;
}

// Unlinks every pick node and zeroes the count, but the objects' OBJ_PICKED flags stay set.
inline void clear_test_picks(CPathEditContext& c)
{
    while (list_rem_head(&c.picked_objects)) {
    }
    c.picked_count = 0;
}

// The names of a list's top level, or of an object's children.
inline std::vector<std::string> names_of(const List* list)
{
    std::vector<std::string> out;
    // The first test stops on a null head; the node whose next is null ends the list and is not an
    // object.
    for (Node* n = list->head; n && n->next; n = n->next)
        out.emplace_back(node_object(n)->name);
    return out;
}

inline std::vector<std::string> picked_names_of(const CPathEditContext& c)
{
    std::vector<std::string> out;
    // Uses the same walk over the pick list, reading each object through its pick node rather than
    // its list node.
    for (Node* n = c.picked_objects.head; n && n->next; n = n->next)
        out.emplace_back(pick_node_object(n)->name);
    return out;
}
