// The program's main window: the 3D frame with the status bar, the menu and
// accelerators of the current editor with a title naming it, the
// accelerator key names written into the menu texts, and the window
// placement kept in the preferences, and the current editor's toolbars.
// Activation and cancel mode are passed to the current editor. It is the
// EditorHost the editors see.
#pragma once

#include "app/shell/editor_toolbars.h"
#include "app/shell/frame_3d.h"
#include "app/shell/num_lock.h"
#include "editors/common/editor_ids.h"

#include <QMenu>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class CIndicatorStatusBar;
struct AccelTable;
struct ToolBarSet;
struct WindowPlacement;

class CMainFrame : public C3DFrame {
public:
    // placement is the application's saved main window placement, kept up
    // to date while the window moves and sizes.
    CMainFrame(const ResourceTables* tables, const LogPalette* palette, WindowPlacement* placement,
               double zoom, double viewDistance, double zoomRatio);
    ~CMainFrame() override;

    // Makes the status bar, menu and accelerators; false when the status bar
    // cannot be made. The application shows the splash window once the
    // frame is placed and shown, so that it centres on the frame.
    bool OnCreate();
    // Places the window as the saved placement says, before it is shown:
    // returns whether it should show maximised.
    bool ApplyPlacement();

    // Installs the editor's menu and accelerators (0: the default ones) and
    // names the editor in the title. 0 when the menu does not exist.
    int SetEditorMenu(unsigned menuId, unsigned titleId) override;
    // Removes the editor's panes, menu and accelerators.
    void RemoveEditorMenu();
    // When the frame shows this editor: its toolbars come down, then its
    // panes, menu and accelerators.
    void RemoveEditor(CGenericEditor* editor) override;
    // No editor is left after a failed first one: no toolbars, no panes,
    // the frame's own menu and the program's title.
    void ShowNoEditor();
    // The message pane; null restores "Ready". update repaints at once.
    void SetStatusMessage(const char* text, bool update) override;
    // The message of a string; 0 and the idle message id restore "Ready".
    void SetStatusText(unsigned stringId, bool update);
    using C3DFrame::SetStatusText;
    // The text of the pane with the id, its size kept.
    void SetPaneText(unsigned paneId, const char* text) override;

    // The indicators of the status bar (0 for the message pane).
    bool SetIndicators(const unsigned* ids, int count) override;

    // The toolbar layouts and docking states of the four editor kinds (index
    // kind - 1), kept by the application; without them no toolbars show.
    void SetToolBarSets(std::array<ToolBarSet, 4>* sets) { toolbarSets_ = sets; }
    int ShowToolBars(int editorKind) override;
    bool HasToolBars() const override { return !toolbars_.Empty(); }
    void RunToolbarsDialog() override { toolbars_.RunToolbarsDialog(); }
    // The kind whose bars are up, 0 when none are.
    int ToolBarKind() const { return toolbars_.Kind(); }

    CIndicatorStatusBar* GetStatusBar() const override { return statusBar_; }

    // Where the "NUM" pane learns the Num Lock state (the display system's
    // answer; tests give their own). Every key pressed or released in the
    // program, and the program's return to the front, has it read again.
    CNumLock numLock;

    int ToolBarCount() const override;
    bool ToolBarButtons(int index, std::vector<uint16_t>& buttons, int& popupRoles) const override;
    void TrackPopupMenu(const std::vector<PopupItem>& items, QWidget* window, int x,
                        int y) override;

    // The editor's right-button menu while it shows; its items get no key names.
    void SetTrackedPopup(QMenu* menu) { trackedPopup_ = menu; }

    // The current accelerator table, or null.
    const AccelTable* Accelerators() const { return accelTable_; }
    unsigned MenuId() const { return menuId_; }

    // The document asks the current editor before the window closes; set
    // by the application.
    void SetCloseCheck(std::function<bool()> canClose, std::function<void()> onClose);

    void OnIdleUpdateCmdUI() override;
    // While a companion window (the Action editor) runs, the frame's
    // shortcut keys do not act; they come back when it is gone.
    void SetCompanionWindow(QWidget* window) override;
    void SetDocumentTitle(const std::string& document) override;

protected:
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void InstallAccelerators(unsigned id);
    void FillMenuBar(unsigned menuId);
    void UpdateIndicators();
    // Takes the window's place, size and maximised state into the saved
    // placement as it shows and as it closes. The size it is first shown at
    // and the place the window system gives it come before or without the
    // resize and move events that keep the placement up to date.
    void RecordPlacement();

    WindowPlacement* placement_;
    CIndicatorStatusBar* statusBar_ = nullptr;
    QPointer<QMenu> trackedPopup_;
    QObject* accelHolder_ = nullptr;
    const AccelTable* accelTable_ = nullptr;
    unsigned menuId_ = 0;
    unsigned titleId_ = 0;
    std::function<bool()> canClose_;
    std::function<void()> onClose_;
    std::array<ToolBarSet, 4>* toolbarSets_ = nullptr;
    CEditorToolBars toolbars_;
    int keyWatch_ = 0; // the input prefilter that tells numLock of keys
};

// The window title of an editor: "Solvane - Detail Editor"; the application
// title alone when the editor's string is missing.
std::string editor_window_title(const ResourceTables& tables, unsigned titleId);
