// The Transformation command.
#include "editors/common/transform_command.h"

#include "core/model/object_cache.h"
#include "editors/common/transform_elements.h"
#include "editors/common/transform_objects.h"

namespace {

constexpr int EDITOR_KIND_STAGE = 4;
constexpr int PICK_POINTS = 4;
constexpr int PICK_EDIT_PATH = 11;

int first_picked_point(const Object* object)
{
    for (int i = 0; object->point_marks && i < object->point_count; i++)
        if (object->point_marks[i] & OBJ_PICKED)
            return i;
    return -1;
}

} // namespace

int transform_objects(TransformToolHost& editor, Object* given, const TransformParamsRunner& run)
{
    int pickMode = editor.ToolPickMode();
    List* picked = editor.ToolPickedObjects();
    Object* target = given;
    if (!target && pickMode != PICK_POINTS && pickMode != PICK_EDIT_PATH && !list_is_empty(picked))
        target = pick_node_object(picked->head);
    if (!target && !given && (pickMode == PICK_POINTS || pickMode == PICK_EDIT_PATH))
        target = editor.ToolCurrentObject();
    if (!target)
        return 0;

    FrameSize reference{target->frame, target->size};
    std::vector<uint16_t> knots, segments;
    std::vector<uint8_t> segmentFlags;
    const Vector* positionDefault = nullptr;
    Vector centre = reference.frame.origin;
    int firstPoint = -1;
    bool points = !given && pickMode == PICK_POINTS;
    bool path = !given && pickMode == PICK_EDIT_PATH;
    if (path) {
        editor.ToolPickedKnots(&knots, &segments, &segmentFlags);
        if (knots.empty() || knots[0] >= target->knot_count)
            return 0;
        reference.frame = target->knots[knots[0]].frame;
    } else if (points) {
        firstPoint = first_picked_point(target);
        if (firstPoint < 0)
            return 0;
        picked_points_centre(target, &centre);
        positionDefault = &target->points[firstPoint];
    }

    TransformParams params;
    TransformParamsCase which;
    which.pickMode = given ? -1 : pickMode;
    which.stageEditor = editor.ToolEditorKind() == EDITOR_KIND_STAGE;
    which.givenObject = given != nullptr;
    transform_params_defaults(&params, &reference, positionDefault, which);
    if (!run(&params) || !(params.result & ~params.disabled & TP_CHOICES))
        return 0;
    // With group motion on, the picked objects' hierarchy bends at its joints
    // to take the first picked object where the values say.
    const int chosen = params.result & ~params.disabled;
    const int groupMove = (chosen & (TP_TRANSLATE | TP_POSITION)) ? 1 : 0;
    const int groupRotate = (chosen & (TP_ROTATE | TP_ALIGNMENT)) ? 1 : 0;
    const bool group = !given && !points && !path && editor.ToolGroupMotionOn();
    if (group && !editor.ToolBeginGroupMotionFor(groupMove, groupRotate)) {
        editor.ToolEndGroupMotion();
        return 0;
    }
    if (!given && !editor.ToolAskUndo()) {
        if (group)
            editor.ToolEndGroupMotion();
        return 0;
    }
    // Points turn and scale about their centre with Auto Center, else about
    // the object's origin; Position puts the first picked point where typed.
    if (points && (params.result & TP_SEVENTH))
        params.reference.frame.origin = centre;

    Transform tf;
    transform_params_build(&params, &tf);
    const ObjectEditorHooks* hooks = editor.ToolHooks();
    int drawn = TT_TARGET_OBJECTS;
    if (points) {
        transform_picked_points(&tf, target, hooks);
        drawn = TT_TARGET_POINTS;
    } else if (path) {
        transform_picked_knots(
            &tf, target->knots, target->knot_count, knots.data(), static_cast<int>(knots.size()),
            segments.data(), static_cast<int>(segments.size()),
            segmentFlags.size() >= static_cast<size_t>(target->knot_count) ? segmentFlags.data()
                                                                           : nullptr);
        update_object_cache(target, hooks);
        editor.ToolShowKnots(nullptr, 0);
        drawn = TT_TARGET_KNOTS;
    } else if (given) {
        transform_object(&tf, given, hooks);
    } else if (group) {
        editor.ToolApplyGroupTransform(&tf, groupMove, groupRotate);
        editor.ToolEndGroupMotion();
    } else {
        transform_picked_objects(&tf, picked, pickMode, hooks);
    }
    // Setting up the camera resets the solid view; the view starts again
    // after it, or a shaded perspective pane would stay empty.
    editor.ToolSetupPerspCamera();
    editor.ToolRestartSolidView();
    editor.ToolRedrawResult(drawn, 0);
    // Nothing of the targets' old place was erased: the scene is drawn anew.
    editor.ToolRedrawScene();
    return 1;
}
