// The deformations applied to the picked objects: the one-shot commands of
// the Functions menu and the commit of the transform tool's interactive
// deformation. The callers take the undo copy and redraw.
#pragma once

#include "geometry/mesh/deform.h"

struct List;
struct ObjectEditorHooks;

// Deforms the shaping targets of the picks (shaping_targets.h) in the frame
// and size of the first picked object; in pick mode Points only the picked
// points move. Each moved object's display cache is brought up to date.
// Returns the number of objects processed.
int deform_objects(const List* picked, int pick_mode, const DeformParams& params,
                   const ObjectEditorHooks* hooks);

// The interactive form: every point of every picked object (no descendants,
// no point filter) through the set-up, each display cache updated.
int deform_picked_objects(const List* picked, const DeformSetup& setup,
                          const ObjectEditorHooks* hooks);
