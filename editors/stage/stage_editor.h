// The Stage editor: a project (a staging file) of actors with their action
// bars over frames 1 to 9999, shown one frame at a time. The objects in the
// panes are not stored in the project: the stage frame evaluator builds them
// for the current frame, and edits made to them are written back into the
// actors' bars. The editor adds to the 3D editor base the project's life
// cycle, the frame, the layers, the camera view, its command table
// (stage_command_table.h) and the hand-over to the Action editor.
#pragma once

#include "animation/stage_evaluator.h"
#include "core/model/scene.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/drag_tracker_stage.h"
#include "editors/stage/layer_set.h"
#include "editors/stage/stage_command_rules.h"
#include "editors/stage/stage_command_table.h"
#include "editors/stage/stage_companions.h"
#include "editors/stage/stage_placement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CActorListDlg;
struct FileDialogRequest;
struct LassoTable;

// Draw scheme of path editing.
constexpr int STAGE_SCHEME_PATH = 16;

// The preference of a project path; longer paths are not offered again.
constexpr std::size_t STAGE_PATH_LIMIT = 259;

// What WriteProject and SaveModified answer besides the message-box results.
enum StageWriteResult {
    STAGE_WRITTEN = 1,
    STAGE_CANCELLED = 2, // Abort, Cancel, or no name
    STAGE_IGNORED = 5,   // the write failed and the user goes on without it
};

// The perspective camera as the camera view found it.
struct SavedPerspCamera {
    AxisFrame camera{};
    Vector centre{0, 0, 0};
    double viewDistance = 1.0;
    double zoomRatio = 1.0;
};

class CStageEditor : public C3DEditor, public StageDragHost {
public:
    CStageEditor();
    ~CStageEditor() override;

