/*
 * Runs the Stage editor on top of the 3D editor base. It owns the project's actor list, builds the
 * current frame's objects through an evaluator wired in the constructor, and routes menu commands
 * through the command table. Command state is judged on RuleState, a snapshot taken anew each time
 * the UI state is asked for. Undo extends the base's copy with the frame count, looping, current
 * frame, layers and path flag, then re-syncs the evaluator, the scene globals and the chosen view
 * actor. Drawing settings are copied from the editor's flags before each redraw and camera setup.
 */
#include "editors/stage/stage_editor.h"

#include "core/model/actor.h"
#include "display/pane_canvas.h"
#include "editors/common/editor_host.h"
#include "editors/common/editor_ids.h"
#include "editors/common/transform_camera.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "platform/ui/command_ids.h"

namespace {

constexpr unsigned kIndicators[] = {0,
                                    ID_INDICATOR_TEXT_1,
                                    ID_INDICATOR_TEXT_2,
                                    ID_INDICATOR_TEXT_3,
                                    ID_INDICATOR_TEXT_4,
                                    ID_INDICATOR_FRAME,
                                    ID_INDICATOR_PICK,
                                    ID_INDICATOR_MULTI,
                                    ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {ID_INDICATOR_TEXT_1, ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3,
                                   ID_INDICATOR_TEXT_4};

constexpr EditorIdentity kIdentity = editor_identity(EDITOR_STAGE, IDR_STAGE_MENU, IDS_STAGE_TITLE,
                                                     ID_STAGE_EDITOR, kIndicators, kTextPanes);

// These three ids start the transform tool. While no tool runs, every other id in the interactive
// range stays disabled, as OnCmdMsg shows.
bool is_tool_operation(unsigned id)
{
    return id == ID_INTERACTIVE_MOVE || id == ID_INTERACTIVE_ROTATE || id == ID_INTERACTIVE_SCALE;
}

// The base's Pick menu commands that change the picks or the highlight.
bool redraws_picks(unsigned id)
{
    // OnCmdMsg runs these through the base class and redraws the picks only when the base took the
    // command.
    switch (id) {
    case ID_HIGHLIGHT_FIRST:
    case ID_HIGHLIGHT_NEXT:
    case ID_HIGHLIGHT_PREV:
    case ID_PICK_HIGHLIGHTED:
    case ID_UNPICK_HIGHLIGHTED:
    case ID_UNPICK_LAST:
        return true;
    default:
        return false;
    }
}

} // namespace

const EditorClass CStageEditor::classCStageEditor = {"CStageEditor", create_editor<CStageEditor>};

CStageEditor::CStageEditor() : C3DEditor(kIdentity)
{
    list_new(&actors);
    // The evaluator builds the current frame into the editor's object list,
    // from the project's actors, through the shown layers, into the scene.
    evaluator.actorList = &actors;
    evaluator.outputList = &objectList;
    evaluator.scene = &scene;
    evaluator.layerMask = layers.bytes;
    evaluator.hooks = Hooks();
    // The lambda captures this, but the evaluator belongs to this editor object, so it never
    // outlives the editor.
    evaluator.loadObjectFile = [this](const char* fileName, List* into) {
        return LoadObjectFile(fileName, into);
    };
    evaluator.objectCache.enabled = false;
    // Sets the frame range to 1..frameCount and looping from the editor's starting fields.
    SyncEvaluator();
    // Both companion sets shown build here: the Action editor's and the one without it. RuleState
    // asks the set in use for HasActionEditor to decide STAGE_ACTION_DIALOG.
    companions = make_stage_companions();
    // It offers to reopen the last project once the program is idle.
    pendingFirstIdle = 1;
}

CStageEditor::~CStageEditor()
{
    // The scene's global effects are the GLOBALS actor's bars, not its own.
    ClearSceneBars();
    // Frees in this order: the undo copy, then the built frame objects with the editor's hooks,
    // then the actors.
    FreeUndo();
    free_object_list(&objectList, Hooks());
    free_actor_list(&actors);
}

void CStageEditor::ClearSceneBars()
{
    // Only the slots are nulled and no bar is freed. Deactivate does this before freeing the
    // actors, so the scene never points into freed bars.
    for (Bar*& bar : scene.global_bars)
        bar = nullptr;
}

void CStageEditor::RefreshSceneGlobals()
{
    // Rebuilds the global bars for the current frame. It clears them and resets the frame globals
    // at sub-frame 0. It then builds from the GLOBALS actor only when that actor exists and the
    // frame is at least 1.
    ClearSceneBars();
    evaluator.frame = uint16_t(currentFrame);
    evaluator.subFrame = 0;
    evaluator.ResetFrameGlobals();
    if (Actor* globals = find_actor(GLOBALS_ACTOR_NAME, &actors); globals && currentFrame > 0)
        evaluator.BuildGlobals(globals, currentFrame, 0);
}

void CStageEditor::SyncEvaluator()
{
    evaluator.firstFrame = 1;
    // lastFrame narrows frameCount to int16_t. Call this after any change to frameCount or
    // looping, as RestoreUndo does.
    evaluator.lastFrame = int16_t(frameCount);
    evaluator.looping = looping;
}

// --- Life in the frame -------------------------------------------------------------

int CStageEditor::Activate(EditorHost& host)
{
    if (!C3DEditor::Activate(host))
        return 0;
    evaluator.messageWindow = host.Window();
    const StageMemory memory = host.StageProfile();
    // The remembered camera view is applied only while this editor's own view is off. The current
    // perspective view is saved first, so RestoreSavedCamera can bring it back.
    if (memory.cameraView && *memory.cameraView && !cameraView) {
        // The view the camera view replaces comes back when it ends.
        const PaneViewSetup& view = host.ViewSetup();
        savedCamera = SavedPerspCamera{view.camera, view.centre, view.viewDistance, view.zoomRatio};
        savedCameraValid = 1;
        cameraView = 1;
    }
    SyncDrawing();
    ShowFrameNumber();
    return 1;
}

void CStageEditor::Deactivate()
{
    // The next Stage editor starts with the camera view as this one leaves it;
    // the other editors get the view the camera view replaced.
    if (EditorHost* host = Host()) {
        // A null profile pointer means nothing is remembered.
        if (int* remembered = host->StageProfile().cameraView)
            *remembered = cameraView;
        RestoreSavedCamera();
    }
    // A running tool records into the actors as it ends, before they go.
    if (transformTool)
        FinishTransformTool();
    ClearSceneBars();
    // Actors are freed only after the scene bars are cleared and the tool has finished, since both
    // point into them. viewFrom is nulled because it pointed at one of them.
    free_actor_list(&actors);
    viewFrom = nullptr;
    C3DEditor::Deactivate();
}

QWidget* CStageEditor::DialogParent()
{
    // Without a host the dialogs get no parent.
    return Host() ? Host()->Window() : nullptr;
}

bool CStageEditor::RunActorList(CActorListDlg& dialog)
{
    return dialog.DoModal() == int(IDOK);
}

// --- Commands -----------------------------------------------------------------------

StageRuleState CStageEditor::RuleState()
{
    StageRuleState s;
    s.toolRunning = transformTool ? 1 : 0;
    s.pickMode = pick_mode;
    // Counts nodes up to the one whose next is null, so that final node is an end marker, not an
    // actor. With two actors the loop visits head and second and stops at the marker, giving 2; an
    // empty list gives 0.
    for (Node* n = actors.head; n->next; n = n->next)
        ++s.actorCount;
    s.projectNamed = projectName.empty() ? 0 : 1;
    s.frameCount = frameCount;
    s.currentFrame = currentFrame;
    // Only 0 or 1, not a count: whether the frame holds any object.
    s.objectCount = list_is_empty(&objectList) ? 0 : 1;
    s.pickedCount = picked_count;
    // With nothing picked the first-picked fields keep type 0, knots 0 and actor flags -1.
    if (!list_is_empty(&picked_objects)) {
        const Object* first = pick_node_object(picked_objects.head);
        s.firstPickedType = first->type;
        s.firstPickedKnots = first->knot_count;
        s.firstPickedActorFlags = first->actor ? first->actor->flags : -1;
    }
    if (!list_is_empty(&actors)) {
        // The head actor is the camera, so its object's OBJ_PICKED flag gives cameraPicked. With
        // no object, cameraPicked stays 0.
        const Object* camera = reinterpret_cast<Actor*>(actors.head)->object;
        s.cameraPicked = camera && (camera->flags & OBJ_PICKED) ? 1 : 0;
    }
    s.pickedKnots = path.picked_knot_count;
    s.pathKnots = path.knot_count;
    s.undoAvailable = undo.available;
    s.cameraView = cameraView;
    s.lineFlags = lineFlags;
    s.bluing = bluing;
    s.quickStage = quickStage;
    s.autoBackdrop = autoBackdrop;
    s.layout = layout;
    // Without a host the pane kind keeps its default of 1, the front pane.
    if (EditorHost* host = Host())
        s.activePaneKind = host->CurrentPaneKind();
    s.backdrop = ViewState().backdrop;
    s.actionEditor = companions && companions->HasActionEditor() ? 1 : 0;
    return s;
}

bool CStageEditor::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    // Ids in this range are taken here only while no tool runs. With a tool running they go on
    // down the route.
    if (id >= ID_INTERACTIVE_AXES_ONLY && id <= ID_INTERACTIVE_Z && !transformTool) {
        // Without the tool only its three operations are offered: they start it.
        if (info) {
            info->target = this;
            return true;
        }
        if (code == CN_UPDATE_COMMAND_UI) {
            auto* ui = static_cast<CCmdUI*>(extra);
            if (!ui)
                return false;
            // Only move, rotate and scale can be enabled, and then only under STAGE_INTERACTIVE.
            // The other ids in the range stay disabled and unchecked.
            ui->Enable(is_tool_operation(id) && stage_rule_enabled(STAGE_INTERACTIVE, RuleState()));
            ui->SetCheck(0);
            return true;
        }
        if (code == CN_COMMAND)
            OnInteractiveCommand(id);
        // Any code other than an update or a command is declined.
        return code == CN_COMMAND;
    }
    // Handler queries and UI updates for these ids fall through to the later branches; only a
    // plain command triggers the redraw.
    if (code == CN_COMMAND && !info && redraws_picks(id)) {
        const bool taken = C3DEditor::OnCmdMsg(id, code, extra, info);
        if (taken)
            RedrawPicks();
        return taken;
    }
    if (const StageCommand* row = find_stage_command(id)) {
        // The UI lambda takes a fresh RuleState on each call. The run lambda hands runningCommand_
        // to run_table_row.
        return dispatch_command_row(
            *this, *row, code, extra, info, [&] { return stage_command_ui(*row, RuleState()); },
            [&] { run_table_row(*this, *row, runningCommand_); });
    }
    return C3DEditor::OnCmdMsg(id, code, extra, info);
}

