// The Detail editor's side of the transform tool's deformation modes
// (4 twist, 5 taper, 6 pinch, 7 bend, 8 stretch, 9 shear): the deformation
// the tool's state asks for, one point deformed for the drag preview, and
// the picked objects deformed when the tool commits.
#pragma once

#include "geometry/mesh/deform.h"

class CTransformTool;
struct List;
struct ObjectEditorHooks;

// The deformation of the tool's mode, switches and amount, in the frame and
// size of its reference. preview adds the drag in progress to the amount
// (and to the drag vector of bend and shear).
InteractiveDeform interactive_deform_of(const CTransformTool& tool, int preview);

// Deforms one world point as the preview shows it.
void deform_point(const CTransformTool& tool, Vector* point);

// Deforms every point of every picked object for good (no descendants, no
// point filter) and updates their display caches; the number of objects.
int deform_picked_objects(const CTransformTool& tool, const List* picked,
                          const ObjectEditorHooks* hooks);
