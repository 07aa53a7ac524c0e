// The main frame as the editors see it: the one window they live in. An
// editor gets its host when it is activated and reaches the frame only
// through it: its menu, accelerators and title, the status bar's
// indicators and texts, its toolbars, and the panes it draws into with
// their layout. The application's main frame implements it; tests use
// their own.
#pragma once

#include "core/kernel/rect.h"
#include "core/kernel/vector.h"

#include <cstdint>
#include <string>
#include <vector>

struct AttribServices;
struct AviLastSettings;
class CGenericEditor;
class CRenderOutputHost;
class COffscreenBitmap;
class CPaneCanvas;
class QWidget;
struct FileDialogRequest;
struct List;
struct Object;
struct PaneViewSetup;
struct RenderSheetValues;
struct StateDialogRequest;
struct TransformParams;

// What the Stage editor keeps in the preferences: the path of the last
// project read or written, its camera-view switch, and the folders that the
// staging-file and picture dialogs remember. Null members: no preferences.
struct StageMemory {
    std::string* lastProject = nullptr;
    int* cameraView = nullptr;
    std::string* stagingDirectory = nullptr;
    std::string* imageDirectory = nullptr;
    // The folder the Action editor's effect-module dialog remembers, and
    // that window's place: left, top, width, height (without its toolbar;
    // 0 or less: none kept) and whether it is maximised.
    std::string* effectDirectory = nullptr;
    int* actionPlacement[5] = {};
};

