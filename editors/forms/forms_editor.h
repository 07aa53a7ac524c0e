// The Forms editor, in which a lofted object is built from a few key cross
// sections, drawn in one orthographic view, and former lines (or one spacer
// line) drawn in the others, which say where each slice lies and how far the
// section is stretched there. The editor keeps two objects: the forms
// object, which owns the forms block and the mesh built from it (shown in the
// perspective view only), and the edit object, a wire model of the former and
// key section points that the user picks and drags in the orthographic
// views. Every change to the edit object is stored in the block and the mesh
// is built again.
#pragma once

#include "core/model/forms_layout.h"
#include "core/model/forms_symmetry.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/lasso_table.h"
#include "editors/forms/forms_command_table.h"
#include "editors/forms/forms_params.h"

#include <QPoint>

#include <functional>
#include <string>

struct FileDialogRequest;

enum FormsEditMode : int {
    FORMS_EDIT = 0,
    FORMS_ADD = 1,
    FORMS_DELETE = 2,
};

// The pending section pick: the click on a key slice's former point that a
// CrossSection command waits for.
enum FormsSectionPick : int {
    SECTION_PICK_NONE = 0,
    SECTION_PICK_SELECT = 1,
    SECTION_PICK_MAKE_KEY = 2,
    SECTION_PICK_UNMAKE_KEY = 3,
    SECTION_PICK_COPY_FROM = 4,
};

// The editor's draw scheme, and the one of a drag.
constexpr int FORMS_SCHEME = 20;
constexpr int FORMS_DRAG_SCHEME = 24;

// Status text while a section pick waits.
extern const char* const FORMS_SECTION_PICK_PROMPT;

class CFormsEditor : public C3DEditor {
public:
    CFormsEditor();
    ~CFormsEditor() override;

