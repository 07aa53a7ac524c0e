/*
 * Builds the main window around the 3D frame: a status bar with the message pane and the NUM
 * indicator, the menu bar and accelerators of the shown editor, and a title naming the editor and
 * document. OnCreate has to run first, because the status methods and the indicator updates return
 * early while the status bar is null. SetEditorMenu, RemoveEditor and ShowNoEditor swap the menu,
 * accelerators, toolbars and title as editors come and go. The show, move, resize, state-change
 * and close events all write into the WindowPlacement that the application keeps, so that it holds
 * the window's last normal rectangle and maximised flag.
 */
#include "app/shell/main_frame.h"

#include "app/preferences/preferences.h"
#include "app/shell/indicator_status_bar.h"
#include "app/shell/menu_key_names.h"
#include "app/shell/window_on_screen.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/toolbar_layout.h"
#include "editors/common/generic_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"
#include "platform/ui/resource_tables.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QWindowStateChangeEvent>

namespace {

// Index 0 is the message pane, which CIndicatorStatusBar::SetIndicators requires; OnCreate passes
// the count 2, which has to match this array's length.
constexpr unsigned kFrameIndicators[] = {0, ID_INDICATOR_NUM};

} // namespace

// Gives the application title alone when titleId is 0, when titleId is the application title's own
// id, or when the editor string is missing. With no application title the result is empty, even
// when the editor string exists.
std::string editor_window_title(const ResourceTables& tables, unsigned titleId)
{
    const std::string* app = tables.find_string(AFX_IDS_APP_TITLE);
    std::string title = app ? *app : std::string();
    if (app && titleId != 0 && titleId != AFX_IDS_APP_TITLE) {
        if (const std::string* editor = tables.find_string(titleId))
            title += " - " + *editor;
    }
    return title;
}

CMainFrame::CMainFrame(const ResourceTables* tables, const LogPalette* palette,
                       WindowPlacement* placement, double zoom, double viewDistance,
                       double zoomRatio)
    : C3DFrame(tables, palette, zoom, viewDistance, zoomRatio), placement_(placement)
{
    setObjectName("CMainFrame");
    // New, Open, Save and the recent files are never offered.
    for (unsigned id : {unsigned(ID_FILE_NEW), unsigned(ID_FILE_OPEN), unsigned(ID_FILE_SAVE)})
        on_update(id, [](CCmdUI& ui) { ui.Enable(false); });
    // One handler covers every id from the first recent-file command to the last.
    on_update_range(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [](CCmdUI& ui) { ui.Enable(false); });
    // View/Status Bar shows and hides the status bar, checked while it shows.
    on_command(ID_VIEW_STATUS_BAR, [this] {
        // Acts as a toggle: a hidden bar is shown and a shown bar is hidden. Before OnCreate there
        // is no bar, so the command does nothing.
        if (statusBar_)
            statusBar_->setVisible(statusBar_->isHidden());
    });
    on_update(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
        ui.Enable(statusBar_ != nullptr);
        ui.SetCheck(statusBar_ && !statusBar_->isHidden() ? 1 : 0);
    });
    // "NUM" shows only while Num Lock is known to be on.
    on_update(ID_INDICATOR_NUM,
              [this](CCmdUI& ui) { ui.Enable(num_indicator_shown(numLock.State())); });
    // The filter only marks the cached Num Lock state stale on key presses and releases. It
    // returns false for every event.
    keyWatch_ = add_input_prefilter([this](QObject*, QEvent* event) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            numLock.KeyStateMayHaveChanged();
        return false;
    });
    // Key events that go to other programs never reach the filter, so coming back to the front
    // also marks the state stale.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    numLock.KeyStateMayHaveChanged();
            });
}

CMainFrame::~CMainFrame()
{
    // The prefilter's lambda captures this, so it has to be removed before the frame is destroyed.
    remove_input_prefilter(keyWatch_);
}

