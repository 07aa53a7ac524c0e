// What the topology operations of the Detail editor read and change of the
// editor that runs them, gathered in one plain record so that they run
// without a window: the pick mode, the current object, the object lists, the
// element pick lists, the established edge line and the editor's one-level
// undo. The editor fills the record before a command and takes the pick
// lists back afterwards.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>
#include <vector>

struct EdgeLine;
struct Object;
struct ObjectEditorHooks;

// The picked points, edges and faces of the current object, in pick order.
struct MeshPickLists {
    std::vector<uint16_t> points;
    std::vector<uint16_t> edges;
    std::vector<uint16_t> faces;
};

struct MeshEditor {
    int pick_mode = 0;
    Object* object = nullptr; // the current object of the element modes
    List* objects = nullptr;  // the editor's object list
    List* picked = nullptr;   // picked objects, through their pick nodes, in pick order
    int* picked_count = nullptr;
    MeshPickLists picks;
    EdgeLine* edge_line = nullptr; // the established edge line; may be null
    const ObjectEditorHooks* hooks = nullptr;
    // Prepares the undo copy just before an operation changes anything; 0
    // when the user declined to go on without one. Null: go on.
    void* context = nullptr;
    int (*ask_undo)(void* context) = nullptr;
};

// The editor's undo preparation: 1 to go on, 0 to stop unchanged.
int mesh_ask_undo(MeshEditor* editor);

// The object of an editor's pick-list node.
Object* picked_object_of(Node* node);

// The views in which new elements of the object show: the object's own view
// bits, all four when it has none (a hidden object shown again must not
// come back with invisible elements).
uint8_t element_views(const Object* object);

// Gives the new object what a mesh built from others takes over from its
// source: the type and light words, the axis frame and size, the property
// bytes, the name, the colour, reflection, filter and specular words and the
// light intensity. Its self pointer stays its own.
void take_object_fields(Object* to, const Object* from);

// Takes an object of the picked list out of it (its picked bits cleared, the
// count down) and out of the list that holds it, and clears its parent.
void unlink_picked_object(MeshEditor* editor, Object* object);
// Moves every child of from, in order, to the end of to's children.
void move_children(Object* from, Object* to);
// Links the object after the other one in the other's list (its parent's
// children, or the editor's object list) with the same parent.
void insert_object_after(MeshEditor* editor, Object* object, Object* after);
// Makes the object the only picked object.
void pick_only(MeshEditor* editor, Object* object);
