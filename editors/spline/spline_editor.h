// The spline editor: outlines of spline knots drawn in the front view,
// their knots and handles edited, grouped under axes, extruded and
// bevelled into faces (Add Points), made from the text of a font, and kept
// in spline files (.qsp). The editor adds to the 3D editor base its knot
// modes (Pick Knots, Add Knots, Knot Control), the values of the
// Bevel/Extrude Parameters dialog, and its command table
// (spline_command_table.h).
#pragma once

#include "editors/common/c3d_editor.h"
#include "editors/spline/knot_modes.h"
#include "editors/spline/spline_command_table.h"
#include "geometry/path/bevel_profiles.h"

#include <functional>
#include <string>

struct FileDialogRequest;
struct FontFamily;
struct FontTextChoice;

// Draw schemes of the Spline editor: objects, the rubber band and the knots.
constexpr int SPLINE_SCHEME_OBJECTS = 0;
constexpr int SPLINE_SCHEME_RUBBER_BAND = 12;
constexpr int SPLINE_SCHEME_KNOTS = 16;

class CSplineEditor : public C3DEditor, public CKnotModeHost {
public:
    CSplineEditor();
    ~CSplineEditor() override;

    static const EditorClass classCSplineEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCSplineEditor; }

    // --- Life in the frame ----------------------------------------------------
    // With objects in the editor asks "OK to quit Spline Editor ?"; No keeps
    // the editor.
    int CanClose() override;
    // A knot mode lets go of its knot first.
    void Deactivate() override;
    // The base's idle step, then the working drawing of the knot modes.
    int OnIdle(long count) override;

    // --- Commands ----------------------------------------------------------------
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    SplineRuleState RuleState();
    unsigned RunningCommand() const { return runningCommand_; }

    // Handlers of the table.
    void OnPickModeCommand();
    void OnAddAxis();
    void OnAddFontString();
    void OnDelete();
    void OnGroupingCommand();
    void OnLoad();
    void OnSave();
    void OnAddPoints();
    void OnRemovePoints();
    void OnJoin();
    void OnFracture();
    void OnBreak();
    void OnMakeLine();
    void OnMakeContinuous();
    void OnMakeDiscontinuous();
    void OnPickAll();
    void OnPickAlong();
    void OnUndo();
    // The Interactive toolbar (32824-32841) while the tool is not running.
    void OnInteractiveCommand(unsigned id);
    void OnUpdateInteractive(CCmdUI& ui);

    // --- Pick modes -----------------------------------------------------------------
    // Mode 0, 1, 11, 12 or 13; from Add Knots the drawing ends first.
    void SetMode(int mode);
    // The mode's own steps (CKnotModeHost).
    void ApplyPickMode(int mode) override;

    // --- Input --------------------------------------------------------------------------
    int OnKeyDown(int vk, int repeat, int flags) override;
    int OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnLButtonUp(QWidget* window, int fromPane, int flags, int x, int y) override;
    int OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y) override;
    // A press (0), release (1) or move (2) in the front pane at the world
    // point, with the knot under it, for the knot mode that runs.
    void KnotModeEvent(int event, int knot, const Vector& world);

    // --- Highlights ---------------------------------------------------------------
    int HighlightKnot(int knot);
    int HighlightObject(Object* object);

    // --- Drawing ------------------------------------------------------------------
    // The scene, and in the knot modes the edited outline with its knots and
    // the working drawing.
    void RedrawScene(int withGrid, int restart) override;
    // The rubber band of Add Knots or the working copy of Knot Control.
    void DrawSplineObject();
    // Clearing the highlight plane takes the working drawing with it: it is
    // drawn again at the next idle step.
    void FlushWireViews() override;

    // --- CKnotModeHost --------------------------------------------------------------
    CPickContext& KnotContext() override { return *this; }
    void ShowWorkingDrawing(bool on) override;
    void WorkingDrawingMoved() override;
    // A solid or wireframe perspective view draws the objects from their
    // knots: it is built anew.
    void OutlineChanged() override;
    void PickReach(double* x, double* z) override;

    // --- Files and objects (spline_files.cpp, spline_objects.cpp) -----------------------
    // Reads a spline file and adds its objects; 0 when nothing was added
    // (the user was told why, or declined the undo question).
    int LoadSplineFile(const std::string& path);
    // Save (spline file, knots) or Save Points (object file, the mesh).
    void SaveObjects(bool points);
    // Adds the objects of a list (a file's, or a text's outlines): caches,
    // undo, pick flags cleared, the views offered to centre on the first,
    // merged into the editor's objects. 0 with the list freed when refused.
    int AddObjects(List* list);
    // Builds the text's outlines in the chosen font and adds them.
    int AddFontString(const FontTextChoice& choice);

    // Dialogs; tests put their own answers here.
    std::function<bool(FileDialogRequest&)> fileDialog;
    std::function<int(BevelExtrudeParams*)> bevelDialog;
    std::function<int(const std::vector<FontFamily>&, FontTextChoice*)> fontDialog;

    // --- State ----------------------------------------------------------------------
    BevelExtrudeParams bevel;
    AddKnotsState addKnots;
    KnotControlState knotControl;
    int workingDrawing = 0; // the rubber band or the controlled knot is shown
    int pendingFlush = 0;   // drawn areas wait to be copied to the screen
    int mouseMoved = 0;
    int redrawNeeded = 0;

private:
    bool RunFileDialog(FileDialogRequest& request, bool spline);
    // Picks what a box or lasso drag in the pane marked.
    void PickInRegion(QWidget* window, int kind, int x, int y, bool shift);

    unsigned runningCommand_ = 0;
};
