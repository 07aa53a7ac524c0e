// The mesh editor, in which the program opens: objects are built from points,
// edges and faces here. The editor adds to the 3D editor base its pick and
// edit modes (whole objects, or the faces, edges, points and path knots of
// one current object), the state a multi-click edit keeps between clicks,
// the edge line, the magnetism settings, an undo copy of its own fields, and
// its command table (detail_command_table.h).
#pragma once

#include "core/kernel/crt_rand.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/lasso_table.h"
#include "editors/detail/detail_command_table.h"
#include "editors/detail/detail_edge_line.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

struct AppliqueSession;
struct Bar;
struct FileDialogRequest;
struct FxEditRequest;
struct FxFrameRequest;
struct SpecifyRange;
struct Subgroup;

// Object flag: the current object of an element mode.
constexpr uint16_t OBJ_BEING_EDITED = 0x0100;
// Object flag: leaving an element mode showed hidden elements again.
constexpr uint16_t OBJ_UNHIDDEN = 0x0800;

// Draw schemes of the Detail editor: objects, points modes, other element
// modes and Edit Path, and the bone-axis click.
constexpr int DETAIL_SCHEME_OBJECTS = 0;
constexpr int DETAIL_SCHEME_POINTS = 8;
constexpr int DETAIL_SCHEME_ELEMENTS = 16;
constexpr int DETAIL_SCHEME_BONE_AXIS = 28;

// The draw scheme of a pick mode: objects, points, or the other elements.
inline int detail_scheme_of_mode(int mode)
{
    if (mode == PICK_GROUPS || mode == PICK_OBJECT)
        return DETAIL_SCHEME_OBJECTS;
    if (mode == PICK_POINTS || mode == PICK_DRAG_POINTS || mode == PICK_HIDE_POINTS)
        return DETAIL_SCHEME_POINTS;
    return DETAIL_SCHEME_ELEMENTS;
}

// The multi-click state: the clicks a face (3) or an edge (2) still needs,
// the point a chain of lines goes on from, the points clicked so far (the
// first in the last slot, the next ones before it) and the edges found
// between them (the edge of the first two in the last slot).
struct DetailClickState {
    int clicksAwaited = 0;
    int lastChainPoint = -1;
    uint16_t points[3] = {0, 0, 0};
    uint16_t edges[3] = {0, 0, 0};
};

// One left click as the modes see it: the pane kind (0 perspective, 1
// front, 2 right, 3 top), the world point under it, what it hit (the
// object in the object modes, the point of the current object in the other
// element modes, the knot in Edit Path; -1 or null for nothing) and the
// modifier keys.
struct DetailClick {
    int paneKind = 1;
    Vector world{0, 0, 0};
    Object* object = nullptr;
    int point = -1;
    int knot = -1;
    int shift = 0;
    int ctrl = 0;
};

// How magnetism pulls unpicked points along with dragged ones.
struct MagnetismSettings {
    float radius = 10.0f; // radius of influence
    float percentAtRadius = 10.0f;
    float minimumRadius = 3.0f;
    int curve = 0; // 0 cone, 1 dome, 2 bell
    int randomRadius = 0;
};

class CDetailEditor : public C3DEditor {
public:
    CDetailEditor();
    ~CDetailEditor() override;