// --- Undo -------------------------------------------------------------------------------

int CStageEditor::SaveUndo()
{
    // The project fields are stored only after the base has saved its copy. If the base fails, the
    // method returns 0 with nothing stored.
    if (!C3DEditor::SaveUndo())
        return 0;
    undoProject.frameCount = frameCount;
    undoProject.looping = looping;
    undoProject.currentFrame = currentFrame;
    undoProject.layers = layers;
    return 1;
}

void CStageEditor::FreeUndo()
{
    undoProject.frameCount = 0;
    undoProject.looping = 0;
    undoProject.currentFrame = 0;
    undoProject.pathChanged = 0;
    undoProject.layers = all_layers();
    C3DEditor::FreeUndo();
}

int CStageEditor::HoldUndo()
{
    // Returns the modified flag as it was and also stores it in undo.modified. In Edit Path mode
    // the path flag is set instead of modified, and its old value waits in undoProject. For
    // example, with modified 0 in Pick Groups mode, the method returns 0 and modified becomes 1.
    const int previous = modified;
    undo.modified = previous;
    undoProject.pathChanged = pathChanged;
    if (pick_mode == PICK_EDIT_PATH)
        pathChanged = 1;
    else
        modified = 1;
    return previous;
}

int CStageEditor::RestoreUndo()
{
    if (!C3DEditor::RestoreUndo())
        return 0;
    // Swapping leaves the replaced values in undoProject instead of dropping them.
    std::swap(pathChanged, undoProject.pathChanged);
    std::swap(currentFrame, undoProject.currentFrame);
    std::swap(frameCount, undoProject.frameCount);
    std::swap(looping, undoProject.looping);
    std::swap(layers, undoProject.layers);
    // Frame count, frame and layers may all have changed, so the evaluator, the scene globals and
    // viewFrom are refreshed in that order.
    SyncEvaluator();
    RefreshSceneGlobals();
    RefindViewFrom();
    return 1;
}

