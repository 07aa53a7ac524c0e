// Split: the current object is divided into two new objects by the pick.
// Part one holds the picked elements, part two the others; an element may
// belong to both, and is then copied into both.
#pragma once

struct MeshEditor;

// In Pick Points and Drag Points a picked point is in part one, any other in
// part two, an edge in the part that holds both its ends and a face in the
// part that holds its three edges. In Pick Edges a picked edge and its ends
// are in part one, any other edge with its ends in part two. In every other
// mode (and after the edges in Pick Edges) a picked face with its edges and
// corners is in part one, an unpicked one in part two. Both parts take the
// source's fields, name, brushes and textures and the subgroups of their
// faces; their elements show in all four views. The source goes (its
// children move to its parent), the parts join the editor's object list
// with unique names, and the editor is left in Pick Object mode with no
// current object. A subgroup that cannot be copied is lost with the rest of
// its part's ("Some face subgroups lost - not enough RAM") and the split goes
// on; any other failure ("Not enough memory") and a declined undo leave
// everything as it was. 1 when the object was split.
int split_object(MeshEditor* editor);
