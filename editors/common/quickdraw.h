// Quickdraw: objects drawn in the views as their bounding box or as their
// quick edges only, so that large scenes stay fast to draw. The mark lives
// in the object's flags, its quickdraw byte (property byte 5, kept in files)
// and, in the Stage editor, its actor's flags.
#pragma once

struct List;
struct Object;

enum QuickdrawOperation : int {
    QUICKDRAW_OP_ALL = 0,    // every object gets the chosen kind
    QUICKDRAW_OP_TOGGLE = 1, // the picked objects: on unless they have the kind, else off
    QUICKDRAW_OP_NONE = 2,   // every object is drawn in full
};

enum QuickdrawKind : int {
    QUICKDRAW_BOX = 1,   // "Bounding Box"
    QUICKDRAW_EDGES = 2, // "Quick Edges"
};

// The quickdraw byte's index in the object's properties.
constexpr int QUICKDRAW_PROPERTY = 5;

// Gives the object the kind, or (kind 0) clears its quickdraw. A ground
// keeps its quick-edges flag (it is always drawn by its quick edges); a
// perfect sphere never has it.
void set_object_quickdraw(Object* object, int kind);

// Applies the operation with the kind (ignored by None) to every object of
// the list whose glyph type bits are clear; Toggle only to picked objects.
// Returns how many objects changed.
int apply_quickdraw(List* objects, int operation, int kind);
