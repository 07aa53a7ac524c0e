// The interactive transform tool: targets, drags, steps and the end.
#include "editors/common/transform_tool.h"

#include "core/model/object_cache.h"
#include "editors/common/transform_elements.h"
#include "editors/common/transform_objects.h"
#include "platform/ui/command.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/tracking.h"

#include <QWidget>

namespace {

// Draw schemes of the wireframe drawing while the tool runs and after it.
constexpr int SCHEME_OBJECTS_RUNNING = 4;
constexpr int SCHEME_ELEMENTS_RUNNING = 12;
constexpr int SCHEME_OBJECTS = 0;
constexpr int SCHEME_POINTS = 8;
constexpr int SCHEME_KNOTS = 16;
constexpr int PICK_POINTS = 4;
constexpr int PICK_EDIT_PATH = 11;

bool object_picked(const List* picked, const Object* object)
{
    for (Node* n = picked->head; n->next; n = n->next)
        if (pick_node_object(n) == object)
            return true;
    return false;
}

void retrack(void* argument, Object* object, int preview)
{
    static_cast<TransformToolHost*>(argument)->ToolRetrack(object, preview);
}

} // namespace

CTransformTool::CTransformTool(TransformToolHost& host) : host(host) {}

CTransformTool::~CTransformTool()
{
    if (drawingOverScene) {
        host.ToolDrawOverScene(nullptr);
        host.ToolLiftPicks(0);
    }
}

int CTransformTool::Begin(int mode, int noDeformations, int axesOnly, int local, int groupMode,
                          int askUndo)
{
    if (state.active)
        return 0;
    state.editorKind = host.ToolEditorKind();
    state.pickMode = host.ToolPickMode();
    state.noDeformations = noDeformations;
    state.axesOnly = axesOnly;
    state.local = local;
    state.groupMode = groupMode;
    state.askUndo = askUndo;
    transform_identity(&committed);
    committed.axesOnly = axesOnly;
    working = committed;
    state.amount = 0;
    state.drag = 0;
    delta = Vector{0, 0, 0};
    acceptedDelta = Vector{0, 0, 0};
    state.changed = state.changedBefore = 0;
    reference = FrameSize{identity_frame(), {1, 1, 1}};
    if (!Prepare())
        return 0;
    host.ToolSetRunning(this);
    state.active = 1;
    StartDrawing();
    // A deformation given at the start shows each picked object's box
    // through the deformation from the first drawing on, as a redraw draws
    // it, not the plain box with its hidden edges dashed.
    if (mode)
        SetMode(mode);
    if (state.deformation)
        ApplyWorking();
    DrawOverlay();
    return 1;
}

int CTransformTool::Prepare()
{
    List* picked = host.ToolPickedObjects();
    Object* current = host.ToolCurrentObject();
    if (state.pickMode == PICK_POINTS) {
        if (!current)
            return 0;
        target = TT_TARGET_POINTS;
        reference = FrameSize{current->frame, current->size};
        picked_points_centre(current, &reference.frame.origin);
        return 1;
    }
    if (state.pickMode == PICK_EDIT_PATH) {
        std::vector<uint16_t> knots, segments;
        std::vector<uint8_t> flags;
        host.ToolPickedKnots(&knots, &segments, &flags);
        if (!current || knots.empty() || knots[0] >= current->knot_count)
            return 0;
        target = TT_TARGET_KNOTS;
        const Knot& first = current->knots[knots[0]];
        reference = FrameSize{first.frame, current->size};
        if (current->knots[0].flags & 1) {
            reference.frame = current->frame;
            reference.frame.origin = first.frame.origin;
        }
        return 1;
    }
    if (list_is_empty(picked))
        return 0;
    Object* first = pick_node_object(picked->head);
    reference = FrameSize{first->frame, first->size};
    if (state.groupMode) {
        target = TT_TARGET_GROUP;
        return host.ToolBeginGroupMotion() ? 1 : 0;
    }
    target = TT_TARGET_OBJECTS;
    if (state.editorKind == TT_EDITOR_STAGE) {
        Object* camera = host.ToolCameraObject();
        if (camera && object_picked(picked, camera)) {
            for (Transform* tf : {&committed, &working}) {
                tf->reference = camera;
                tf->callback = retrack;
                tf->callbackArgument = &host;
            }
            state.camera = host.ToolCameraViewOn();
        }
    }
    return 1;
}

void CTransformTool::SetMode(int mode)
{
    transform_tool_set_mode(&state, mode);
    acceptedDelta = Vector{0, 0, 0};
    ShowStatus();
}

Vector CTransformTool::DeformDrag() const
{
    Vector drag = acceptedDelta;
    if (state.tracking)
        vadd(&drag, &drag, &delta);
    return drag;
}

