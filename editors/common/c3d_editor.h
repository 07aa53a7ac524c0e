// The base of the four 3D editors: the edited object list with its clipboard
// and undo copies, the picked objects, the view settings that outlive an
// editor, the editor colours with the lookup tables through which the panes
// show their 8-bit buffers, the per-pane backdrops, the pending Recenter and
// Zone Set modes, the shared mouse and key input, the idle step that redraws
// after activation, and the wireframe drawing of the objects.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"
#include "core/model/pick_modes.h"
#include "display/editor_colors.h"
#include "editors/common/backdrop_slots.h"
#include "editors/common/clipboard_rules.h"
#include "editors/common/drawing.h"
#include "editors/common/drawing_colors.h"
#include "editors/common/group_motion.h"
#include "editors/common/pick_context.h"
#include "editors/common/shell_editor.h"
#include "editors/common/solid_view.h"
#include "editors/common/undo_snapshot.h"
#include "editors/common/view_command_rules.h"
#include "editors/common/view_settings.h"
#include "geometry/path/path_edit.h"

#include <array>
#include <cstdint>
#include <string>

class CBoxTracker;
class CDragTracker;
class CLassoTracker;
class COffscreenBitmap;
class CScene;
class CTransformTool;
class QEventLoop;
struct LassoTable;

// Perspective display modes.
enum PerspMode {
    PERSP_EDIT = 0,
    PERSP_WIREFRAME = 1,
    PERSP_SOLID = 2,
    PERSP_SHADED = 3,
    PERSP_COLOR = 4,
};

// How the interactive transform tool is to start.
struct TransformToolStart {
    int mode =
        0; // 1 move, 2 scale, 3 rotate, 4 twist, 5 taper, 6 pinch, 7 bend, 8 stretch, 9 shear
    int noDeformations = 0;
    int axesOnly = 0;
    int local = 0;
    int groupMode = 0;
    int askUndo = 1;
};

// The pick mode, the current object, the picked objects and the work arrays
// of an edited path are the path editing context's; the pick context adds
// the element pick arrays and the highlight, and the pick operations
// (pick_ops.h) work on the editor through it.
class C3DEditor : public CShellEditor, public CPickContext {
public:
    explicit C3DEditor(const EditorIdentity& identity);
    ~C3DEditor() override;

    // --- Life in the frame -------------------------------------------------------
    // The start values and the view settings the last editor left; the view
    // settings go back there whenever they change.
    void StartFrom(EditorSettings& settings) override;
    // The shell's activation (menu, title, toolbars, indicators, panes), then
    // a full redraw at the next idle step and the colour tables.
    int Activate(EditorHost& host) override;
    // Ends a running transform tool, frees the objects and the work state,
    // hands the view settings to the next editor and leaves the frame (only
    // while the frame still shows this editor).
    void Deactivate() override;
    // The toolbars of this editor's kind, made and placed in the frame as the
    // kind left them. 0 when one could not be made.
    int CreateToolBars();
    // Pane i: 0-3 the quad pane of that kind, 4 the single pane.
    CPaneCanvas* GetView(int i);

    // --- Colour tables ------------------------------------------------------------
    // Builds the overlay table and the palette maps; gives the panes their
    // tables when every pane buffer exists. 0 when a buffer is missing.
    int MapColors();
    void SetViewColorTables() override;
    // Copies what changed in each pane buffer to its window; 1 when a pane
    // had a change. updateNow repaints at once.
    int RedrawViews(int updateNow);
    void InvalidateViews() override;
    void ResetViewClipping();
    void OnViewsResizing() override;
    void OnViewsResized() override;
    void SetPaneLayout(int layout, int visibleMask) override;
    CDisplayBuffer** DisplayBufferSlot() override { return &stateBuffer; }