    static const EditorClass classCFormsEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCFormsEditor; }

    // --- Life in the frame ----------------------------------------------------------
    // The base's start values, then this editor's own view of them.
    void StartFrom(EditorSettings& settings) override;
    // Hands on this editor's view settings (its perspective mode is
    // Wireframe unless the user chose another here); then, with unsaved
    // changes, asks "Last changes unsaved.  Proceed ?"; No keeps the editor.
    int CanClose() override;
    // The base's, which frees the objects; the forms and edit objects go too.
    void Deactivate() override;
    // The forms mesh is shown only by the perspective view's own drawing:
    // the wireframe drawing leaves the perspective pane out.
    int ExcludesPerspective() const override { return 1; }

    // --- Commands (forms_command_table.h) -----------------------------------------------
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    FormsRuleState RuleState();
    unsigned RunningCommand() const { return runningCommand_; }
    void OnNew();
    void OnLoad();
    void OnSave();
    void OnSnapToGrid();
    void OnEditModeCommand();
    void OnSymmetryCommand();
    void OnSectionPickCommand();
    void OnCancelSectionPick();
    void OnUndo();
    void OnPickHighlighted();
    void SetEditMode(int mode);
    // Sets the symmetry mode and its flags; the picks, made under the old
    // mode, go.
    void SetSymmetryMode(int mode);

    // --- The objects (forms_objects.cpp) ----------------------------------------------
    // Copies the block's counts and flags into the layout.
    void DecodeLayout();
    // Builds the two objects for the layout's new parameters, keeping the
    // old object's sections or formers (turned when the section plane or the
    // symmetry changed). 0 with the editor empty and the user told when
    // memory ran out.
    int NewFormsObject(int keepSections, int keepFormers);
    // Fills what was not kept with the default shapes.
    void SetDefaultShapes(int sectionsKept, int formersKept);
    // The edit object for the forms object's block, and the mesh. 0 when
    // memory ran out.
    int BuildEditObject();
    // The edit object's edges and the view marks of its points and edges
    // (picks and highlights go).
    void BuildEditEdges();
    // Stores the edit object's points in the block and builds the mesh; 0
    // (told) when it could not be built, the mesh then staying as it was.
    int CommitEditPoints();
    // Puts new arrays with their counts into the block (a null key array
    // keeps the old one) and builds the edit object again; 0 with the editor
    // empty and the user told when memory ran out.
    int ReplaceBlockArrays(Vector* points, uint16_t* keys, int P, int S, int K);
    // Frees both objects and the picks.
    void FreeFormsObjects();
    // The forms object and the edit object as the object list holds them.
    void AdoptObjects();
    // Re-reads the display caches of both objects and redraws.
    void RefreshScene(int restartSolid);

    // --- Files (forms_files.cpp) --------------------------------------------------------
    // New with these parameters (OnNew asks for them). 1 when a new object
    // was made.
    int NewWithParams(const FormsParams& params);
    // Reads the first object of the file; it must carry forms data. 1 when
    // it replaced the editor's object; the editor is unchanged otherwise.
    int LoadFormsFile(const std::string& path);
    // Writes the forms object; 1 when written (the unsaved-changes flag is
    // then cleared).
    int SaveFormsFile(const std::string& path);
    // The file dialogs and the parameters dialog; tests put their own answers.
    std::function<bool(FileDialogRequest&)> fileDialog;
    std::function<bool(FormsParams&, const FormsParamsContext&)> paramsDialog;
    bool RunObjectFileDialog(FileDialogRequest& request);

    // --- Points (forms_picking.cpp, forms_drag.cpp, forms_points.cpp) --------------------
    // Picks the point with its partners; 0 when refused (outside the three
    // groups, picked already, or in another group than the first pick).
    int PickPoint(int point);
    // Hides the connectors shown for picked formers and unpicks every point.
    void UnpickAll();
    // The box and lasso callback: picks the point with its partners.
    int HighlightPoint(int point);
    // After a box (or lasso) drag in the pane of that kind.
    void PickInTracker(int paneKind, const Rect* box, const LassoTable* lasso);
    void BeginSectionPick(int operation);
    void CancelSectionPick();
    void SectionPicked(int point);
    // The modal drag of the picked points from (x, y) in the pane; 1 when
    // the release kept the moved points.
    int DragPicked(QWidget* pane, int x, int y);
    // The picked points follow the cursor from start to current (world
    // points): display positions only, with their symmetric partners.
    void MovePickedTo(const Vector& start, const Vector& current);
    // The picked points take their display positions.
    void EndDrag();
    // After a drag (committed or not): the picks go, the block and the mesh
    // take the points.
    void FinishDrag(bool commit);
    // Adds a slice (former point) or section points (section point) at the
    // point; with a pane the new point is picked and dragged at once.
    void AddPoint(int point, QWidget* pane = nullptr, int x = 0, int y = 0);
    void DeletePicked();

    // --- Input (forms_mouse.cpp) ------------------------------------------------------------
    int OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y) override;
    // Shows the world point under (x, y) while the coordinates display is on.
    void ShowCoordinatesUnder(QWidget* window, int x, int y);
    int HasPendingMode() override;
    void CancelPendingMode() override;

    // --- Undo: the base's copy with the editor's modes ---------------------------------------
    int SaveUndo() override;
    void FreeUndo() override;
    int RestoreUndo() override;

    // --- State ----------------------------------------------------------------------
    Object* formsObject = nullptr; // first of the object list
    Object* editObject = nullptr;  // second; also the current object
    FormsLayout forms;             // decoded from the block
    int currentKey = 0;
    int editMode = FORMS_EDIT;
    int sectionPick = SECTION_PICK_NONE;
    int symmetryMode = 0;
    FormsSymmetryFlags symmetry;
    int undoEditMode = 0;
    int undoSectionPick = 0;
    int undoSymmetryMode = 0;
    int undoCurrentKey = 0;

private:
    // The perspective mode (Wireframe), pane mask and draw scheme this
    // editor starts in.
    void TakeFormsViews();
    // Shows the forms mesh in the perspective view alone.
    void ShowMeshInPerspective();
    // The connector edges of a picked former point shown or hidden.
    void ShowConnectors(int point);
    void HideConnectors();
    bool PointShownIn(int point, int paneKind) const;

    unsigned runningCommand_ = 0;
};
