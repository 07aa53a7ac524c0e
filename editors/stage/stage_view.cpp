// The Stage editor's view commands: the camera view and the views from a
// light, an axis or an object, the camera and light lines, bluing, Quick
// Stage, the automatic backdrop, the backdrop commands on the other panes,
// and the shown layers.
#include "core/kernel/messages.h"
#include "core/model/actor.h"
#include "core/model/object_cache.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_command_table.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/dialogs/layer_list_dlg.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_ids.h"

namespace {

// Light objects without a shape cannot be looked from.
bool unshaped_light(const Object* object)
{
    const uint16_t kind = object->type & 0x0700;
    return kind == 0x0100 || kind == 0x0500;
}

} // namespace

// --- The camera view ----------------------------------------------------------------

void CStageEditor::SetCameraView(int on)
{
    EditorHost* host = Host();
    if (on) {
        if (!cameraView && host) {
            // The view the camera view replaces comes back when it ends.
            const PaneViewSetup& view = host->ViewSetup();
            savedCamera =
                SavedPerspCamera{view.camera, view.centre, view.viewDistance, view.zoomRatio};
            savedCameraValid = 1;
        }
        cameraView = 1;
    } else {
        cameraView = 0;
        viewFrom = nullptr;
        viewFromName.clear();
        RestoreSavedCamera();
        if (autoBackdrop)
            ClearBackdrop(PANE_PERSPECTIVE);
    }
    SetupPerspCamera();
    fullRedrawPending = 1;
}

void CStageEditor::RestoreSavedCamera()
{
    EditorHost* host = Host();
    if (savedCameraValid && host) {
        PaneViewSetup& view = host->ViewSetup();
        view.camera = savedCamera.camera;
        view.centre = savedCamera.centre;
        view.viewDistance = savedCamera.viewDistance;
        view.zoomRatio = savedCamera.zoomRatio;
    }
    savedCameraValid = 0;
}

void CStageEditor::OnCameraView()
{
    SetCameraView(!cameraView);
}

void CStageEditor::OnCameraLines()
{
    lineFlags ^= 1;
    RedrawScene(1, 1);
}

void CStageEditor::OnLightLines()
{
    lineFlags ^= 2;
    RedrawScene(1, 1);
}

void CStageEditor::OnBluing()
{
    bluing = !bluing;
    // Bluing takes the grid's place: the panes are cleared, and the grid
    // comes back when bluing ends.
    RedrawScene(1, 0);
    RedrawViews(1);
}

void CStageEditor::OnQuickStage()
{
    quickStage = !quickStage;
    if (!quickStage) {
        // Every object is read and built in full again.
        evaluator.ClearObjectCache();
        GotoFrame(currentFrame);
        return;
    }
    for (Object* o = first_object(&objectList); o; o = next_object(o, &objectList))
        if (object_shape(o) == SHAPE_SPHERE || object_shape(o) == SHAPE_PLAIN)
            o->flags |= OBJ_FIXED_BOX;
    RedrawScene(1, 1);
}

void CStageEditor::OnLightView()
{
    CActorListDlg dialog(DialogParent());
    dialog.caption = "Lightsource View";
    dialog.actors = &actors;
    // The camera, which the evaluator keeps at the head of the list.
    dialog.options.excluded =
        list_is_empty(&actors) ? nullptr : reinterpret_cast<Actor*>(actors.head);
    for (;;) {
        dialog.selected = cameraView ? viewFrom : nullptr;
        if (!RunActorList(dialog))
            return;
        Actor* chosen = dialog.selected;
        if (!chosen || !(chosen->flags & (ACTOR_LIGHT | ACTOR_AXIS))) {
            error_message("Must be from \"stage\" light or \"stage\" axis");
            continue;
        }
        if ((chosen->flags & ACTOR_LIGHT) && chosen->object && unshaped_light(chosen->object)) {
            error_message("Must be a shaped light source");
            continue;
        }
        SetCameraView(1);
        viewFrom = chosen;
        viewFromName = chosen->name;
        SetupPerspCamera();
        if (perspMode != PERSP_EDIT)
            RestartSolidView();
        else
            RedrawScene(1, 1);
        return;
    }
}

