// The frame window that holds the editors' views: four panes in a two-by-two
// splitter (the quad layout) or one pane filling the frame (the single
// layout). It owns the panes, the view scale and the perspective camera from
// which each pane sets up its projection, and sizes status-bar panes to the
// texts the editors show there. It is the panes-and-layout side of the
// EditorHost the editors see; the main frame derives from it and adds the
// menu, status bar and toolbars.
#pragma once

#include "app/views/quad_view.h"
#include "core/kernel/axis_frame.h"
#include "editors/common/editor_host.h"
#include "platform/ui/command.h"
#include "render/ui/attrib_services.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>

class CCmdTarget;
class CGenericEditor;
class CIndicatorStatusBar;
class CQuadSplitter;
class CommandCenter;
struct AviLastSettings;
struct Preferences;
struct ResourceTables;

// Commands of the pane captions: a pane's child-window id - 59392. The
// commands of the pane menu (ID_VIEW_QUAD ...) are the editor's.
enum PaneCommand : unsigned {
    ID_PANE_COMMAND_FIRST = 256,
    ID_PANE_COMMAND_LAST = 511,
};

// The layout value of the four panes, beside the kinds 0-3 of one pane.
constexpr int LAYOUT_QUAD = 4;

// Sent to the companion window at every idle update of the frame, so that
// a modeless-looking dialog run by an editor updates its controls.
class IdleUpdateEvent : public QEvent {
public:
    IdleUpdateEvent() : QEvent(event_type()) {}
    static QEvent::Type event_type();
};

class C3DFrame : public QMainWindow, public CCmdTarget, public CPaneFrame, public EditorHost {
public:
    // palette: the program palette the panes show their buffers with.
    C3DFrame(const ResourceTables* tables, const LogPalette* palette, double zoom,
             double viewDistance, double zoomRatio, QWidget* parent = nullptr);
    ~C3DFrame() override;

    // Builds the panes of the current layout and activates one; 0 when the
    // panes cannot be built.
    int RecalcViews() override;
    // Switches layout: quad 1 with the four panes, 0 with the one pane of
    // the kind. 0 when the panes cannot be built.
    int SetViewLayout(int quad, int kind) override;
    // Recomputes the view scale from the pane sizes and each pane's projection.
    void UpdateViewScale() override;
    // Repaints every pane now.
    void UpdateAllPanes() override;
    // 1 when the point projects outside a pane of the layout.
    int IsPointOutside(const Vector& point) const override;
    // Shows the text in the status pane with the id, sized to it; null
    // shrinks the pane to nothing.
    void SetStatusText(unsigned paneId, const char* text) override;
    // The drawing side of pane 0-3 of the quad layout or 4, the single
    // pane; null when it does not exist.
    CPaneCanvas* PaneCanvas(int index) override;
    // Marks an area of a pane's buffer (null: the whole pane) for repainting.
    void InvalidatePane(int index, const Rect* area) override;
    PaneViewSetup& ViewSetup() override { return view; }
    int RunTransformParams(TransformParams* params) override;
    const AttribServices* AttributeServices() override { return &attribServices; }
    // Set by the application, which owns what the services refer to.
    AttribServices attribServices;
    // Object and DXF files (frame_files.cpp): the dialogs start in the
    // remembered object directory and remember the chosen one; DXF files
    // go through the options dialogs, which keep the last run's choices.
    bool RunObjectFileDialog(FileDialogRequest& request) override;
    bool RunSplineFileDialog(FileDialogRequest& request) override;
    int ReadDxf(const char* fileName, List* objects) override;
    int WriteDxf(const char* fileName, const Object* object) override;
    // The preferences that hold the remembered directories; null: none.
    void SetPreferences(Preferences* prefs) { prefs_ = prefs; }
    // The application's record of the AVI File dialog's last settings.
    void SetLastAviSettings(AviLastSettings* settings) { lastAviSettings_ = settings; }
    int RunStateDialog(StateDialogRequest& request) override;
    // Play AVI of the editors' dialogs, and the folders they remember
    // (frame_avi.cpp).
    void PlayAviFile(const std::string& fileName) override;
    std::string* AviDirectory() override;
    AviLastSettings* LastAviSettings() override { return lastAviSettings_; }
    // Removes the panes of the layout (the editor is leaving).
    void DestroyPanes();

    // The frame's status bar; none here.
    virtual CIndicatorStatusBar* GetStatusBar() const { return nullptr; }

    // The editor whose panes the frame shows; set by the editor's activation.
    CGenericEditor* Editor() const override { return editor_; }
    void SetEditor(CGenericEditor* editor) override { editor_ = editor; }

    // Panes of the quad layout by kind, and the single pane.
    CQuadView* QuadPane(int kind) const { return quadPanes_[kind]; }
    CQuadView* SinglePane() const { return singlePane_; }
    CQuadSplitter* Splitter() const { return splitter_; }
    int ViewsReady() const override { return viewsReady_; }
    int QuadLayout() const override { return quadLayout_; }
    int RequestedKind() const { return requestedKind_; }
    int ShownKind() const { return shownKind_; }

