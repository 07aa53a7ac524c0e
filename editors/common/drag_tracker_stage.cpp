/*
 * Extends the camera drag for the Stage editor so that a camera actor's object follows the view.
 * BeginDrag chooses the actor, picks its object, finds the point to orbit and saves the object's
 * frame and size. During the drag, UpdateCamera orbits that point and ApplyCamera refreshes only
 * the object's cache. An accepted EndDrag writes the final frame and records it in the bars. Every
 * erase and draw step also handles the picked-object overlay.
 */
#include "editors/common/drag_tracker_stage.h"

#include "core/model/actor.h"
#include "core/model/object.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/pick_ops.h"

const Bar* alignment_bar_at(const Actor* actor, int frame)
{
    const Bar* previous = nullptr;
    for (const Node* n = actor->bars[BARS_ALIGNMENT].head; n->next; n = n->next) {
        const Bar* bar = reinterpret_cast<const Bar*>(n);
        // Bars are met in list order. With bars 0-10 and 20-30, frame 15 stops at the second bar
        // (unstarted) and returns the first, frame 25 returns the second, and frame 40 returns
        // null.
        if (bar->start > frame || bar->end >= frame)
            return bar->start <= frame ? bar : previous;
        previous = bar;
    }
    return nullptr;
}

CStageDragTracker::CStageDragTracker(StageDragHost& stage) : stage_(stage) {}

int CStageDragTracker::BeginDrag()
{
    // With the camera view off, cameraObject stays null and the drag behaves as the base one.
    if (!CDragTracker::BeginDrag())
        return 0;
    overlay = 0;
    cameraObject = nullptr;
    if (!stage_.CameraViewOn())
        return 1;
    actor = stage_.SelectedActor();
    fromList = 0;
    if (!actor) {
        List* actors = stage_.Actors();
        // The first actor is used when the list has one; fromList then keeps UpdateCameraObject
        // from halving size.x.
        actor = actors && actors->head->next ? reinterpret_cast<Actor*>(actors->head) : nullptr;
        fromList = 1;
    }
    if (!actor || !actor->object)
        return 1;
    cameraObject = actor->object;
    if (stage_.EditingPath())
        stage_.SavePathChanges(0);
    if (editor) {
        List* picked = &editor->picked_objects;
        // A pick of the camera object alone is kept; any other picks are replaced by the camera
        // object.
        const bool onlyCamera = picked->head->next && !picked->head->next->next &&
                                pick_node_object(picked->head) == cameraObject;
        if (!onlyCamera) {
            ClearAllPicks(editor);
            PickObject(editor, cameraObject, false);
        }
    }
    FindCameraTarget();
    overlay = stage_.QuickdrawFlag() != 1;
    savedFrame.frame = cameraObject->frame;
    savedFrame.size = cameraObject->size;
    return 1;
}

void CStageDragTracker::FindCameraTarget()
{
    const Bar* bar = alignment_bar_at(actor, stage_.CurrentFrame());
    const char* name = bar && bar_type(bar) == BAR_TRACK ? bar->name : stage_.CameraTargetName();
    const Actor* targetActor = name && *name ? find_actor(name, stage_.Actors()) : nullptr;
    if (targetActor && targetActor->object && view && view->viewDistance > 0) {
        target = targetActor->object->frame.origin;
        // A target 50 away with viewDistance 100 gives 0.5, so UpdateCamera keeps the camera at
        // half the view distance from it.
        distanceRatio = vdist(&target, &cameraObject->frame.origin) / view->viewDistance;
    } else if (view) {
        // Without a target, the drag orbits the point viewDistance ahead along the view camera's Y
        // axis, at ratio 1.
        vaddscaled(&target, &view->camera.origin, view->viewDistance, &view->camera.axes.Y);
        distanceRatio = 1.0;
    }
}

void CStageDragTracker::UpdateCamera()
{
    CDragTracker::UpdateCamera();
    // Moves the origin from the base's view centre to the tracked target, at the scaled distance.
    if (cameraObject)
        vaddscaled(&camera.frame.origin, &target, -camera.viewDistance * distanceRatio,
                   &camera.frame.axes.Y);
}

void CStageDragTracker::UpdateCameraObject()
{
    if (!cameraObject || !view)
        return;
    copy_frame(&cameraObject->frame, &camera.frame);
    const double across = view->viewScale * camera.zoomRatio;
    const double up = view->verticalViewScale * camera.zoomRatio;
    // A pane 400 wide with viewScale 2 and zoom 1 gives 200, halved to 100 for a selected actor.
    double x = across > 0 ? paneWidth / across : cameraObject->size.x;
    if (!fromList)
        x /= 2;
    cameraObject->size.x = float(x);
    cameraObject->size.y = float(camera.viewDistance);
    if (up > 0)
        cameraObject->size.z = float(paneHeight / up);
}

void CStageDragTracker::ApplyCamera()
{
    CDragTracker::ApplyCamera();
    if (!cameraObject)
        return;
    // The object takes the camera only long enough to refresh its cache and is then put back, so
    // its stored frame and size change only in EndDrag.
    const AxisFrame frame = cameraObject->frame;
    const Vector size = cameraObject->size;
    UpdateCameraObject();
    if (editor)
        editor->UpdateObjectCache(cameraObject);
    cameraObject->frame = frame;
    cameraObject->size = size;
}

int CStageDragTracker::EndDrag(int result)
{
    if (cameraObject) {
        // The old place is restored before AskUndoMemory. A false answer turns the drag into a
        // cancel, which the base EndDrag also applies to the view.
        cameraObject->frame = savedFrame.frame;
        cameraObject->size = savedFrame.size;
        if (editor)
            editor->UpdateObjectCache(cameraObject);
        if (result && editor && !editor->AskUndoMemory())
            result = 0;
        if (result) {
            UpdateCameraObject();
            if (editor)
                editor->UpdateObjectCache(cameraObject);
            stage_.RecordPickedActors(0);
        }
    }
    return CDragTracker::EndDrag(result);
}

void CStageDragTracker::DrawOverlay()
{
    if (overlay && editor)
        editor->Drawing().DrawPickedOverlay();
}

void CStageDragTracker::EraseOverlay()
{
    if (overlay && editor)
        editor->Drawing().ClearPickedOverlay();
}

void CStageDragTracker::EraseDragView()
{
    CDragTracker::EraseDragView();
    EraseOverlay();
}

void CStageDragTracker::DrawDragView()
{
    CDragTracker::DrawDragView();
    DrawOverlay();
}

void CStageDragTracker::EraseBeforeUpdate()
{
    CDragTracker::EraseBeforeUpdate();
    EraseOverlay();
}

void CStageDragTracker::DrawAfterUpdate()
{
    CDragTracker::DrawAfterUpdate();
    DrawOverlay();
}

void CStageDragTracker::EraseAfterDrag()
{
    CDragTracker::EraseAfterDrag();
    EraseOverlay();
}