int CTransformTool::OnCommand(unsigned id)
{
    if (id < ID_INTERACTIVE_AXES_ONLY || id > ID_INTERACTIVE_Z)
        return 0;
    const int oldMode = state.mode;
    const int wasDeforming = state.deformation;
    int action = transform_tool_command(&state, id, host.ToolShiftDown());
    // The commands that clear the amounts clear the deformation's drag too.
    if (state.mode != oldMode || id == ID_INTERACTIVE_LOCAL || id == ID_INTERACTIVE_WORLD ||
        (id >= ID_INTERACTIVE_X && id <= ID_INTERACTIVE_Z))
        acceptedDelta = Vector{0, 0, 0};
    switch (action) {
    case TT_ACTION_FINISH:
        Finish(1);
        return 1;
    case TT_ACTION_CANCEL:
        Finish(0);
        return 1;
    case TT_ACTION_AXES_ONLY:
        committed.axesOnly = working.axesOnly = state.axesOnly;
        break;
    default:
        break;
    }
    // A deformation's preview reads the tool's mode, axes, smooth flag and
    // amounts as they are now: a command that cleared the amounts (or
    // changed the others) leaves the box drawn for the deformation before
    // it, so the box is drawn again, as a redraw draws it.
    if ((wasDeforming || state.deformation) && !state.tracking) {
        EraseOverlay();
        if (state.deformation)
            ApplyWorking();
        DrawOverlayFull();
        host.ToolRedrawViews();
    }
    ShowStatus();
    return 1;
}

int CTransformTool::OnUpdateCommand(CCmdUI* ui)
{
    if (ui->id < ID_INTERACTIVE_AXES_ONLY || ui->id > ID_INTERACTIVE_Z)
        return 0;
    TransformToolUpdate u = transform_tool_update(state, ui->id);
    ui->Enable(u.enabled != 0);
    ui->SetCheck(u.check);
    return 1;
}

int CTransformTool::OnKey(int key)
{
    unsigned id = transform_tool_key_command(key);
    if (!id)
        return 0;
    if (host.ToolCommandEnabled(id))
        OnCommand(id);
    return 1;
}

int CTransformTool::Track(QWidget* window, int paneIndex, int x, int y)
{
    if (state.tracking || capture_widget() || !window)
        return 0;
    if (paneIndex == 0 && (state.camera || (state.uses3DPoint && host.ToolSolidViewOn())))
        return 0;
    pane = paneIndex;
    state.changedBefore = state.changed;
    if (state.uses3DPoint) {
        host.ToolScreenToWorld(pane, x, y, &startPoint);
        currentPoint = startPoint;
        host.ToolShowCoordinates(&startPoint);
        delta = Vector{0, 0, 0};
    } else {
        startX = x;
        state.drag = 0;
        ShowStatus();
    }
    state.tracking = 1;
    state.pendingStep = 1;
    TrackHandlers handlers;
    handlers.on_move = [this](QPoint p) { OnMouseMove(p.x(), p.y()); };
    handlers.on_idle = [this]() {
        if (state.pendingStep) {
            state.pendingStep = 0;
            IdleStep();
            host.ToolRedrawViews();
        }
        return false;
    };
    int result = track_mouse(window, handlers);
    state.tracking = 0;
    EndDrag(result == TRACK_ACCEPTED);
    return 1;
}

void CTransformTool::OnMouseMove(int x, int y)
{
    if (state.uses3DPoint) {
        Vector world, d;
        host.ToolScreenToWorld(pane, x, y, &world);
        vsub(&d, &world, &startPoint);
        if (d.x == delta.x && d.y == delta.y && d.z == delta.z)
            return;
        currentPoint = world;
        host.ToolShowCoordinates(&world);
        delta = d;
    } else {
        if (x - startX == state.drag)
            return;
        state.drag = x - startX;
    }
    state.pendingStep = 1;
    state.pendingApply = 1;
}

void CTransformTool::IdleStep()
{
    EraseOverlay();
    if (state.tracking && state.pendingApply) {
        state.pendingApply = 0;
        ComputeWorking();
        dirty = 1;
    }
    ShowStatus();
    if (dirty)
        ApplyWorking();
    DrawOverlayFull();
}

void CTransformTool::ComputeWorking()
{
    TransformDragInput in;
    in.reference = reference;
    transform_frame(&committed, &in.reference.frame);
    in.delta = delta;
    in.pane = pane;
    if (pane == 0)
        host.ToolCameraScreenAxes(&in.screenX, &in.screenY);
    transform_tool_compute(state, in, &committed, &working);
}