    // --- Input --------------------------------------------------------------------------
    // The running transform tool's commands go to the tool; then the view and
    // edit command tables, then the shell's.
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    int OnKeyDown(int vk, int repeat, int flags) override;
    int OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnLButtonUp(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnRButtonDown(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnRButtonUp(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnIdle(long count) override;
    virtual int HasPendingMode();
    virtual void CancelPendingMode();
    // Nonzero when the user pressed a key (not an auto-repeat) or a mouse
    // button since the last test; that press is used up.
    virtual int CheckInterrupt();
    int DrawPoll() override { return 0; }
    // The letter keys of the interactive transform tool; 1 when the key was
    // taken (also when the tool then failed to begin).
    virtual int StartTransformTool(int vk, int shift);
    // The transform tool parameters a key would start with in the current
    // state, or 0 when the key is not taken.
    int TransformToolFor(int vk, int shift, TransformToolStart* out) const;

    // --- Calls whose bodies belong to other parts of the editor ---------------------
    // Arrow-key scrolling of the active pane.
    virtual void ScrollView(int vk);
    // Moves the view centre to the point under (x, y) in the pane.
    virtual void Recenter(QWidget* pane, int x, int y);
    // Runs the rubber-band box from (x, y) in the pane; 1 with the
    // rectangle when the drag finished with one, 0 when it was cancelled.
    virtual int RunBoxTracker(QWidget* pane, int x, int y, Rect* result);
    // Runs the freehand lasso from (x, y) in the pane, recorded as the
    // running lasso meanwhile; 1 with its crossing table when it closed, 0
    // when it was cancelled.
    virtual int RunLassoTracker(QWidget* pane, int x, int y, LassoTable* result);
    // The world point under (x, y) in the pane window, in that pane's plane;
    // the pane kind (0 perspective, 1 front, 2 right, 3 top), or -1 when the
    // window is no pane (the point is then the origin).
    int PaneWorldPoint(QWidget* window, int x, int y, Vector* world);
    // Runs a camera drag in the perspective pane with the perspective adjust
    // mode, recorded as the running drag tracker meanwhile; 0 when no drag
    // ran (adjust mode none, or refused).
    virtual int RunDragTracker(QWidget* pane, int x, int y);
    // Makes and begins the interactive transform tool; 0 when it could not
    // begin (nothing is left running then).
    virtual int BeginTransformTool(const TransformToolStart& start);
    // The transform tool has ended (applied or not) and left the editor; a
    // running axis tool (below) then stops waiting.
    virtual void OnTransformToolFinished(int applied);
    // Edit Axes of the attribute sheet (axis_tool.cpp): the transform tool
    // on a temporary axis object standing for the axes (given in the owner's
    // frame), run until it ends. 1 when applied and written back, 0 when
    // not, -1 when the editor was left meanwhile (the owner is gone).
    int RunAxisTool(Object* owner, FrameSize& axes);
    // Hands a click to the running transform tool's drag loop.
    virtual int TrackTransformTool(QWidget* pane, int x, int y);
    // Ends the running transform tool without keeping its change.
    virtual void FinishTransformTool();
    // The Detail editor's interactive deformations (tool modes 4-9): the
    // preview of a drag step, and the change kept when the tool commits.
    virtual void PreviewDeformation(const CTransformTool&) {}
    virtual void CommitDeformation(const CTransformTool&) {}
    // Empties the picked-object list and ends the editing of a path.
    virtual void FreePickState();
    // --- The solid perspective view (solid_view_editor.cpp) ------------------------------
    // One step of the solid perspective view; nonzero while more steps are
    // wanted.
    virtual int SolidViewIdleStep();
    // Ends the view, frees its primitives and its row buffers.
    virtual void StopSolidView();
    // Ends the view and frees its primitives; the rows are kept.
    void ResetSolidView();
    // The Detail editor meshes the scene's blobs for the view; the base has
    // no blob display and counts its meshes as current.
    virtual void MeshSceneBlobs() { blobsDirty = 1; }
    // The object routines' hook: the object is filed again at the next pass.
    void FreeObjectShadeCache(Object* object);

    // --- View, pick-method and highlight commands (view_command_table.h,
    // view_commands*.cpp, backdrop_commands.cpp) ---------------------------------
    // What the rules of those commands read now.
    ViewCommandState ViewState();
    // The view centre became the camera target: the camera follows (outside
    // the camera view), the panes project anew and everything is redrawn at
    // the next idle step.
    void OnPerspCameraMoved() override;
    virtual void SetPerspViewMode(int mode);
    // quad 1: the four panes; 0: the single pane of the view's kind.
    virtual void SetViewLayout(int quad, int view);
    // 0 All, 1 Toggle, 2 None (quickdraw.h).
    virtual void SetQuickdraw(int operation);
    // The Stage editor looking through its camera, and the Stage editor's
    // own grid suppression; neither exists in the other editors.
    virtual int InCameraView() { return 0; }
    virtual int GridSuppressed() { return 0; }
    int InCameraViewAlone() override { return InCameraView() && layout == 0 ? 1 : 0; }
    // What QuickRender asks of the Stage editor: the project's scene, whose
    // settings and actors' "CAMERA" a QuickRender takes (null in the other
    // editors), and its second camera-view flag; while that flag is clear,
    // the camera view shows the project's camera as placed.
    virtual const CScene* QuickRenderProject() const { return nullptr; }
    virtual int SecondCameraViewFlag() const { return 0; }
    // The points placed so far in Add Faces and Add Edges.
    virtual int PointsPlaced() { return 0; }
    // While the coordinates display is on: the point in status panes 104-106.
    void ShowCoordinates(const Vector& point);
    // Whether the perspective pane is shown in the current layout.
    int PerspPaneVisible() const;
    // Shows the picture (or AVI frame) behind the pane of the kind; fit 1
    // makes it as wide as the pane. 0 after "Failed to load the image".
    int LoadBackdrop(int pane, const std::string& fileName, int frame, int fit);
    // The pane of the kind shows no backdrop any more.
    void ClearBackdrop(int pane);

    // --- One-level undo -------------------------------------------------------------------
    // Before an edit: the snapshot, or when memory is short the question
    // "Not enough RAM for Undo.  Proceed ?". 1 to go on, 0 when refused.
    int AskUndoMemory() override;
    // Frees the snapshot; Undo is then unavailable.
    virtual void DiscardUndo();
    // Takes the snapshot: 1, or 0 when memory ran out.
    virtual int SaveUndo();
    virtual void FreeUndo();
    // Sets the modified flag, keeping its previous value in the snapshot;
    // returns the previous value.
    virtual int HoldUndo();
    // Exchanges the snapshot with the live state (a second call redoes).
    // 0 with "Not enough memory" when the display data cannot be made.
    virtual int RestoreUndo();
    // The Undo command.
    void Undo();
    // --- Clipboard, delete and grouping commands ------------------------------------------
    void DeletePickedObjects();
    void CutPickedObjects();
    // 0 with "Not enough memory" shown and nothing changed.
    int CopyPickedObjects();
    int PasteObjects(List* target);
    // The Edit and Grouping menu commands (edit_command_table.h) and what
    // their rules read now.
    void OnEditCommand(unsigned id);
    EditCommandState EditState() const;
    // --- Constrained hierarchy motion (group mode of the transform tool) --------------------
    // The object's freeze word; the editors that keep one override this.
    virtual uint16_t FreezeWord(const Object*) const { return 0; }
    // Builds the chain of the picked objects' group; 0 with the message shown.
    int BeginGroupMotion(int move, int rotate);
    void FreeMotionChain();
    void PreviewGroupMotion(const Transform* tf, int move, int rotate);
    void SaveGroupFrames(Transform* total);
    void RestoreGroupFrames();
    void ApplyGroupMotion(int move, int rotate);
    // Solves for the transform from the initial frames and moves the objects.
    void ApplyGroupTransform(const Transform* tf, int move, int rotate);
    MotionChain* motionChain = nullptr;
    Transform motionTotal;
    UndoLive LiveUndoState() { return UndoLive{this, &objectList, &modified, &picks, ActorList()}; }

    // --- Drawing ------------------------------------------------------------------------
    // The wireframe drawing with the editor's current state.
    CWireDrawing& Drawing();
    virtual void RedrawScene(int withGrid, int restart);
    void RedrawAllObjects() override;
    void EraseDirtyRects() override;
    void DrawPickedKnots() override;
    int DrawScheme() override { return drawing.drawScheme; }
    void SetDrawScheme(int row) override;
    // The single elements and objects the pick operations redraw.
    void DrawObject(Object* object) override;
    void DrawObjectTree(Object* object) override;
    void DrawObjectPoint(Object* object, int i) override;
    void DrawObjectEdge(Object* object, int i) override;
    void DrawObjectFace(Object* object, int i) override;
    void ErasePoint(Object* object, int i) override;
    void EraseObjectEdge(Object* object, int i) override;
    void DrawKnot(int i) override;
    void DrawKnotSegment(int i) override;
    void FlushWireViews() override;
    void PromoteHighlights() override;
    void RestartSolidView() override;
    void RedrawSceneObjects() override { RedrawPicks(); }
    // After items were drawn one by one (picks, highlights, new or changed
    // items): they lie over what they cross, where a full redraw puts the
    // plain ones under the picked and every object's axes and links over
    // its edges, so the scene is drawn anew. The redraw waits for the next
    // idle step, so that a step that asks for it several times draws the
    // scene once; a whole redraw made meanwhile stands for it.
    void RedrawPicks();
    // Draws and shows a redraw that waits for idle now: a drag's own loop
    // runs no idle step, and its feedback is drawn over the scene.
    void DrawPendingRedraw();
    // What the pick operations read of the editor.
    List* ObjectList() override { return &objectList; }
    int EditorKind() override { return editorKind; }
    int PerspDisplayMode() override { return perspMode; }
    double GridSize() override { return gridSize; }
    // The views through the frame.
    int IsPointOutsideViews(const Vector& point) override;
    void SetViewCentre(const Vector& centre) override;

    // --- Object routines with this editor's solid-view hooks -----------------------------
    const ObjectEditorHooks* Hooks() const override { return &hooks_; }
    void FreeObject(Object* object);
    void FreeObjectList(List* list);
    void FreeObjectGeometry(Object* object);
    void UpdateObjectCache(Object* object);
    void UpdateListCaches(List* list);
    void ResetObjectCache(Object* object, bool pointsToo);
    void ResetListCaches(List* list);
    int EnsureObjectCache(Object* object);
    void UpdatePickedCaches();
    void UpdatePickedKnotCache();

    // The view settings that outlive the editor. The next editor is made
    // before this one is left, so every change is handed on at once.
    void SetPerspMode(int mode);
    void SetShowLines(int on);
    // A size that is not above zero is refused (the grid spacing divides by it).
    void SetGridSize(double size);
    void SetGridOn(int on);
    void HandOverViewSettings() const;
    // What the editor's settings start from: the editor colours, mesh and
    // scroll values, the palette and the handed view settings.
    void TakeStartValues(const EditorStartValues& start, const EditorViewSettings& view);

    // --- State --------------------------------------------------------------------------
    CTransformTool* transformTool = nullptr;
    CBoxTracker* boxTracker = nullptr;
    CLassoTracker* lassoTracker = nullptr;
    CDragTracker* dragTracker = nullptr;
    EditorColors editorColors;
    int spherePoints = 8;
    int groundPoints = 12;
    float groundSize = 1000.0f;
    float scrollFraction = 0.5f;
    const LogPalette* palette = nullptr;
    EditorColorTables tables;
    BackdropSlots backdrops;
    int zoneSetPending = 0;
    int zonePresent = 0;
    float zone[4] = {0, 1, 0, 1}; // x0, x1, y0, y1
    int coordinatesOn = 0;
    int fullRedrawPending = 0;
    // RedrawPicks asked for the scene to be drawn anew at the next idle step.
    int sceneRedrawPending = 0;
    int backdropRefreshPending = 0;
    int gridSnap = 0;
    int constrain = 0;
    UndoSnapshot undo;
    int modified = 0;
    List objectList;
    List clipboardList;
    double gridSize = 20.0;
    int gridOn = 1;
    int layout = LAYOUT_QUAD_PANES;
    int perspAdjustMode = 0;
    int perspMode = PERSP_EDIT;
    int showLines = 1;
    int blobMeshDensity = 5;
    // 1 while the display meshes of the blobs are current; a blob change
    // clears it and the solid view's idle step meshes them again.
    int blobsDirty = 1;
    int showBlobs = 1;
    int pickByBox = 0;
    int pickByLasso = 0;
    int paneMasks[2] = {15, 15};
    int recenterPending = 0;
    // The first pane's buffer, whose drawing state all panes share.
    CDisplayBuffer* stateBuffer = nullptr;
    CWireDrawing drawing;
    CSolidView solidView;

protected:
    // Whether every pane of the layout has a buffer.
    bool AllPaneBuffers();
    int PaneIndexOf(QWidget* window) const;
    bool AxisToolRunning() const { return axisToolLoop_ != nullptr; }

private:
    class HostPanes;
    // The wait of a running axis tool, and whether the tool applied.
    QEventLoop* axisToolLoop_ = nullptr;
    bool axisToolApplied_ = false;
    // The drawing's count of whole redraws when the pending redraw was asked.
    unsigned sceneRedrawsAsked_ = 0;
    ObjectEditorHooks hooks_;
    HostPanes* panes_ = nullptr;
    // The editor switch's settings; null for an editor made without it.
    EditorSettings* settings_ = nullptr;
};

// The zone of a Zone Set drag: the rectangle (left, top, right, bottom) in a
// perspective pane of width w and height h, with the frame's perspective
// aspect a, as pane fractions x0, x1, y0, y1. 0 for an empty rectangle or
// pane (nothing written).
int zone_from_rect(const Rect& r, int w, int h, double a, float out[4]);

// The object model's free hook of an editor's solid view (editor is the
// C3DEditor): the object is filed again at the next pass, its primitives go
// back to the view's pools and its display-cache view data are made stale.
void free_object_shade_cache(void* editor, Object* object);