    // The active view: a pane, or the plain view before the first editor.
    QWidget* ActivePane() const { return activeView_; }
    // Kind of the active pane.
    int CurrentPaneKind() const override { return currentPaneKind_; }
    double ZoomFactor() const override { return zoom; }
    void SetZoomFactor(double factor) override { zoom = factor; }
    // Pictures and AVI frames for the editors' backdrops, loaded silently.
    int LoadPicture(COffscreenBitmap* bitmap, const std::string& fileName, long frame) override;
    // The image file dialog of the application (with its remembered folder).
    int BrowseImageFile(std::string& path) override { return browseImage ? browseImage(path) : 0; }
    std::function<int(std::string&)> browseImage;

    // What the panes need of their frame.
    const PaneViewSetup* PaneViewData() const override { return &view; }
    void RegisterPane(CQuadView* pane) override;
    void SetActivePane(CQuadView* pane) override;
    void SetCurrentPaneKind(int kind) override { currentPaneKind_ = kind; }
    // A pane caption's command (256-511): in the single layout back to the
    // quad layout, in the quad layout the pane alone.
    void OnPaneCommand(unsigned id) override;
    int PaneKindOf(const QWidget* window) const override;
    QWidget* Window() override { return this; }
    // A command of a pane's menu or of the editor's popup menu, queued: it
    // runs from the event loop once the handler that chose it has returned,
    // as a layout change deletes the panes (and an editor switch the
    // editor) whose handler that was.
    void PostCommand(unsigned id) override;

    // The plain view of the document, between start-up and the first editor.
    void SetPlainView(QWidget* view);
    QWidget* PlainView() const { return plainView_; }
    void DestroyPlainView();

    // The Action editor dialog while an editor runs it.
    void SetCompanionWindow(QWidget* window) override { companion_ = window; }
    QWidget* CompanionWindow() const override { return companion_; }
    // The Stage editor's remembered values, from the preferences.
    StageMemory StageProfile() override;
    // Render outputs and the project render sheet's values, set by the
    // application, which owns them.
    CRenderOutputHost* RenderOutputs() override { return renderOutputHost; }
    RenderSheetValues* RenderSheetMemory() override { return renderSheetMemory; }
    CRenderOutputHost* renderOutputHost = nullptr;
    RenderSheetValues* renderSheetMemory = nullptr;

    CommandCenter* Commands() const { return commands_; }
    const ResourceTables* Tables() const { return tables_; }
    // The targets a command of this frame visits after the frame itself.
    void SetCommandRoute(CCmdTarget* document, CCmdTarget* application);
    CommandRoute Route();

    // Idle update of the frame's commands and indicators, passed on to the
    // companion window.
    void OnIdleUpdateCmdUI() override;

    // The view set-up that the panes project with: the centre of the
    // orthographic panes, the scales, and the perspective camera, which
    // starts at (0, -view distance, 0) looking along +y.
    PaneViewSetup view;
    // Vertical scale = view scale / aspect.
    double aspect = 1.0;
    // View scale factor.
    double zoom = 1.0;

protected:
    // The frame's own commands: the Toolbars command offered to the editor
    // and the pane captions.
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;

    const ResourceTables* tables_;

private:
    // Pane 0-3 of the quad layout or 4, the single pane; null when absent.
    CQuadView* PaneAt(int index) const;
    // A file dialog starting in the remembered directory of that kind
    // (DirectoryKind), which keeps the chosen file's directory.
    bool RunFileDialogIn(int directory, FileDialogRequest& request);
    int BuildPanes();
    CQuadView* MakePane(QWidget* parent, int kind, int single, int childId);
    void SetActiveView(QWidget* view);

    int viewsReady_ = 0;
    CGenericEditor* editor_ = nullptr;
    // The primitives the frame's panes have drawn: the editor is polled
    // every 1024 of them, whichever pane draws.
    PrimitiveCounter primitiveCounter_;
    CQuadView* quadPanes_[4] = {nullptr, nullptr, nullptr, nullptr};
    CQuadView* singlePane_ = nullptr;
    int quadLayout_ = 1;
    int requestedKind_ = PANE_FRONT;
    int shownKind_ = PANE_FRONT;
    int currentPaneKind_ = PANE_FRONT;
    const LogPalette* palette_;
    CQuadSplitter* splitter_ = nullptr;
    QPointer<QWidget> companion_;
    QPointer<QWidget> plainView_;
    QPointer<QWidget> activeView_;
    QWidget* client_ = nullptr;
    CommandCenter* commands_ = nullptr;
    CCmdTarget* document_ = nullptr;
    CCmdTarget* application_ = nullptr;
    Preferences* prefs_ = nullptr;
    AviLastSettings* lastAviSettings_ = nullptr;
};

// The view scale, in pixels per world unit, of panes whose diagonal is d
// pixels: d x 0.00125 x zoom.
double view_scale_for_diagonal(double diagonal, double zoom);
// The diagonal the quad layout is scaled by: half the diagonal of the top
// and the right pane put side by side (the splitter area without its bars).
double quad_view_diagonal(int topWidth, int topHeight, int rightWidth, int rightHeight);
// The diagonal of the single pane.
double single_view_diagonal(int width, int height);
