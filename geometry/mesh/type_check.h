// The guard of the commands that only make sense on plain meshes: every
// picked object must be a plain object (type word exactly 2, no path or
// other marks) without knots.
#pragma once

struct MeshEditor;

// Walks the picked objects in pick order (in the element pick modes only the
// first); 1 when the command may run, 0 after "Illegal object type". An
// empty pick list passes.
int check_object_types(const MeshEditor* editor);
