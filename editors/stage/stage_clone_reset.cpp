// Object/Clone and Object/Reset Relative of the Stage editor.
#include "animation/frame_map.h"
#include "core/kernel/messages.h"
#include "core/model/actor.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/stage_clone.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_ids.h"

#include <vector>

namespace {

constexpr uint16_t CAMERA_TYPE = 0x0800;

// Frees the new objects (their actors are the copies, freed by the caller).
void free_new_objects(CStageEditor& editor, List* objects)
{
    for (Object* o = first_object(objects); o; o = next_object(o, objects))
        o->actor = nullptr;
    editor.FreeObjectList(objects);
}

} // namespace

void CStageEditor::OnClone()
{
    std::vector<Actor*> sources;
    for (Node* n = picked_objects.head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        if (object->actor && !(object->type & CAMERA_TYPE))
            sources.push_back(object->actor);
    }
    if (sources.empty())
        return;
    List copies;
    list_new(&copies);
    if (!clone_actors(sources, &actors, &copies)) {
        error_no_memory();
        return;
    }
    int count = 0;
    for (Node* n = copies.head; n->next; n = n->next, ++count)
        reinterpret_cast<Actor*>(n)->copy = nullptr;

    // The copies join the project for the build, which gives them their
    // objects for this frame, and leave it again until the undo copy is
    // taken.
    list_append_all(&actors, &copies);
    evaluator.frame = uint16_t(currentFrame);
    evaluator.subFrame = 0;
    evaluator.BuildAllActors(0);
    for (int i = 0; i < count; ++i)
        list_add_head(&copies, list_rem_tail(&actors));
    List made;
    list_new(&made);
    for (Node* n = copies.head; n->next; n = n->next)
        if (Object* object = reinterpret_cast<Actor*>(n)->object) {
            list_remove(&object->node);
            list_add_tail(&made, &object->node);
        }
    const int prepared = PrepareBuiltObjects(&made);
    if (!prepared || !AskUndoMemory()) {
        free_new_objects(*this, &made);
        free_actor_list(&copies);
        if (prepared)
            error_no_memory();
        return;
    }
    ClearAllPicks(this);
    list_append_all(&actors, &copies);
    std::vector<Object*> added;
    for (Node* n = made.head; n->next; n = n->next)
        added.push_back(node_object(n));
    list_append_all(&objectList, &made);
    for (Object* object : added)
        PickObject(this, object, false);
    // The copies show in the perspective pane's drawn views too.
    RestartSolidView();
    // The originals lost their picks under the copies: the scene is drawn
    // anew rather than the copies over them.
    RedrawPicks();
}

void CStageEditor::OnResetRelative()
{
    const ResetRelativeKind kind =
        RunningCommand() == ID_RESET_ALIGNMENT ? RESET_ALIGNMENT : RESET_POSITION;
    int frame = 1;
    if (!ask_frame_number_dialog(1, frameCount, &frame, DialogParent()))
        return;
    if (!AskUndoMemory() || list_is_empty(&picked_objects))
        return;
    Object* reference = pick_node_object(picked_objects.head);
    Actor* referenceActor = reference->actor;
    Object* referenceThen =
        referenceActor ? evaluator.BuildActor(referenceActor, frame, 0) : nullptr;
    if (!referenceThen) {
        error_printf2("Error: can't set up object %s from frame %ld\n", reference->name,
                      long(frame));
        return;
    }
    for (Node* n = picked_objects.head->next; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        Actor* actor = object->actor;
        if (!actor)
            continue;
        Object* then = evaluator.BuildActor(actor, frame, 0);
        if (!then) {
            error_printf2("Error: can't set up object %s from frame %ld\n", object->name,
                          long(frame));
            continue;
        }
        const FrameSize now{object->frame, object->size};
        const FrameSize placed{reset_relative_frame(kind, reference->frame, referenceThen->frame,
                                                    then->frame, object->frame),
                               object->size};
        carry_object(object, frame_map(now, placed), placed);
        evaluator.ReleaseBuilt(actor, then);
    }
    evaluator.ReleaseBuilt(referenceActor, referenceThen);
    EraseDirtyRects();
    UpdatePickedCaches();
    RestartSolidView();
    // Drawn over the scene in pick order, picked objects would cover one
    // another where they cross otherwise than the scene's order has them:
    // the scene is drawn anew.
    RedrawPicks();
}