bool CMainFrame::OnCreate()
{
    statusBar_ = new CIndicatorStatusBar(tables_, this);
    if (tables_) {
        if (const std::string* idle = tables_->find_string(AFX_IDS_IDLEMESSAGE))
            statusBar_->SetIdleText(QString::fromStdString(*idle));
    }
    // This fails only when the first id is not 0, and kFrameIndicators starts with 0.
    if (!statusBar_->SetIndicators(kFrameIndicators, 2))
        return false;
    setStatusBar(statusBar_);
    // Null puts the bar's idle text into the message pane without repainting it at once.
    SetStatusMessage(nullptr, false);
    FillMenuBar(IDR_MAINFRAME);
    InstallAccelerators(IDR_MAINFRAME);
    if (tables_) {
        if (const std::string* title = tables_->find_string(AFX_IDS_APP_TITLE))
            setWindowTitle(QString::fromStdString(*title));
    }
    return true;
}

bool CMainFrame::ApplyPlacement()
{
    // A zero or negative size counts as no saved placement, and the window is left where it is.
    if (!placement_ || placement_->width <= 0 || placement_->height <= 0)
        return false;
    const WindowPlacement& p = *placement_;
    // The screen the window's centre is on, else the primary one.
    QScreen* screen = QGuiApplication::screenAt(window_centre(p.left, p.top, p.width, p.height));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // When there is no screen at all, an empty rectangle is passed as the area.
    setGeometry(fit_window_to_area(p.left, p.top, p.width, p.height,
                                   screen ? screen->availableGeometry() : QRect()));
    return placement_->maximized != 0;
}

void CMainFrame::SetCloseCheck(std::function<bool()> canClose, std::function<void()> onClose)
{
    canClose_ = std::move(canClose);
    onClose_ = std::move(onClose);
}

void CMainFrame::FillMenuBar(unsigned menuId)
{
    QMenuBar* bar = menuBar();
    // The popups of the previous menu go with it.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    bar->clear();
    // menuId_ is reset first, so an id with no table leaves an empty bar and MenuId() returns 0.
    menuId_ = 0;
    const MenuTable* table = tables_ ? tables_->find_menu(menuId) : nullptr;
    if (!table)
        return;
    Commands()->fill_menu_bar(bar, *table);
    menuId_ = menuId;
}

void CMainFrame::InstallAccelerators(unsigned id)
{
    // The frame owns the holder. With no table for the id, accelTable_ stays null and OnCmdMsg
    // writes no key names.
    delete accelHolder_;
    accelHolder_ = nullptr;
    accelTable_ = tables_ ? tables_->find_accelerators(id) : nullptr;
    if (accelTable_)
        accelHolder_ = Commands()->install_accelerators(this, *accelTable_);
}

void CMainFrame::SetCompanionWindow(QWidget* window)
{
    C3DFrame::SetCompanionWindow(window);
    // While a companion is set the shortcuts are dropped but accelTable_ is kept. Setting null
    // later reinstalls them from that same table.
    delete accelHolder_;
    accelHolder_ = nullptr;
    if (!window && accelTable_)
        accelHolder_ = Commands()->install_accelerators(this, *accelTable_);
}

int CMainFrame::SetEditorMenu(unsigned menuId, unsigned titleId)
{
    SetStatusMessage(nullptr, false);
    if (menuId == 0) {
        FillMenuBar(IDR_MAINFRAME);
        InstallAccelerators(IDR_MAINFRAME);
    } else {
        // The check comes before anything else changes, so a failure leaves the menu, accelerators
        // and title as they were. Only the message pane has been reset.
        if (!tables_ || !tables_->find_menu(menuId))
            return 0;
        InstallAccelerators(menuId);
        FillMenuBar(menuId);
    }
    titleId_ = titleId;
    if (tables_)
        setWindowTitle(QString::fromStdString(editor_window_title(*tables_, titleId)));
    return 1;
}

void CMainFrame::SetDocumentTitle(const std::string& document)
{
    if (!tables_)
        return;
    // Builds on the editor title from the last SetEditorMenu: a document "part" gives "<app> -
    // <editor> - part", and an empty name gives the editor title alone.
    std::string title = editor_window_title(*tables_, titleId_);
    if (!document.empty())
        title += " - " + document;
    setWindowTitle(QString::fromStdString(title));
}

void CMainFrame::RemoveEditorMenu()
{
    // The split panes are destroyed when they exist; otherwise the single plain view is, and never
    // both.
    if (ViewsReady())
        DestroyPanes();
    else if (PlainView())
        DestroyPlainView();
    FillMenuBar(0);
    delete accelHolder_;
    accelHolder_ = nullptr;
    // Clearing the table stops OnCmdMsg from writing key names and stops SetCompanionWindow(null)
    // from reinstalling shortcuts.
    accelTable_ = nullptr;
    // The editor is leaving: the frame no longer names it.
    SetEditor(nullptr);
}