    static const EditorClass classCStageEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCStageEditor; }

    // --- Life in the frame ------------------------------------------------------------
    int Activate(EditorHost& host) override;
    // Asks about an unsaved project (or unsaved path changes); 0 keeps the
    // editor.
    int CanClose() override;
    // The project does not outlive the editor; the camera-view switch is
    // kept in the preferences.
    void Deactivate() override;
    // Offers to reopen the last project once.
    int OnFirstIdle() override;

    // --- Commands -----------------------------------------------------------------------
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    StageRuleState RuleState();
    unsigned RunningCommand() const { return runningCommand_; }

    // Project (stage_project.cpp, stage_render.cpp, stage_action.cpp).
    void OnProjectNew();
    void OnProjectOpen();
    void OnProjectClose();
    void OnProjectSave();
    void OnProjectSaveAs();
    void OnProjectRender();
    void OnActionDialog();
    void ResetProject();
    // 2 cancel; else the answer (ANSWER_NO) or the result of the write.
    int SaveModified();
    // 1 with the project name chosen, 0 cancelled.
    int PromptProjectName();
    int WriteProject();
    void LoadProject();
    void UpdateTitle();
    void RememberLastProject();
    // Builds the project of Project/New over the frames; 0 after "Not enough
    // memory" (no project is left).
    int BuildNewProject(int frames, int loop);

    // Frames (stage_frames.cpp).
    void OnUndo();
    void OnFrameFirst();
    void OnFrameLast();
    void OnFrameNext();
    void OnFramePrev();
    void OnFrameGoto();
    void OnKeyFrameSearch();
    // Builds the frame into the object list; keepUndo keeps the undo copy.
    // 1, or 0 with the object list empty.
    int SetupFrame(int frame, int keepUndo);
    // Changes the frame, keeping the same actors picked.
    void GotoFrame(int frame);
    void ShowFrameNumber();
    // The evaluator's object loader: the Quick Stage cache or the file.
    int LoadObjectFile(const char* fileName, List* into);
    // Display meshes, caches and the box display of objects the evaluator
    // built; 0 after "Not enough memory".
    int PrepareBuiltObjects(List* objects);
    // The frame count and looping into the evaluator.
    void SyncEvaluator();

    // View (stage_view.cpp).
    void OnCameraView();
    void OnCameraLines();
    void OnLightLines();
    void OnBluing();
    void OnQuickStage();
    void OnLightView();
    void OnObjectView();
    void OnAutoBackdrop();
    void OnAnimate();
    void OnBackdropCommand();
    void OnLayersSpecify();
    void OnLayersAddRemove();
    void SetCameraView(int on);
    // The perspective view the camera view replaced comes back.
    void RestoreSavedCamera();
    void SetAutoBackdrop();
    // After the layers changed: the actors of shown layers get objects.
    void RebuildAfterLayers();
    // The actor whose object the camera view looks through: the view-from
    // actor, else the camera (the first actor).
    Actor* CameraActor() const;
    // The view-from actor found again by its name after the actors were
    // replaced; the camera view ends when it is gone.
    void RefindViewFrom();

    // Objects (stage_objects.cpp, stage_clone_reset.cpp).
    void OnDelete();
    void OnAddAxis();
    void OnAddLight();
    void OnAddPath();
    void OnObjectLoad();
    void OnClone();
    void OnAttributes();
    void OnSnapshot();
    void OnRename();
    void OnResetRelative();
    void OnFind();
    // Loads the object file as a new actor from the current frame to the
    // last; 1 when the actor joined the project.
    int LoadObjectActor(const std::string& fileName);
    // A new actor and its object join the project and the frame.
    void AddActorAndObject(Actor* actor, Object* object);
    // The same once the undo memory is had, and the object is shown in the
    // views; without the memory both are freed.
    void AddAndShowActor(Actor* actor, Object* object);

    // Recording (stage_record.cpp).
    int RecordActorFrame(Actor* actor, Object* object, int mask);
    void RecordPickedActors(int mask) override;
    void OnRecordBar();
    void OnTransformation();
    void OnCameraRetrack();
    // Re-aims the camera (or from the transform tool the view-from actor)
    // at its track object; 1 when it turned.
    int RetrackObject(int fromTool);

    // Paths and pick modes (stage_paths.cpp).
    void OnPickGroups();
    void OnEditPath();
    void OnPickAll();
    void OnPathLength();
    void OnPathDeletePoint();
    void OnPathSplitSegment();
    void OnPathSave();
    // Switches the pick mode, asking about unsaved path changes when path
    // editing ends; 0 when the user kept path editing (Cancel, or a Yes
    // whose save failed).
    int SetPickMode(int mode);
    void SavePathChanges(int newMode) override;
    // The object-file save dialog and the write; 1 when saved.
    int SaveObjectAs(Object* object);
    // "Do you want to save the object now ?"; 1 when it was saved.
    int AskSaveObject(Object* object);

    // --- Input (stage_input.cpp) -------------------------------------------------------
    int OnKeyDown(int vk, int repeat, int flags) override;
    int OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y) override;
    int RunDragTracker(QWidget* pane, int x, int y) override;
    int BeginTransformTool(const TransformToolStart& start) override;
    void OnInteractiveCommand(unsigned id);
    int HighlightObject(Object* object);
    int HighlightKnot(int knot);
    // Picks what a box or lasso drag in the pane selects.
    void PickInRegion(int paneKind, const Rect* box, const LassoTable* lasso);

    // --- The base's hooks ---------------------------------------------------------------
    List* ActorList() override { return &actors; }
    int InCameraView() override { return cameraView; }
    int GridSuppressed() override { return bluing; }
    const CScene* QuickRenderProject() const override { return &scene; }
    // Looking from a light, an axis or an object rather than through the
    // project's camera: QuickRender then places its camera from the view.
    int SecondCameraViewFlag() const override { return viewFrom ? 1 : 0; }
    void SetupPerspCamera() override;
    void RedrawScene(int withGrid, int restart) override;
    int SaveUndo() override;
    void FreeUndo() override;
    int HoldUndo() override;
    int RestoreUndo() override;
    // The drawing state of the stage (camera view, lines, the actors).
    void SyncDrawing();

    // --- StageDragHost ------------------------------------------------------------------
    int CameraViewOn() override { return cameraView; }
    Actor* SelectedActor() override { return viewFrom; }
    List* Actors() override { return &actors; }
    int CurrentFrame() override { return currentFrame; }
    const char* CameraTargetName() override { return trackName.c_str(); }
    int EditingPath() override { return pick_mode == PICK_EDIT_PATH; }
    int QuickdrawFlag() override { return quickStage; }

    // --- The project ---------------------------------------------------------------------
    List actors;
    uint16_t frameCount = 0;
    uint16_t looping = 0;
    std::string projectName;
    int currentFrame = 0;
    int pathChanged = 0;
    LayerSet layers = all_layers();
    CScene scene;
    CStageEvaluator evaluator;
    int quickStage = 0;
    int autoBackdrop = 0;
    int cameraView = 0;
    Actor* viewFrom = nullptr;
    std::string viewFromName;
    int bluing = 0;
    int lineFlags = 3; // bit 0 camera lines, bit 1 light lines
    std::string trackName;
    int savedCameraValid = 0;
    SavedPerspCamera savedCamera;
    // The undo companions of the project words.
    struct UndoProject {
        uint16_t frameCount = 0;
        uint16_t looping = 0;
        int currentFrame = 0;
        int pathChanged = 0;
        LayerSet layers = all_layers();
    } undoProject;
    // The Action editor and the bar dialogs of editors/stage/action.
    std::unique_ptr<StageCompanions> companions;

    // The file dialogs of the staging and object files; tests put their own
    // answers here.
    std::function<bool(FileDialogRequest&)> fileDialog;

    // The parent of the editor's dialogs and message boxes.
    QWidget* DialogParent();
    // Runs the Actor List dialog; false after Cancel.
    bool RunActorList(CActorListDlg& dialog);

private:
    // Runs a file dialog starting in the remembered folder of its kind.
    bool RunStagingDialog(FileDialogRequest& request);
    bool RunObjectDialog(FileDialogRequest& request);
    void ClearSceneBars();
    // The frame globals of the current frame built again from the GLOBALS
    // actor (after its bars were replaced).
    void RefreshSceneGlobals();

    unsigned runningCommand_ = 0;
    int inCameraSetup_ = 0;
};