// --- The perspective camera and the drawing ------------------------------------------

Actor* CStageEditor::CameraActor() const
{
    if (viewFrom)
        return viewFrom;
    // The chosen view actor comes first; otherwise the head actor, the camera. The result is null
    // only with no choice and no actors.
    return list_is_empty(&actors) ? nullptr : reinterpret_cast<Actor*>(actors.head);
}

void CStageEditor::RefindViewFrom()
{
    if (!viewFrom && viewFromName.empty())
        return;
    // The chosen actor is looked up again by its kept name. A name no longer found clears the
    // choice and turns the camera view off.
    viewFrom = find_actor(viewFromName.c_str(), &actors);
    if (!viewFrom) {
        viewFromName.clear();
        SetCameraView(0);
    }
}

void CStageEditor::SyncDrawing()
{
    drawing.stageDisplayFlags = lineFlags;
    // Bluing also serves as the grid suppression flag.
    drawing.stageGridSuppressed = bluing;
    drawing.cameraViewOn = cameraView;
    const Actor* camera = CameraActor();
    drawing.cameraObject = camera ? camera->object : nullptr;
    drawing.isActorObject = [](const Object* o) { return o->actor != nullptr; };
}

void CStageEditor::SetupPerspCamera()
{
    EditorHost* host = Host();
    // inCameraSetup_ guards against re-entry: a nested call made during setup returns at once.
    if (!host || inCameraSetup_)
        return;
    inCameraSetup_ = 1;
    ResetSolidView();
    PaneViewSetup& view = host->ViewSetup();
    if (cameraView) {
        const Actor* actor = CameraActor();
        PerspCameraSource source;
        source.camera = actor ? actor->object : nullptr;
        source.chosenActor = viewFrom ? 1 : 0;
        CPaneCanvas* pane = GetView(layout == LAYOUT_QUAD_PANES ? PANE_PERSPECTIVE : 4);
        // A missing pane gives a height of 0.
        source.paneHeight = pane ? pane->proj.pixelHeight : 0;
        setup_persp_camera(&view, source);
        // The auto backdrop is set only while the perspective pane is visible.
        if (PerspPaneVisible())
            SetAutoBackdrop();
    } else {
        // With the camera view off, a default source sets up the free perspective camera.
        setup_persp_camera(&view, PerspCameraSource{});
    }
    host->UpdateViewScale();
    SyncDrawing();
    inCameraSetup_ = 0;
}

void CStageEditor::RedrawScene(int withGrid, int restart)
{
    // Flags changed since the last sync show up because the settings are copied before every
    // redraw.
    SyncDrawing();
    C3DEditor::RedrawScene(withGrid, restart);
}
