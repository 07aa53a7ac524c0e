// The pick modes of the editors and the highlight cursor that names no
// element: shared by the editor base, its drawing, the pick operations and
// the mesh and path routines that act on what is picked.
#pragma once

#include <cstdint>

// Pick modes of an editor.
enum PickMode : int {
    PICK_GROUPS = 0,
    PICK_OBJECT = 1,
    PICK_FACES = 2,
    PICK_EDGES = 3,
    PICK_POINTS = 4,
    PICK_ADD_FACES = 5,
    PICK_ADD_EDGES = 6,
    PICK_ADD_POINTS = 7,
    PICK_ADD_LINES = 8,
    PICK_DRAG_POINTS = 9,
    PICK_HIDE_POINTS = 10,
    PICK_EDIT_PATH = 11,
    PICK_ADD_KNOT = 12,
    PICK_KNOT_CONTROL = 13,
};

// A highlight cursor that stands on nothing.
constexpr uint16_t NO_HIGHLIGHT = 32767;
