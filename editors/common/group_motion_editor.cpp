// The editor's side of constrained hierarchy motion: it holds the chain while
// the transform tool runs in group mode and redraws what the solver moved.
#include "editors/common/c3d_editor.h"
#include "editors/common/group_motion.h"
#include "editors/common/transform_tool_editor.h"

namespace {

// Adapts the editor's FreezeWord member to the plain function pointer that begin_group_motion
// takes; the context must be the C3DEditor that BeginGroupMotion passes as this.
uint16_t editor_freeze_word(const Object* object, void* context)
{
    return static_cast<const C3DEditor*>(context)->FreezeWord(object);
}

} // namespace

int C3DEditor::BeginGroupMotion(int move, int rotate)
{
    // Any chain left from an earlier drag is dropped first. motionTotal goes back to identity, so
    // ApplyGroupMotion before any save replays an identity transform from the initial frames.
    FreeMotionChain();
    motionChain = new MotionChain;
    transform_identity(&motionTotal);
    // On failure the chain is freed and motionChain is null again. Preview, save, restore and
    // apply then do nothing until the next successful begin.
    if (!begin_group_motion(motionChain, &picked_objects, move, rotate, editor_freeze_word, this)) {
        FreeMotionChain();
        return 0;
    }
    return 1;
}

void C3DEditor::FreeMotionChain()
{
    delete motionChain;
    motionChain = nullptr;
}

void C3DEditor::PreviewGroupMotion(const Transform* tf, int move, int rotate)
{
    if (motionChain)
        preview_group_motion(motionChain, tf, move, rotate);
}

void C3DEditor::SaveGroupFrames(Transform* total)
{
    if (!motionChain)
        return;
    save_group_frames(motionChain, total);
    // Kept so that ApplyGroupMotion can later replay, from the initial frames, the moving node's
    // whole motion from its initial frame to its saved one.
    motionTotal = *total;
}

void C3DEditor::RestoreGroupFrames()
{
    if (motionChain)
        restore_group_frames(motionChain);
}

void C3DEditor::ApplyGroupMotion(int move, int rotate)
{
    ApplyGroupTransform(&motionTotal, move, rotate);
}

void C3DEditor::ApplyGroupTransform(const Transform* tf, int move, int rotate)
{
    if (!motionChain)
        return;
    // The solve restarts from the initial frames, so tf is the whole motion of the drag, not a
    // step from the last preview.
    apply_group_motion(motionChain, tf, move, rotate, Hooks());
    // Every node's object cache is refreshed, including nodes whose frame did not change.
    for (const auto& n : motionChain->nodes)
        UpdateObjectCache(n->object);
}

// --- The transform tool's group hooks --------------------------------------------

int CEditorTransformHost::ToolBeginGroupMotion()
{
    // The default begin moves the picked object without rotating it.
    return editor.BeginGroupMotion(1, 0);
}

int CEditorTransformHost::ToolGroupMotionOn()
{
    // Group motion is used only in editor kind 1 with constrain set.
    return editor.editorKind == 1 && editor.constrain ? 1 : 0;
}

int CEditorTransformHost::ToolBeginGroupMotionFor(int move, int rotate)
{
    return editor.BeginGroupMotion(move, rotate);
}

void CEditorTransformHost::ToolApplyGroupTransform(const Transform* tf, int move, int rotate)
{
    editor.ApplyGroupTransform(tf, move, rotate);
}

void CEditorTransformHost::ToolPreviewGroupMotion(const Transform* tf, int move, int rotate)
{
    editor.PreviewGroupMotion(tf, move, rotate);
}

void CEditorTransformHost::ToolSaveGroupFrames(Transform* total)
{
    editor.SaveGroupFrames(total);
}

void CEditorTransformHost::ToolRestoreGroupFrames()
{
    editor.RestoreGroupFrames();
}

void CEditorTransformHost::ToolApplyGroupMotion(int move, int rotate)
{
    editor.ApplyGroupMotion(move, rotate);
}

void CEditorTransformHost::ToolEndGroupMotion()
{
    // After this, every group call on the editor is a no-op until the next begin.
    editor.FreeMotionChain();
}
