// Editor/Action Dialog: the project goes to the Action editor as a copy and
// comes back only on OK.
#include "core/kernel/messages.h"
#include "core/model/actor.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/stage_editor.h"

namespace {

// Actor flags of the Stage editor's own use, cleared on every copy handed
// over or taken back.
constexpr uint16_t ACTOR_STAGE_MARKS = 0x0030;

void clear_hand_over_marks(List* actors)
{
    for (Node* n = actors->head; n->next; n = n->next) {
        Actor* actor = reinterpret_cast<Actor*>(n);
        actor->flags &= uint16_t(~ACTOR_STAGE_MARKS);
        actor->object = nullptr;
    }
}

} // namespace

void CStageEditor::OnActionDialog()
{
    EditorHost* host = Host();
    if (!companions || !companions->HasActionEditor() || (host && host->CompanionWindow()))
        return;
    ActionHandOver handOver;
    if (!copy_actor_list(&handOver.actors, &actors, false)) {
        error_no_memory();
        return;
    }
    clear_hand_over_marks(&handOver.actors);
    handOver.frameCount = frameCount;
    handOver.looping = looping;
    handOver.currentFrame = currentFrame;
    if (!companions->RunActionEditor(handOver, host, DialogParent()))
        return;
    if (!AskUndoMemory()) {
        // The edits are the user's work: they are kept, only without Undo.
        error_message("The Action editor's changes are kept without an undo copy.");
        DiscardUndo();
        HoldUndo();
    }
    ClearAllPicks(this);
    ClearHighlights();
    ResetSolidView();
    evaluator.FreeOutput();
    RedrawScene(1, 0);
    ClearSceneBars();
    free_actor_list(&actors);
    clear_hand_over_marks(&handOver.actors);
    list_append_all(&actors, &handOver.actors);
    frameCount = handOver.frameCount;
    looping = handOver.looping;
    SyncEvaluator();
    RefindViewFrom();
    SetupFrame(currentFrame > frameCount ? frameCount : currentFrame, 1);
    fullRedrawPending = 1;
}