void CTransformTool::ApplyWorking()
{
    dirty = 0;
    if (state.deformation) {
        host.ToolPreviewDeformation(*this);
        return;
    }
    switch (target) {
    case TT_TARGET_POINTS:
        if (Object* current = host.ToolCurrentObject())
            preview_picked_points(&working, current);
        break;
    case TT_TARGET_KNOTS: {
        std::vector<uint16_t> knots, segments;
        std::vector<uint8_t> flags;
        host.ToolPickedKnots(&knots, &segments, &flags);
        // The path keeps its knots as they were until the tool finishes, so
        // the preview starts from them as they are now: a command while the
        // tool runs (Sort renumbers them) leaves no stale copy behind.
        Object* current = host.ToolCurrentObject();
        if (!current)
            break;
        knotPreview.assign(current->knots, current->knots + current->knot_count);
        transform_picked_knots(&working, knotPreview.data(), static_cast<int>(knotPreview.size()),
                               knots.data(), static_cast<int>(knots.size()), segments.data(),
                               static_cast<int>(segments.size()),
                               flags.size() >= knotPreview.size() ? flags.data() : nullptr);
        host.ToolShowKnots(knotPreview.data(), static_cast<int>(knotPreview.size()));
        break;
    }
    case TT_TARGET_GROUP:
        host.ToolPreviewGroupMotion(&working, state.groupMove, state.groupRotate);
        break;
    default:
        preview_picked_objects(&working, host.ToolPickedObjects(), state.pickMode);
        break;
    }
}

void CTransformTool::EndDrag(int accepted)
{
    if (accepted && state.pendingApply) {
        state.pendingApply = 0;
        ComputeWorking();
        dirty = 1;
    }
    EraseOverlay();
    if (!accepted) {
        state.pendingApply = 0;
        state.changed = state.changedBefore;
        working = committed;
        if (target == TT_TARGET_GROUP)
            host.ToolRestoreGroupFrames();
        ApplyWorking();
        state.drag = 0;
        delta = Vector{0, 0, 0};
        startPoint = currentPoint = Vector{0, 0, 0};
    } else if (dirty) {
        ApplyWorking();
    }
    DrawOverlayFull();
    if (accepted) {
        AccumulateDrag();
        // A deformation's preview reads the drags accumulated so far: it is
        // drawn again with this drag counted, as a redraw draws it.
        if (state.deformation) {
            EraseOverlay();
            DrawOverlayFull();
        }
    }
    ShowStatus();
}

void CTransformTool::AccumulateDrag()
{
    if (!state.uses3DPoint)
        state.amount += state.drag;
    else if (state.deformation)
        vadd(&acceptedDelta, &acceptedDelta, &delta);
    state.drag = 0;
    delta = Vector{0, 0, 0};
    if (target == TT_TARGET_GROUP)
        host.ToolSaveGroupFrames(&working);
    state.changed = state.changedBefore = 1;
    transform_orthonormalize(&working, &committed);
}

int CTransformTool::Finish(int apply)
{
    if (state.tracking)
        return 0;
    StopDrawing();
    int committedOk = apply ? Commit() : 0;
    if (!committedOk) {
        UpdateCaches();
        // A solid view built while the tool ran (after a full redraw, a new
        // layout or size) shows the targets where the tool had them: it is
        // built again from the targets as they are.
        host.ToolRestartSolidView();
    }
    RedrawResult();
    host.ToolStatusText(std::string());
    host.ToolSetRunning(nullptr);
    state.active = 0;
    if (state.editorKind == TT_EDITOR_STAGE) {
        // A tool given up leaves the knots as they were: the path is
        // changed only when the move was kept.
        if (state.pickMode == PICK_EDIT_PATH) {
            if (committedOk)
                host.ToolMarkPathChanged();
        } else {
            host.ToolRecordPickedActors();
        }
    }
    host.ToolFinished(committedOk);
    if (deleteOnFinish)
        delete this;
    return 1;
}

int CTransformTool::Commit()
{
    if (state.askUndo && !host.ToolAskUndo())
        return 0;
    Object* current = host.ToolCurrentObject();
    if (state.deformation) {
        host.ToolCommitDeformation(*this);
    } else if (target == TT_TARGET_POINTS) {
        if (current)
            transform_picked_points(&committed, current, host.ToolHooks());
    } else if (target == TT_TARGET_KNOTS) {
        std::vector<uint16_t> knots, segments;
        std::vector<uint8_t> flags;
        host.ToolPickedKnots(&knots, &segments, &flags);
        if (current) {
            transform_picked_knots(
                &committed, current->knots, current->knot_count, knots.data(),
                static_cast<int>(knots.size()), segments.data(), static_cast<int>(segments.size()),
                flags.size() >= static_cast<size_t>(current->knot_count) ? flags.data() : nullptr);
            update_object_cache(current, host.ToolHooks());
        }
    } else if (target == TT_TARGET_GROUP) {
        host.ToolApplyGroupMotion(state.groupMove, state.groupRotate);
    } else {
        transform_picked_objects(&committed, host.ToolPickedObjects(), state.pickMode,
                                 host.ToolHooks());
    }
    host.ToolRestartSolidView();
    if (state.camera) {
        host.ToolSetupPerspCamera();
    }
    return 1;
}

