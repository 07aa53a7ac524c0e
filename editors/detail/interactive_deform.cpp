/*
 * Builds an InteractiveDeform from the transform tool's state and turns it into a DeformSetup
 * against the tool's reference. This is used for one point while previewing and for every picked
 * object when the tool commits.
 */
#include "editors/detail/interactive_deform.h"

#include "editors/common/transform_tool.h"
#include "geometry/mesh/deform_objects.h"

InteractiveDeform interactive_deform_of(const CTransformTool& tool, int preview)
{
    const TransformToolState& s = tool.State();
    InteractiveDeform in;
    // Mode 0 means no deformation whenever the tool's deformation switch is off.
    in.mode = s.deformation ? s.mode : 0;
    // The preview uses the total pixel amount, which includes the drag in progress; committing
    // uses only the stored amount.
    in.amount = preview ? transform_tool_total_pixels(s) : s.amount;
    in.drag = tool.DeformDrag();
    in.x_axis = s.axis[0];
    in.y_axis = s.axis[1];
    in.smooth = s.smooth;
    return in;
}

void deform_point(const CTransformTool& tool, Vector* point)
{
    DeformSetup setup = interactive_deform_setup(interactive_deform_of(tool, 1), tool.Reference());
    deform_world_point(setup, point);
}

int deform_picked_objects(const CTransformTool& tool, const List* picked,
                          const ObjectEditorHooks* hooks)
{
    // preview 0: the committed deformation uses the stored amount, not the live drag.
    DeformSetup setup = interactive_deform_setup(interactive_deform_of(tool, 0), tool.Reference());
    return deform_picked_objects(picked, setup, hooks);
}
