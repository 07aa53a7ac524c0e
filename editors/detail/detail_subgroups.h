// Making a subgroup of the current object from its picked faces, for
// Functions/Make/Make Subgroup and for the axis click of a bone subgroup.
#pragma once

class CDetailEditor;
struct Object;

// bone: null for a plain subgroup; else the bone axis whose small (kind 1)
// or big (kind 2) subgroup the new one becomes. 1 when a subgroup was made.
int make_face_subgroup(CDetailEditor* editor, Object* bone, int kind);
