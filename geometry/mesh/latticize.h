// Latticize: faces are replaced by a ring of six triangles around an open
// inner triangle, the face shrunk about its centre.
#pragma once

struct MeshEditor;

// Works on the first picked object: in Pick Faces mode on its picked faces,
// otherwise on all of them. Asks "Size Fraction" (0.5 to start; Cancel ends
// the command); the inner triangle is the face shrunk about its centre by
// 1 - fraction. Each replaced face gives three points, nine edges and six
// faces (its own colours); subgroups hold the six faces in its place. New
// elements show in all four views; in Pick Faces mode the new faces with
// their edges and points are picked. "Too may faces" when a count would
// pass 32767, "Not enough memory"; failures and a declined undo leave the
// object unchanged. 1 when the object changed.
int latticize_object(MeshEditor* editor);