void CMainFrame::RemoveEditor(CGenericEditor* editor)
{
    // An editor that is not the one shown changes nothing.
    if (!editor || Editor() != editor)
        return;
    toolbars_.Remove();
    RemoveEditorMenu();
}

void CMainFrame::ShowNoEditor()
{
    toolbars_.Remove();
    DestroyPanes();
    SetEditor(nullptr);
    // Unlike RemoveEditor, this restores the frame's own menu and accelerators. titleId 0 gives
    // the application title alone.
    SetEditorMenu(0, 0);
}

int CMainFrame::ShowToolBars(int editorKind)
{
    toolbars_.Remove();
    // The previous bars come down in every case. With no sets, or a kind outside 1 to 4, the
    // result is 1 and nothing is shown. Kind 2 uses set index 1.
    if (!toolbarSets_ || editorKind < 1 || editorKind > 4)
        return 1;
    ToolBarSet& set = (*toolbarSets_)[editorKind - 1];
    const int made = toolbars_.Create(this, editorKind, set);
    toolbars_.Place();
    return made;
}

void CMainFrame::SetPaneText(unsigned paneId, const char* text)
{
    if (!statusBar_)
        return;
    // The pane is not repainted by SetPaneText, only through the update() call that follows.
    statusBar_->SetPaneText(statusBar_->CommandToIndex(paneId), text ? text : "", false);
    statusBar_->update();
}

void CMainFrame::SetStatusMessage(const char* text, bool update)
{
    if (!statusBar_)
        return;
    // Null falls back to the bar's idle text.
    std::string message = text ? text : statusBar_->IdleText().toStdString();
    statusBar_->SetPaneText(0, message, update);
}

void CMainFrame::SetStatusText(unsigned stringId, bool update)
{
    // Id 0, the idle message id and a missing table all show the idle text. A string that is not
    // found does too, through the null passed on.
    if (stringId == 0 || stringId == AFX_IDS_IDLEMESSAGE || !tables_) {
        SetStatusMessage(nullptr, update);
        return;
    }
    const std::string* text = tables_->find_string(stringId);
    SetStatusMessage(text ? prompt_long(*text).c_str() : nullptr, update);
}

bool CMainFrame::SetIndicators(const unsigned* ids, int count)
{
    if (!statusBar_ || !statusBar_->SetIndicators(ids, count))
        return false;
    // The status bar's SetIndicators replaces all panes, the message pane included, so its text is
    // set again here.
    SetStatusMessage(nullptr, false);
    return true;
}

bool CMainFrame::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    // Only command-UI updates for menu actions with an accelerator table qualify. Submenu items
    // and the tracked right-button popup are skipped.
    if (code == CN_UPDATE_COMMAND_UI && extra && accelTable_) {
        auto* ui = static_cast<CCmdUI*>(extra);
        if (ui->action && ui->menu && ui->menu != trackedPopup_ && !ui->action->menu()) {
            for (const AccelEntry& entry : accelTable_->entries) {
                if (entry.id != id)
                    continue;
                std::string text = ui->action->text().toStdString();
                // Only the first entry with the id is used. The text before the first tab is kept,
                // so rewriting on every update leaves the text stable.
                if (auto named = menu_text_with_key(text, entry))
                    ui->action->setText(QString::fromStdString(*named));
                break;
            }
        }
    }
    return C3DFrame::OnCmdMsg(id, code, extra, info);
}

void CMainFrame::UpdateIndicators()
{
    if (!statusBar_)
        return;
    // The route is computed once for all panes.
    CommandRoute route = Route();
    for (int i = 0; i < statusBar_->PaneCount(); ++i) {
        unsigned id, style;
        int width;
        statusBar_->GetPaneInfo(i, id, style, width);
        if (id == 0)
            continue;
        CCmdUI ui(id);
        update_command(route, ui, false);
        // Only changed states are pushed. For example, the NUM handler's Enable(false) while Num
        // Lock is off blanks that indicator, and text that equals the pane's own is not set again.
        if (ui.enable_changed)
            statusBar_->SetIndicatorEnabled(i, ui.enabled);
        if (ui.text_changed && ui.text != statusBar_->GetPaneText(i))
            statusBar_->SetPaneText(i, ui.text, false);
    }
}

