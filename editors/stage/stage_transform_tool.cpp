/*
 * CStageTransformHost answers the transform tool's host calls by forwarding to the Stage editor:
 * the camera actor's object, the camera-view flag, perspective setup, recording of the picked
 * actors and the path-changed flag. A retrack that is not a preview goes to the editor. A preview
 * re-aims the object toward its tracked actor by itself.
 */
#include "editors/stage/stage_transform_tool.h"

#include "animation/bar_lookup.h"
#include "animation/track_math.h"
#include "core/model/actor.h"
#include "editors/stage/stage_editor.h"

CStageTransformHost::CStageTransformHost(CStageEditor& editor)
    : CEditorTransformHost(editor), stage_(editor)
{
}

Object* CStageTransformHost::ToolCameraObject()
{
    const Actor* camera = stage_.CameraActor();
    return camera ? camera->object : nullptr;
}

int CStageTransformHost::ToolCameraViewOn()
{
    return stage_.cameraView;
}

void CStageTransformHost::ToolRetrack(Object* object, int preview)
{
    if (!preview) {
        stage_.RetrackObject(1);
        return;
    }
    // A preview turns the frame alone (the tool puts it back after drawing)
    // and writes no bar.
    Actor* actor = stage_.cameraView && stage_.viewFrom ? stage_.viewFrom : stage_.CameraActor();
    if (!object || !actor)
        return;
    Bar* held = nullptr;
    // If no alignment bar covers the current frame, the bar handed back through held is used
    // instead.
    Bar* bar = find_covering_bar(&actor->bars[BARS_ALIGNMENT], stage_.currentFrame, &held);
    if (!bar)
        bar = held;
    if (!bar)
        return;
    const Actor* track = nullptr;
    double roll = 0.0;
    // A track bar names its target and keeps the roll in its float 2. An alignment bar still
    // running at the frame aims at the editor's trackName with roll 0.
    if (bar_type(bar) == BAR_TRACK) {
        track = find_actor(bar->name, &stage_.actors);
        roll = bar_float(bar, 2);
    } else if (bar_type(bar) == BAR_ALIGNMENT && bar->end >= stage_.currentFrame) {
        track = find_actor(stage_.trackName.c_str(), &stage_.actors);
    }
    // A target equal to the object would give a zero direction, so nothing is aimed.
    if (!track || !track->object || track->object == object)
        return;
    Vector direction;
    vsub(&direction, &track->object->frame.origin, &object->frame.origin);
    aim_axes(&object->frame.axes, &direction, roll, &object->frame.axes);
}

void CStageTransformHost::ToolSetupPerspCamera()
{
    stage_.SetupPerspCamera();
}

void CStageTransformHost::ToolRecordPickedActors()
{
    stage_.RecordPickedActors(0);
}

void CStageTransformHost::ToolMarkPathChanged()
{
    stage_.pathChanged = 1;
}