    static const EditorClass classCDetailEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCDetailEditor; }

    // --- Life in the frame ----------------------------------------------------
    // With objects in the editor asks "OK to quit Detail Editor ?"; No keeps
    // the editor.
    int CanClose() override;
    // Ends a running transform tool and discards the edge line first.
    void Deactivate() override;

    // The scene's blobs meshed for the solid perspective view.
    void MeshSceneBlobs() override;

    // --- Commands ----------------------------------------------------------------
    // The command table's rows first, the Interactive toolbar's range, then
    // the base's commands.
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    // What the enable rules read of the editor now.
    DetailRuleState RuleState();
    // The id of the command whose handler runs (handlers shared by several
    // commands tell them apart by it).
    unsigned RunningCommand() const { return runningCommand_; }

    // Handlers of the table.
    void OnUndo();
    void OnObjectLoad();
    void OnDelete();
    void OnTransformation();
    void OnMakePath();
    void OnPickModeCommand();
    void OnMagnetismOnOff();
    void OnSnapToGrid();
    void OnPickAll();
    void OnGroupingCommand();
    void OnConstrain();
    void OnMeshBlobs();
    void OnPickSubgroup();
    void OnUnpickSubgroup();
    void OnUnhideSubgroup();
    void OnUnmakeSubgroup();
    // The object of Unmake Subgroup (the first picked in the object modes,
    // else the current one), a subgroup of it from the Subgroup List, and
    // the pick, unpick or unhide of the chosen one in the current object.
    Object* SubgroupObject();
    Subgroup* ChooseSubgroup(Object* object);
    void SubgroupPickCommand(int operation);
    void OnPickRange();
    void OnUnpickRange();
    // Both: the Specify Range dialog, then the range picked or unpicked.
    void PickRangeCommand(bool pick);
    void OnTransformToolFinished(int applied) override;
    void OnBlobAttributes();
    // Functions/Attributes (detail_attributes.cpp).
    void OnAttributes();
    // Shaping: deformations, conformations, the deform tool, mold, the edge
    // filter and freeze (detail_shaping_command.cpp).
    void OnDeformCommand();
    void OnConformCommand();
    void OnDeformTool();
    void OnMoldCommand();
    void OnEdgeFilter();
    void OnFreeze();
    // The transform tool's deformation modes.
    void PreviewDeformation(const CTransformTool& tool) override;
    void CommitDeformation(const CTransformTool& tool) override;
    QWidget* ShapingDialogParent();
    void ShapingRedraw();
    // Object/Slice (detail_slice_command.cpp).
    void OnObjectSlice();
    // Object/Convert Image (detail_convert_image.cpp) and Functions/Smoothing
    // Tool (detail_smoothing.cpp).
    void OnConvertImage();
    void OnSmoothingTool();
    // Object/Strip Obj. (detail_strip_object.cpp).
    void OnStripObject();
    // Pick/Find and Object/Check Object (detail_functions.cpp).
    void OnFind();
    void OnCheckObject();
    // Functions/Particles (detail_particles.cpp).
    void OnParticles();
    // Functions/Wave and Functions/Apply Attributes (detail_wave_attributes.cpp).
    void OnWave();
    void OnApplyAttributes();
    // Functions/Face Colors (detail_face_colors.cpp).
    void OnFaceColors();
    // Functions/Apply Stage F/X (detail_stage_fx.cpp): the module file, its
    // settings and the frame, then the effect on the first picked object.
    void OnApplyStageFx();
    bool ChooseFxSettings(int* frame);
    bool RunFxFileDialog(FileDialogRequest& request);
    int RunFxFrameDialog(FxFrameRequest& request);
    // The module's effect dialog and the frame dialog; tests put their own
    // answers here.
    std::function<int(FxEditRequest&)> fxEditDialog;
    std::function<int(FxFrameRequest&)> fxFrameDialog;
    // Functions/Applique (detail_applique*.cpp); the session is there while
    // the dialog waits for its brush axes to be moved in the panes.
    void OnApplique();
    AppliqueSession* applique = nullptr;

    // The topology commands (detail_topology_commands.cpp). Join and Merge
    // here fold the picked points of the Pick Points mode; Fracture and
    // Smooth Edge Line serve two commands each, told apart by the running
    // command.
    void OnJoinPoints();
    void OnSkin();
    void OnFracture();
    void OnSplit();
    void OnLatticize();
    void OnTaut();
    void OnSetEdgeLine();
    void OnFillToEdgeLine();
    void OnSmoothEdgeLine();
    // After a topology edit: the scene again and the solid view restarted.
    void RedrawAfterTopology();
    // States of the first picked object, and the bones (detail_states.cpp).
    void OnStateSetTo();
    void OnStateTweenTo();
    void OnStateUpdate();
    void OnStateCreate();
    void OnStateDelete();
    void OnStateImport();
    void OnStateClone();
    void OnStateInfo();
    // States/Animate: the State Animation dialog (detail_state_animate.cpp).
    void OnAnimate();
    void OnBonesUpdate();
    int ApplyState(int tween); // 1 when the state was applied
    Object* StateObject();
    int RunStateDialog(struct StateDialogRequest& request);
    void ShowStateProps(Object* object, bool group, const char* name);
    // Pick More, Hide Unpicked, Unhide All (detail_subgroup_commands.cpp).
    void OnPickMore();
    void OnHideUnpicked();
    void OnUnhideAll();
    // Subgroups and bone subgroups (detail_subgroups.cpp).
    void OnMakeSubgroup();
    void OnMakeBigBoneSubgroup();
    void OnMakeSmallBoneSubgroup();
    void OnBoneSubgroups();
    void BeginBoneSubgroup(int kind); // 1 small, 2 big
    int ClickBoneAxis(Object* axis);  // the click that ends the wait
    // Drag Points and magnetism (detail_magnet.cpp). The drag is modal: 1
    // when the release kept the moved points.
    void OnMagnetismSetup();
    int DragPickedPoints(QWidget* window, int x, int y);
    int GatherMagnetPoints();
    double MagnetWeight(double distance) const;
    void MoveDraggedPoints(QWidget* window, QPoint start, QPoint current);
    void CommitDraggedPoints();
    void FreeMagnetWork();

    // The Interactive toolbar (32824-32841) while the transform tool is not
    // running: its nine operations start the tool.
    void OnInteractiveCommand(unsigned id);
    void OnUpdateInteractive(CCmdUI& ui);

    // --- Pick modes and clicks ------------------------------------------------
    // Switches to pick mode 0-11; choosing the current mode again only ends a
    // multi-click edit and clears highlights.
    void SetPickMode(int mode);
    int OnKeyDown(int vk, int repeat, int flags) override;
    int OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y) override;
    // What a click does in the current pick mode once its hit is known: picks,
    // or the step of a multi-click edit. 1 when the click was used.
    int ApplyClick(const DetailClick& click);
    // Appends a point at the click to the current object: the world point
    // (on the grid with grid snap), the coordinate the pane does not show
    // taken from the object's origin. The new point's number, or -1 when
    // it could not be added.
    int AddPointAtClick(const Vector& world, int paneKind);
    // After a box or lasso drag in the pane of that kind: highlights what lies
    // inside, then picks it, or in Hide Points hides the points.
    void PickInRegion(int paneKind, const Rect* box, const LassoTable* lasso);
    // Hides the highlighted points of the current object, the edges on them
    // and the faces on those edges.
    void HideHighlightedPoints();
    int OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y) override;
    int HasPendingMode() override;
    void CancelPendingMode() override;
    // The points of the face or edge being added that are placed already.
    int PointsPlaced() override
    {
        const int needed = pick_mode == PICK_ADD_FACES ? 3 : 2;
        return click.clicksAwaited > 0 ? needed - click.clicksAwaited : 0;
    }

    // --- Highlights ---------------------------------------------------------------
    int HighlightPoint(int point);
    int HighlightKnot(int knot);
    int HighlightObject(Object* object);
    void ClearHighlights() override;
    void RedrawScene(int withGrid, int restart) override;

    // --- Undo: the base's copy, and the click state and edge line with it -------
    int SaveUndo() override;
    void FreeUndo() override;
    int RestoreUndo() override;

    // Shows the point in the status bar's coordinate panes.
    void ShowWorldCoordinates(const Vector& world);

    // --- State data an edit destroys ----------------------------------------------
    // State groups: 0x02 shape, 0x04 face colours. When a state of the objects
    // concerned holds one of the groups asks "State data will be lost."; 1 to
    // go on, 0 after Cancel. The objects concerned: the current object in the
    // element modes; else the first picked object, with its descendants in
    // Groups when withDescendants is set, and every further picked object
    // when allPicked is set.
    int CheckStateLoss(uint16_t groups, int withDescendants, int allPicked);

    // --- Edge line ------------------------------------------------------------------
    // Frees the established and the working edge line.
    void DiscardEdgeLine();

    // --- Object, file and element commands ---------------------------------------
    // Handlers of the table (detail_load.cpp, detail_files.cpp,
    // detail_objects_command.cpp, detail_elements_command.cpp).
    void OnObjectSave();
    void OnNewObject();
    void OnJoin();
    void OnRandomizeFaceColors();
    void OnEdgeBits();
    void OnPickSharpEdges();
    void OnRelease();
    void OnReleaseAll();
    // Object/Load and Object/DXF/Load: the open dialog, then LoadObjectFile.
    void LoadObjects(bool dxf);
    // Reads the file's objects, builds the display meshes of spheres and
    // grounds and every display cache, takes the undo copy, offers to centre
    // the views on the first and moves them into the editor's list with names
    // unique there. 0 when nothing was loaded (the user was told why, or
    // declined the undo question).
    int LoadObjectFile(const std::string& path, bool dxf = false);
    // Object/Save and Object/DXF/Save: one save dialog per picked object.
    void SaveObjects(bool dxf);
    // The object file dialog: the test hook, else the frame's.
    bool RunObjectFileDialog(FileDialogRequest& request);
    // Object/New: axis, sphere, ground, open or closed path (detail_objects.h).
    void AddStandardObject(int kind);
    // Adds an object made by a worker; a primitive moves to the views' centre.
    void AddNewObject(Object* object, bool primitive);
    void NewPrimitive();
    void NewDeformTool();
    // Join (merge 0) or Merge of the picked objects in the object modes.
    void JoinPickedObjects(int merge);
    // Compacts the current object after a delete in Faces, Edges or Points.
    void DeleteElements();
    void SetEdgeBits(uint8_t andMask, uint8_t bits);
    // The object's freeze word, which the constrained hierarchy motion reads.
    uint16_t FreezeWord(const Object* object) const override;
    Vector ViewsCentre();
    // The open and save dialogs; tests put their own answer here.
    std::function<bool(FileDialogRequest&)> fileDialog;
    // The Specify Range dialog; tests put their own answer here.
    std::function<bool(SpecifyRange*)> rangeDialog;
    // The Subgroup List; tests put their own choice here.
    std::function<Subgroup*(Object*)> subgroupChooser;

    // --- State ------------------------------------------------------------------------
    DetailClickState click;
    int boneWait = 0; // 1 small, 2 big bone subgroup waits for its axis click
    DetailEdgeLine edgeLine;
    DetailEdgeLine workLine;
    DetailClickState undoClick;
    DetailEdgeLine undoEdgeLine;
    MagnetismSettings magnet;
    int magnetismOn = 0;
    int magnetCount = 0;
    float* magnetDistances = nullptr; // owned: magnetCount floats from mem_alloc
    CrtRand magnetRand;               // draws the random gather radius
    Bar* fxSettings = nullptr;        // owned
    int fxFrame = 1;
    char chosenSubgroup[NAME_SIZE] = {};

private:
    void ClickFaces(const DetailClick& c);
    void ClickEdges(const DetailClick& c);
    void ClickLines(const DetailClick& c);
    void ClickAddPoint(const DetailClick& c);
    void SetPointHighlight(int point, bool on);
    // Element modes: back to the objects' display; 1 when hidden elements
    // were shown again.
    int LeaveElementMode();
    int EnterElementMode(int mode, int fromObjectModes);

    unsigned runningCommand_ = 0;
};