void CStageEditor::OnObjectView()
{
    EditorHost* host = Host();
    if (!host)
        return;
    CActorListDlg dialog(DialogParent());
    dialog.caption = "View From Object";
    dialog.actors = &actors;
    dialog.selected = cameraView ? viewFrom : nullptr;
    if (!RunActorList(dialog) || !dialog.selected || !dialog.selected->object)
        return;
    const Object* object = dialog.selected->object;
    const Vector origin =
        object->cache ? object->cache->entries[CACHE_ORIGIN].world : object->frame.origin;
    const Vector target = host->ViewSetup().centre;
    if (origin.x == target.x && origin.y == target.y && origin.z == target.z) {
        error_message("Can't use object at center of views");
        return;
    }
    ViewFromCamera placed;
    if (!view_from_object_camera(origin, target, host->ViewSetup().camera.axes, &placed))
        return;
    // The view stays where it is put: the free view, no camera view.
    SetCameraView(0);
    PaneViewSetup& view = host->ViewSetup();
    view.centre = target;
    view.camera = placed.camera;
    view.viewDistance = placed.distance;
    SetupPerspCamera();
    if (perspMode != PERSP_EDIT)
        RestartSolidView();
    else
        RedrawScene(1, 1);
}

// --- Backdrops ------------------------------------------------------------------------

void CStageEditor::SetAutoBackdrop()
{
    if (!autoBackdrop || (layout != 0 && layout != LAYOUT_QUAD_PANES))
        return;
    const SceneGlobals& g = scene.globals;
    if (g.backdrop[0] && cameraView && !viewFrom)
        LoadBackdrop(PANE_PERSPECTIVE, g.backdrop, int(g.backdrop_frame), 1);
    else
        ClearBackdrop(PANE_PERSPECTIVE);
}

void CStageEditor::OnAutoBackdrop()
{
    autoBackdrop = !autoBackdrop;
    if (autoBackdrop)
        SetAutoBackdrop();
    else
        ClearBackdrop(PANE_PERSPECTIVE);
}

void CStageEditor::OnBackdropCommand()
{
    // The base's backdrop commands, on any pane but the auto backdrop's.
    if (const ViewCommand* row = find_view_command(RunningCommand()); row && row->handler)
        row->handler(*this);
}

// --- Layers --------------------------------------------------------------------------------

void CStageEditor::RebuildAfterLayers()
{
    if (list_is_empty(&actors))
        return;
    ClearAllPicks(this);
    ClearHighlights();
    ResetSolidView();
    evaluator.frame = uint16_t(currentFrame);
    evaluator.subFrame = 0;
    evaluator.BuildAllActors(0);
    if (!PrepareBuiltObjects(&objectList))
        evaluator.FreeOutput();
    if (cameraView && viewFrom && !viewFrom->object)
        SetCameraView(0);
    if (cameraView)
        SetupPerspCamera();
    RedrawScene(1, 1);
}

void CStageEditor::OnLayersSpecify()
{
    CLayerListDlg dialog(DialogParent());
    dialog.layers = layers;
    if (dialog.DoModal() != int(IDOK))
        return;
    layers = dialog.layers;
    RebuildAfterLayers();
}

void CStageEditor::OnLayersAddRemove()
{
    const bool add = RunningCommand() == ID_LAYERS_ADD;
    CActorListDlg dialog(DialogParent());
    dialog.actors = &actors;
    dialog.multipleChoice = true;
    dialog.options.listWithoutObject = true;
    dialog.options.markWithoutObject = true;
    if (!RunActorList(dialog))
        return;
    for (Node* n = actors.head; n->next; n = n->next) {
        Actor* actor = reinterpret_cast<Actor*>(n);
        if (!(actor->flags & ACTOR_CHOSEN))
            continue;
        actor->flags &= uint16_t(~ACTOR_CHOSEN);
        // A layer word above 99 (from a file) stands for layer 0.
        show_layer(&layers, effective_layer(actor->layer), add);
    }
    RebuildAfterLayers();
}
