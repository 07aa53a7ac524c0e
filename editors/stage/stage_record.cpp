// Recording edits into the actors' bars: the Position, Alignment and Size Bar
// commands, the Transformation command, and re-aiming the camera at what it
// tracks (Object/Camera Retrack and the transform tool).
#include "animation/retrack.h"
#include "core/kernel/messages.h"
#include "core/model/actor.h"
#include "editors/common/editor_host.h"
#include "editors/common/transform_command.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/stage_editor.h"
#include "editors/stage/stage_recording.h"
#include "editors/stage/stage_transform_tool.h"
#include "platform/ui/command_ids.h"

// Returns 1 on success; when memory runs out it reports the error and returns 0.
int CStageEditor::RecordActorFrame(Actor* actor, Object* object, int mask)
{
    if (record_actor_frame(actor, object, mask, currentFrame))
        return 1;
    error_no_memory();
    return 0;
}

// Stops at the first failed actor; actors recorded before that keep their new bar values.
void CStageEditor::RecordPickedActors(int mask)
{
    if (!record_picked_actors(&picked_objects, mask, currentFrame))
        error_no_memory();
}

// The running command picks the mask, Position by default. A refused AskUndoMemory returns before
// any bar is changed.
void CStageEditor::OnRecordBar()
{
    int mask = RECORD_POSITION;
    if (RunningCommand() == ID_ALIGNMENT_BAR)
        mask = RECORD_ALIGNMENT;
    else if (RunningCommand() == ID_SIZE_BAR)
        mask = RECORD_SIZE;
    if (!AskUndoMemory())
        return;
    RecordPickedActors(mask);
}

// In path editing the transform changes the path object, so it only marks the path changed.
// Otherwise recording with mask 0 makes no new bars: it updates bars that already end at the
// current frame and the roll kept at a track bar's ends.
void CStageEditor::OnTransformation()
{
    CStageTransformHost tool(*this);
    const int applied = transform_objects(tool, nullptr, [this](TransformParams* params) {
        return Host() ? Host()->RunTransformParams(params) : 0;
    });
    if (!applied)
        return;
    if (pick_mode == PICK_EDIT_PATH)
        pathChanged = 1;
    else
        RecordPickedActors(0);
}

// From the tool, the track comes from `trackName` and no dialog or error message is shown. From
// the command, the track starts null, and RETRACK_CHOOSE opens a list with the last tracked actor
// preselected, then retries with the choice. Success remembers the track, refreshes the cache and
// drawing, and resets the perspective camera in camera view.
int CStageEditor::RetrackObject(int fromTool)
{
    // From the transform tool the actor looked from in the camera view is
    // the one re-aimed, else the camera (the head of the actor list).
    Actor* actor = fromTool && cameraView && viewFrom
                       ? viewFrom
                       : (list_is_empty(&actors) ? nullptr : reinterpret_cast<Actor*>(actors.head));
    if (!actor || !actor->object)
        return 0;
    Actor* track = fromTool ? find_actor(trackName.c_str(), &actors) : nullptr;
    RetrackOutcome outcome = retrack_actor(actor, track, &actors, currentFrame);
    if (outcome.result == RETRACK_CHOOSE && !fromTool) {
        CActorListDlg dialog(DialogParent());
        dialog.caption = "Track Object";
        dialog.actors = &actors;
        dialog.selected = find_actor(trackName.c_str(), &actors);
        if (!RunActorList(dialog) || !dialog.selected)
            return 0;
        outcome = retrack_actor(actor, dialog.selected, &actors, currentFrame);
    }
    switch (outcome.result) {
    case RETRACK_DONE:
        break;
    case RETRACK_MISSING_TRACK:
        if (!fromTool && outcome.bar)
            error_printf(RETRACK_MISSING_TEXT, outcome.bar->name ? outcome.bar->name : "");
        return 0;
    case RETRACK_SAME_OBJECT:
        if (!fromTool)
            error_message(RETRACK_SAME_TEXT);
        return 0;
    case RETRACK_NO_BAR:
        if (!fromTool)
            error_message(RETRACK_NO_BAR_TEXT);
        return 0;
    default:
        return 0;
    }
    if (outcome.track)
        trackName = outcome.track->name;
    if (outcome.modified)
        modified = 1;
    UpdateObjectCache(actor->object);
    DrawObject(actor->object);
    if (cameraView)
        SetupPerspCamera();
    return 1;
}

void CStageEditor::OnCameraRetrack()
{
    if (RetrackObject(0))
        RedrawScene(1, 1);
}
