// The frame the Stage editor shows: building it through the evaluator, going
// to another frame with the same actors picked, the Frame menu, the key-frame
// search, Undo, and the evaluator's object loader.
#include "core/files/object_file.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/model/actor.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/key_frames.h"
#include "editors/stage/stage_editor.h"
#include "geometry/mesh/display_mesh.h"
#include "platform/ui/command_ids.h"

#include <cstdio>

namespace {

// Actor flags of the frame change: the actor's object was picked, and a
// working mark; both are cleared again before anything else sees them.
constexpr uint16_t ACTOR_REMEMBERED_PICK = 0x0010;
constexpr uint16_t ACTOR_WORK_MARK = 0x0020;

void clear_actor_marks(List* actors)
{
    for (Node* n = actors->head; n->next; n = n->next)
        reinterpret_cast<Actor*>(n)->flags &= uint16_t(~(ACTOR_REMEMBERED_PICK | ACTOR_WORK_MARK));
}

} // namespace

void CStageEditor::ShowFrameNumber()
{
    EditorHost* host = Host();
    if (!host)
        return;
    if (currentFrame <= 0) {
        host->SetPaneText(ID_INDICATOR_FRAME, "No Frames");
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "Frame %d", currentFrame);
    host->SetPaneText(ID_INDICATOR_FRAME, text);
}

int CStageEditor::LoadObjectFile(const char* fileName, List* into)
{
    return load_object_file(fileName, into, evaluator.messageWindow, quickStage ? 1 : 0);
}

int CStageEditor::PrepareBuiltObjects(List* objects)
{
    const DisplayMeshSettings settings{spherePoints, groundPoints, groundSize, showBlobs != 0};
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        if (quickStage && object_shape(o) == SHAPE_SPHERE) {
            // Quick Stage shows a sphere as its box alone.
            const float r = o->size.x;
            o->bbox_min = Vector{-r, -r, -r};
            o->bbox_max = Vector{r, r, r};
            continue;
        }
        // The frame's objects come from files, whose element marks hold no
        // view bits: without them no edge of a mesh would be drawn. The
        // display meshes built next set their own marks.
        reset_element_marks(o);
        const DisplayMeshResult built = build_display_mesh(o, settings, false);
        if (built == DISPLAY_MESH_NO_MEMORY) {
            error_no_memory();
            return 0;
        }
        if (built == DISPLAY_MESH_BLOB_PENDING)
            blobsDirty = 0;
    }
    if (!ensure_list_caches(objects, Hooks())) {
        error_no_memory();
        return 0;
    }
    clear_pick_flags(objects);
    if (quickStage)
        for (Object* o = first_object(objects); o; o = next_object(o, objects))
            if (object_shape(o) == SHAPE_SPHERE || object_shape(o) == SHAPE_PLAIN)
                o->flags |= OBJ_FIXED_BOX;
    return 1;
}

int CStageEditor::SetupFrame(int frame, int keepUndo)
{
    ResetSolidView();
    if (!keepUndo)
        DiscardUndo();
    currentFrame = frame;
    ShowFrameNumber();
    evaluator.objectCache.enabled = quickStage != 0;
    if (!evaluator.EvaluateFrame(frame, 0) || !PrepareBuiltObjects(&objectList)) {
        evaluator.FreeOutput();
        SyncDrawing();
        return 0;
    }
    // The actor looked from has no object in this frame: the camera view
    // ends.
    if (cameraView && viewFrom && !viewFrom->object)
        SetCameraView(0);
    if (cameraView)
        SetupPerspCamera();
    SyncDrawing();
    return 1;
}

void CStageEditor::GotoFrame(int frame)
{
    clear_actor_marks(&actors);
    for (Node* n = picked_objects.head; n->next; n = n->next)
        if (Actor* actor = pick_node_object(n)->actor)
            actor->flags |= ACTOR_REMEMBERED_PICK;
    ClearAllPicks(this);
    ClearHighlights();
    ResetSolidView();
    evaluator.FreeOutput();
    currentFrame = frame;
    ShowFrameNumber();
    RedrawScene(1, 0);
    SetupFrame(frame, 1);
    for (Object* o = first_object(&objectList); o; o = next_object(o, &objectList))
        if (o->actor && (o->actor->flags & ACTOR_REMEMBERED_PICK) && !(o->flags & OBJ_PICKED))
            PickObject(this, o, false);
    clear_actor_marks(&actors);
    RedrawScene(1, 1);
}

void CStageEditor::OnFrameFirst()
{
    GotoFrame(1);
}

void CStageEditor::OnFrameLast()
{
    GotoFrame(frameCount);
}

void CStageEditor::OnFrameNext()
{
    GotoFrame(currentFrame + 1);
}

void CStageEditor::OnFramePrev()
{
    GotoFrame(currentFrame - 1);
}

void CStageEditor::OnFrameGoto()
{
    int frame = currentFrame;
    if (ask_frame_number_dialog(1, frameCount, &frame, DialogParent()))
        GotoFrame(frame);
}

void CStageEditor::OnKeyFrameSearch()
{
    static const char* kTracks[] = {"Actor/State", "Positioning", "Alignment", "Sizing",
                                    "Association", "F/X #1",      "F/X #2"};
    const int choice = ask_choice("&Break Type:", kTracks, 7, 0);
    if (choice <= 0)
        return;
    const bool forward = RunningCommand() == ID_FRAME_NEXT_BREAK;
    int frame = currentFrame;
    if (!list_is_empty(&picked_objects))
        if (Actor* actor = pick_node_object(picked_objects.head)->actor)
            frame = key_frame_search(&actor->bars[choice - 1], currentFrame, forward);
    if (frame == currentFrame) {
        error_message("Not found");
        return;
    }
    GotoFrame(frame);
}

void CStageEditor::OnUndo()
{
    ResetSolidView();
    if (!RestoreUndo()) {
        RestartSolidView();
    } else {
        if (cameraView)
            SetupPerspCamera();
        SetDrawScheme(DrawScheme());
        RedrawScene(1, 1);
    }
    ShowFrameNumber();
}
