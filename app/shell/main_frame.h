// The program's main window: the 3D frame with the status bar, the menu and
// accelerators of the current editor with a title naming it, the
// accelerator key names written into the menu texts, and the window
// placement kept in the preferences. Activation and cancel mode are passed
// to the current editor.
#pragma once

#include "app/shell/frame_3d.h"

#include <QMenu>
#include <QPointer>
#include <functional>

class CIndicatorStatusBar;
struct AccelTable;
struct WindowPlacement;

// Menus and title strings of the editors.
enum EditorMenuId : unsigned {
    IDR_MAINFRAME = 128, // no editor: the Editor and About menus
    IDR_STAGE_MENU = 129,
    IDR_DETAIL_MENU = 131,
    IDR_FORMS_MENU = 132,
    IDR_SPLINE_MENU = 133,
    IDS_DETAIL_TITLE = 1000,
    IDS_FORMS_TITLE = 1001,
    IDS_SPLINE_TITLE = 1002,
    IDS_STAGE_TITLE = 1004,
};

class CMainFrame : public C3DFrame {
public:
    // placement is the application's saved main window placement, kept up
    // to date while the window moves and sizes.
    CMainFrame(const ResourceTables* tables, const LogPalette* palette, WindowPlacement* placement,
               double zoom, double viewDistance, double zoomRatio);
    ~CMainFrame() override;

    // Makes the status bar and shows the splash window; false when the
    // status bar cannot be made.
    bool OnCreate();
    // Places the window as the saved placement says, before it is shown:
    // returns whether it should show maximised.
    bool ApplyPlacement();

    // Installs the editor's menu and accelerators (0: the default ones) and
    // names the editor in the title. 0 when the menu does not exist.
    int SetEditorMenu(unsigned menuId, unsigned titleId);
    // Removes the editor's panes, menu and accelerators.
    void RemoveEditorMenu();
    // The message pane; null restores "Ready". update repaints at once.
    void SetStatusMessage(const char* text, bool update);
    // The message of a string; 0 and the idle message id restore "Ready".
    void SetStatusText(unsigned stringId, bool update);
    using C3DFrame::SetStatusText;

    // The indicators of the status bar (0 for the message pane).
    bool SetIndicators(const unsigned* ids, int count);

    CIndicatorStatusBar* GetStatusBar() const override { return statusBar_; }

    // The editor's right-button menu while it shows; its items get no key names.
    void SetTrackedPopup(QMenu* menu) { trackedPopup_ = menu; }

    // The current accelerator table, or null.
    const AccelTable* Accelerators() const { return accelTable_; }
    unsigned MenuId() const { return menuId_; }

    // The document asks the current editor before the window closes; set
    // by the application.
    void SetCloseCheck(std::function<bool()> canClose, std::function<void()> onClose);

    void OnIdleUpdateCmdUI() override;

protected:
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void InstallAccelerators(unsigned id);
    void FillMenuBar(unsigned menuId);
    void UpdateIndicators();

    WindowPlacement* placement_;
    CIndicatorStatusBar* statusBar_ = nullptr;
    QPointer<QMenu> trackedPopup_;
    QObject* accelHolder_ = nullptr;
    const AccelTable* accelTable_ = nullptr;
    unsigned menuId_ = 0;
    std::function<bool()> canClose_;
    std::function<void()> onClose_;
};

// The window title of an editor: "Solvane - Detail Editor"; the application
// title alone when the editor's string is missing.
std::string editor_window_title(const ResourceTables& tables, unsigned titleId);