void CMainFrame::OnIdleUpdateCmdUI()
{
    // The toolbars are updated first, then the indicators, then the base frame.
    for (CCustomToolBar* toolbar : findChildren<CCustomToolBar*>())
        toolbar->UpdateButtons();
    UpdateIndicators();
    C3DFrame::OnIdleUpdateCmdUI();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    C3DFrame::showEvent(event);
    RecordPlacement();
}

void CMainFrame::RecordPlacement()
{
    // Nothing is recorded while minimised, so a minimised rectangle is never saved.
    if (!placement_ || isMinimized())
        return;
    placement_->maximized = isMaximized() ? 1 : 0;
    // A maximised window keeps the rectangle it comes back to when restored.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    // If the rectangle is invalid, the old one is kept, even though the maximised flag above has
    // already been written.
    if (!normal.isValid())
        return;
    placement_->left = normal.left();
    placement_->top = normal.top();
    placement_->width = normal.width();
    placement_->height = normal.height();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    C3DFrame::moveEvent(event);
    // Only a visible window in its normal state moves the saved corner.
    if (placement_ && !isMinimized() && !isMaximized() && isVisible()) {
        placement_->left = geometry().left();
        placement_->top = geometry().top();
    }
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    C3DFrame::resizeEvent(event);
    if (!placement_ || !isVisible())
        return;
    // Maximising only sets the flag, so the restored size is kept. A minimised window changes
    // nothing.
    if (isMaximized()) {
        placement_->maximized = 1;
    } else if (!isMinimized()) {
        placement_->maximized = 0;
        placement_->width = width();
        placement_->height = height();
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    C3DFrame::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && placement_ && isVisible()) {
        if (isMaximized())
            placement_->maximized = 1;
        else if (!isMinimized())
            placement_->maximized = 0;
    }
    CGenericEditor* editor = Editor();
    if (!editor)
        return;
    // New colours for the windows: the panes repaint.
    if (event->type() == QEvent::PaletteChange) {
        editor->InvalidateViews();
        return;
    }
    if (event->type() != QEvent::ActivationChange)
        return;
    bool active = isActiveWindow();
    editor->OnFrameActivate(this, active ? 1 : 0, nullptr, isMinimized() ? 1 : 0);
    // Losing the activation takes the mouse away from a drag under way.
    if (!active)
        editor->OnCancelMode(this);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The veto comes before the placement is recorded and onClose_ runs, so a refused close
    // changes nothing.
    if (canClose_ && !canClose_()) {
        event->ignore();
        return;
    }
    RecordPlacement();
    if (onClose_)
        onClose_();
    event->accept();
}

int CMainFrame::ToolBarCount() const
{
    return int(toolbars_.List().size());
}

bool CMainFrame::ToolBarButtons(int index, std::vector<uint16_t>& buttons, int& popupRoles) const
{
    const auto& bars = toolbars_.List();
    // If the index is out of range, or the bar or its layout is missing, the function returns
    // false and leaves the outputs untouched.
    if (index < 0 || index >= int(bars.size()) || !bars[index] || !bars[index]->Layout())
        return false;
    buttons = bars[index]->Layout()->buttons;
    popupRoles = bars[index]->Layout()->rmb;
    return true;
}

void CMainFrame::TrackPopupMenu(const std::vector<PopupItem>& items, QWidget* window, int x, int y)
{
    QMenu menu(this);
    for (const PopupItem& item : items) {
        // Id 0 gives a separator. Every other item's id is stored on its action and posted when
        // that item is chosen.
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(item.text))->setData(item.id);
    }
    // Without a window the menu opens at the cursor. Shifting left by half the menu's width
    // centres it horizontally on the point.
    QPoint at = window ? window->mapToGlobal(QPoint(x, y)) : QCursor::pos();
    at -= QPoint(menu.sizeHint().width() / 2, 0);
    // While exec runs, OnCmdMsg sees this menu as tracked and adds no key names to it.
    SetTrackedPopup(&menu);
    QAction* chosen = menu.exec(at);
    SetTrackedPopup(nullptr);
    // Run once this handler, the pane's button press, has returned: the
    // command may rebuild the panes or switch the editor.
    if (chosen)
        PostCommand(chosen->data().toUInt());
}
