// Skin: one new mesh that stretches a band of triangles between several
// picked wireframe objects of identical structure, in pick order, like the
// rings of a lofted surface.
#pragma once

struct MeshEditor;

// Ring k of N (P points, E edges each) gives points k·P .. k·P + P - 1; the
// edges come in blocks of E ring edges, P connectors to the next ring and E
// diagonals, and each pattern edge gives two faces per gap. The new object
// takes the first picked object's place, fields, brushes and textures and
// the children of all picked objects, which it replaces; it becomes the only
// picked object. Messages: "All objects must be identically structured and
// faceless", "Too many points", "Too many edges", "Too many faces", "Not
// enough memory"; every failure, and a declined undo, leaves the objects as
// they were.
void skin_objects(MeshEditor* editor);