void CTransformTool::UpdateCaches()
{
    Object* current = host.ToolCurrentObject();
    switch (target) {
    case TT_TARGET_POINTS:
        if (current) {
            update_picked_point_cache(current);
            drop_shade_data(current, host.ToolHooks());
        }
        break;
    case TT_TARGET_KNOTS:
        host.ToolShowKnots(nullptr, 0);
        break;
    case TT_TARGET_GROUP:
        host.ToolRestoreGroupFrames();
        break;
    default:
        update_picked_caches(host.ToolPickedObjects(), host.ToolHooks());
        break;
    }
}

void CTransformTool::RedrawResult()
{
    host.ToolRedrawResult(target, state.camera);
    if (target == TT_TARGET_GROUP)
        host.ToolEndGroupMotion();
}

void CTransformTool::StartDrawing()
{
    host.ToolDrawOverScene(this);
    drawingOverScene = 1;
    host.ToolEraseOverlay(target);
    const bool elements = target == TT_TARGET_POINTS || target == TT_TARGET_KNOTS;
    host.ToolSetDrawScheme(elements ? SCHEME_ELEMENTS_RUNNING : SCHEME_OBJECTS_RUNNING);
    // The moved points or knots, with the edges or segments that end at
    // them, show in the overlay alone from now on. Taking them out of the
    // other planes pixel by pixel would also take the pixels of the lines
    // they cross, so the scene is drawn afresh under the running scheme.
    if (elements) {
        host.ToolLiftPicks(1);
        host.ToolRedrawScene();
    }
    // A group moving at its joints shows as its boxes, axes and links alone
    // while the tool runs: every member leaves its wireframe, as the scene
    // draws a member of the overlay. Erasing the wires pixel by pixel would
    // take the pixels of other objects' lines they cross, so the scene is
    // drawn afresh with the group in the overlay.
    if (target == TT_TARGET_GROUP) {
        DrawOverlay();
        host.ToolRedrawScene();
    }
}

void CTransformTool::StopDrawing()
{
    host.ToolDrawOverScene(nullptr);
    drawingOverScene = 0;
    host.ToolLiftPicks(0);
    host.ToolCommitOverlay(target);
    host.ToolSetDrawScheme(target == TT_TARGET_POINTS  ? SCHEME_POINTS
                           : target == TT_TARGET_KNOTS ? SCHEME_KNOTS
                                                       : SCHEME_OBJECTS);
}

void CTransformTool::DrawOverlay()
{
    host.ToolDrawOverlay(target, state.camera);
}

void CTransformTool::EraseOverlay()
{
    host.ToolEraseOverlay(target);
}

void CTransformTool::DrawOverlayFull()
{
    host.ToolDrawOverlay(target, state.camera);
}

void CTransformTool::BeforeSceneRedraw()
{
    if (target == TT_TARGET_POINTS || target == TT_TARGET_KNOTS) {
        // The scene leaves out the picked points or knots and the lines
        // that end at them, which the tool draws in the overlay plane after
        // it: the preview goes into their drawing records for that.
        EraseOverlay();
        ApplyWorking();
        return;
    }
    if (target != TT_TARGET_OBJECTS)
        return;
    EraseOverlay();
    UpdateCaches();
}

void CTransformTool::AfterSceneRedraw()
{
    if (target == TT_TARGET_POINTS || target == TT_TARGET_KNOTS) {
        // The scene left the moved elements out: its overlay plane, kept
        // here, is what the next step's erasing puts back.
        host.ToolKeepSceneOverlay();
        DrawOverlayFull();
        return;
    }
    // The scene drew a moving group's boxes among the other objects in its
    // order of states: an object drawn after them (a highlighted one) took
    // their pixels where its lines cross them. Every step of the tool draws
    // the group over the whole scene, so the redraw does too.
    if (target == TT_TARGET_GROUP) {
        DrawOverlayFull();
        return;
    }
    if (target != TT_TARGET_OBJECTS)
        return;
    ApplyWorking();
    DrawOverlayFull();
}

void CTransformTool::ShowStatus()
{
    host.ToolStatusText(transform_tool_status_text(state));
}