// One item of an editor's popup menu: a command with its text, or a
// separator (id 0).
struct PopupItem {
    unsigned id = 0;
    std::string text;
};

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The editor the frame shows: its panes report to it and the frame
    // offers it its commands. Null when there is none.
    virtual CGenericEditor* Editor() const = 0;
    virtual void SetEditor(CGenericEditor* editor) = 0;

    // Installs the menu and the accelerator table of this id (0: the
    // frame's own) and names the editor's title string in the window title.
    // 0 when the menu does not exist (nothing changes then).
    virtual int SetEditorMenu(unsigned menuId, unsigned titleId) = 0;
    // The editor is leaving: when the frame shows it, its toolbars come down
    // (their docking and buttons are kept for its kind), its panes go, the
    // menu and accelerators are removed and the frame no longer names it.
    // Nothing when the frame shows another editor.
    virtual void RemoveEditor(CGenericEditor* editor) = 0;

    // The status bar's panes: 0 the message pane, any other id an indicator
    // sized by its string. False when the list does not start with 0.
    virtual bool SetIndicators(const unsigned* ids, int count) = 0;
    // The text of the pane with this id, its size kept; an id the bar does
    // not have does nothing.
    virtual void SetPaneText(unsigned paneId, const char* text) = 0;
    // The text of the pane with this id with the pane sized to it; null
    // shrinks the pane to nothing.
    virtual void SetStatusText(unsigned paneId, const char* text) = 0;
    // The message pane; null shows the idle message. update repaints now.
    virtual void SetStatusMessage(const char* text, bool update) = 0;

    // The toolbars of an editor kind: the bars up now come down first (their
    // docking and buttons are kept for their kind), then the kind's bars are
    // made and placed as that kind left them. 0 when a bar cannot be made
    // (the bars made so far stay).
    virtual int ShowToolBars(int editorKind) = 0;
    // Whether any of the editor's toolbars is up.
    virtual bool HasToolBars() const = 0;
    // The Toolbars dialog over the bars that are up.
    virtual void RunToolbarsDialog() = 0;

    // Builds the panes of the current layout and activates one; 0 when they
    // cannot be built.
    virtual int RecalcViews() = 0;
    // Quad 1: the four panes; 0: the one pane of the kind (0 perspective,
    // 1 front, 2 right, 3 top). 0 when the panes cannot be built.
    virtual int SetViewLayout(int quad, int kind) = 0;
    // 1 once the panes of the layout exist.
    virtual int ViewsReady() const = 0;
    // 1 in the quad layout, 0 in the single layout.
    virtual int QuadLayout() const = 0;
    // The drawing side of a pane: 0-3 the quad pane of that kind, 4 the
    // single pane; null when that pane does not exist.
    virtual CPaneCanvas* PaneCanvas(int index) = 0;
    // Marks an area of a pane (null: all of it) for repainting.
    virtual void InvalidatePane(int index, const Rect* area) = 0;
    // Repaints every pane now.
    virtual void UpdateAllPanes() = 0;
    // Recomputes the view scale and every pane's projection.
    virtual void UpdateViewScale() = 0;
    // The view centre, scales and perspective camera the panes project with.
    virtual PaneViewSetup& ViewSetup() = 0;
    // 1 when the point projects outside a pane of the layout.
    virtual int IsPointOutside(const Vector& point) const = 0;
    // The zoom factor that scales the views' pixels per unit; a new one
    // takes effect at the next UpdateViewScale.
    virtual double ZoomFactor() const { return 1.0; }
    virtual void SetZoomFactor(double zoom) { (void)zoom; }
    // The kind (0 perspective, 1 front, 2 right, 3 top) of the active pane,
    // which the view commands address.
    virtual int CurrentPaneKind() const { return 1; }
    // The image file dialog, opening in the remembered folder of pictures;
    // 1 with the chosen path, 0 when cancelled.
    virtual int BrowseImageFile(std::string& path)
    {
        (void)path;
        return 0;
    }
    // Loads a picture, or frame `frame` (1-based) of an AVI file, into the
    // bitmap without telling the user; 1, or 0 when it cannot.
    virtual int LoadPicture(COffscreenBitmap* bitmap, const std::string& fileName, long frame)
    {
        (void)bitmap, (void)fileName, (void)frame;
        return 0;
    }
    // The frame window, owner of the messages shown for the editor.
    virtual QWidget* Window() { return nullptr; }
    // Runs the Transformation Parameters dialog on the record; 1 after
    // Perform, 0 after Cancel or without a dialog.
    virtual int RunTransformParams(TransformParams* params)
    {
        (void)params;
        return 0;
    }
    // What the attribute sheet needs of the program (image and file dialogs,
    // remembered folders); null without a program around the editor.
    virtual const AttribServices* AttributeServices() { return nullptr; }
    // Object and DXF files: the open or save dialog, starting in the object
    // directory remembered in the profile and remembering the chosen one.
    // Without a frame: false (nothing chosen).
    virtual bool RunObjectFileDialog(FileDialogRequest& request)
    {
        (void)request;
        return false;
    }
    // Spline files: the open or save dialog, starting in the spline
    // directory remembered in the profile and remembering the chosen one.
    // Without a frame: false (nothing chosen).
    virtual bool RunSplineFileDialog(FileDialogRequest& request)
    {
        (void)request;
        return false;
    }
    // A DXF file through the DXF options dialog: 1 read (objects appended)
    // or written, 0 cancelled or failed (told), -1 when the frame has no
    // such dialog (the caller uses the default options).
    virtual int ReadDxf(const char* fileName, List* objects)
    {
        (void)fileName, (void)objects;
        return -1;
    }
    virtual int WriteDxf(const char* fileName, const Object* object)
    {
        (void)fileName, (void)object;
        return -1;
    }
    // Runs the state dialog the request names (state_dialog_request.h); 1
    // after OK, 0 after Cancel or without a dialog.
    virtual int RunStateDialog(StateDialogRequest& request)
    {
        (void)request;
        return 0;
    }
    // Shows an AVI file in the program's player window.
    virtual void PlayAviFile(const std::string& fileName) { (void)fileName; }
    // The remembered AVI folder that file dialogs start in and update; null
    // when there is none.
    virtual std::string* AviDirectory() { return nullptr; }
    // The AVI File dialog's last confirmed settings, kept by the application
    // for the run; null when there are none.
    virtual AviLastSettings* LastAviSettings() { return nullptr; }
    // The window title names the editor's document after the editor:
    // "Solvane - Stage Editor - <document>"; empty: no document part.
    virtual void SetDocumentTitle(const std::string& document) { (void)document; }
    // The Stage editor's remembered values.
    virtual StageMemory StageProfile() { return {}; }
    // Where renders started by an editor live (the application's list of
    // render outputs), and the values the project render sheet remembers for
    // the run; null without a program around the editor.
    virtual CRenderOutputHost* RenderOutputs() { return nullptr; }
    virtual RenderSheetValues* RenderSheetMemory() { return nullptr; }
    // Brings the toolbars' buttons and the status indicators up to the
    // commands' update handlers, as the program's idle time does. The
    // program's idle rests while a nested loop runs, so a loop of the editor
    // in which the user goes on working in the frame calls it itself.
    virtual void OnIdleUpdateCmdUI() {}
    // The Action editor while an editor runs it beside the frame: the frame
    // passes its idle updates on to it and keeps its own shortcut keys from
    // acting meanwhile. Null when none runs.
    virtual QWidget* CompanionWindow() const { return nullptr; }
    virtual void SetCompanionWindow(QWidget* window) { (void)window; }
    // The kind (0 perspective, 1 front, 2 right, 3 top) of the pane that is
    // this window; -1 when the window is none of the frame's panes.
    virtual int PaneKindOf(const QWidget* window) const
    {
        (void)window;
        return -1;
    }

    // The toolbars up now, in the order they were made: how many, and the
    // buttons (command ids, 0 a separator) and right-button popup roles
    // (bit 1 the object pick modes, bit 2 the element modes) of one.
    virtual int ToolBarCount() const { return 0; }
    virtual bool ToolBarButtons(int index, std::vector<uint16_t>& buttons, int& popupRoles) const
    {
        (void)index, (void)buttons, (void)popupRoles;
        return false;
    }
    // Shows a popup menu of the items centred at (x, y) in the window's
    // client coordinates, owned by the frame, and runs the chosen command
    // through the frame's command routing.
    virtual void TrackPopupMenu(const std::vector<PopupItem>& items, QWidget* window, int x, int y)
    {
        (void)items, (void)window, (void)x, (void)y;
    }
};
