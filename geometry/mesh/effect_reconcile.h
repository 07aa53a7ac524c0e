// After an operation that rebuilds an object's geometry (an effect module
// applied in the Detail editor, Mesh Blobs), the object's subgroups and state
// data may no longer fit it: subgroups naming faces that are gone, shape and
// face-colour data of the old counts. This removes what no longer fits and
// tells the user what went, in this order, each at most once:
// "The F/X left/produced invalid subgroups - all subgroups deleted",
// "The F/X changed point or axis counts - all Shape states deleted",
// "The F/X changed face counts - all Color states deleted".
#pragma once

struct Object;

// Checks the result and every object below it. Never fails.
void reconcile_rebuilt_object(Object* result);
