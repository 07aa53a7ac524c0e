#include "app/shell/solvane_app.h"

#include "editors/common/c3d_editor.h"

#include "app/shell/attrib_services_app.h"
#include "app/shell/editor_app_commands.h"
#include "app/shell/editor_switch.h"
#include "app/shell/main_frame.h"
#include "app/shell/solvane_doc.h"
#include "app/shell/splash_wnd.h"
#include "app/toolbars/toolbar_tables.h"
#include "app/viewer/pic_frame.h"
#include "core/kernel/message_sink.h"
#include "editors/common/generic_editor.h"
#include "editors/common/view_settings.h"
#include "platform/ui/about_dialog.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"
#include "platform/ui/idle.h"
#include "platform/ui/key_input.h"

#include <QApplication>
#include <QWidget>

namespace {

// The editor kinds in the order their toolbar layouts are read and written:
// Detail, Stage, Spline, Forms. The sets themselves are indexed by kind - 1.
constexpr int kToolbarKindOrder[4] = {EDITOR_DETAIL, EDITOR_STAGE, EDITOR_SPLINE, EDITOR_FORMS};

} // namespace

CSolvaneApp::CSolvaneApp(const ResourceTables& tables, const EditorClasses& editors)
    : tables_(tables), editors_(editors)
{
    renderOutputHost.saveMemory = &pictureSave;
    renderOutputHost.prefs = &prefs;
    on_command(ID_DETAIL_EDITOR, [this] { SwitchEditor(editors_.detail); });
    on_command(ID_FORMS_EDITOR, [this] { SwitchEditor(editors_.forms); });
    on_command(ID_SPLINE_EDITOR, [this] { SwitchEditor(editors_.spline); });
    on_command(ID_STAGE_EDITOR, [this] { SwitchEditor(editors_.stage); });
    on_command(ID_APP_EXIT, [this] { OnAppExit(); });
    on_command(ID_VIEW_IMAGE, [this] { OnViewImage(); });
    on_command(ID_QUICK_RENDER, [this] { OnQuickRender(); });
    on_command(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // Editor/Preferences and Play AVI of the 3D editors.
    on_command(ID_PREFERENCES, [this] {
        if (auto* editor = dynamic_cast<C3DEditor*>(CurrentEditor()))
            run_editor_preferences(*editor, prefs, editorSwitch_.Settings().start,
                                   mainFrame_.get());
    });
    on_command(ID_PLAY_AVI, [this] { run_play_avi(prefs, mainFrame_.get()); });
}

CSolvaneApp::~CSolvaneApp()
{
    if (inputFilter_ >= 0)
        remove_input_prefilter(inputFilter_);
    idle_.reset();
    // Panes must not outlive the editor they report to.
    if (mainFrame_) {
        mainFrame_->DestroyPanes();
        mainFrame_->SetEditor(nullptr);
    }
    editorSwitch_.Discard();
    mainFrame_.reset();
    document_.reset();
}

CCmdTarget* CSolvaneApp::first_command_target()
{
    return editorSwitch_.Current();
}

int CSolvaneApp::init_app_palette()
{
    if (palette)
        return 1;
    palette.reset(new_app_palette());
    return palette ? 1 : 0;
}

bool CSolvaneApp::InitInstance(const std::string& profilePath)
{
    if (display_wants_legacy_library()) {
        report_message("You need to install the 32 bit WinG DLL and associated components");
        return false;
    }
    CSplashWnd::EnableSplashScreen(1);
    // Every key and button press is offered to the splash window first.
    inputFilter_ = add_input_prefilter([](QObject* receiver, QEvent* event) {
        return CSplashWnd::PreTranslateAppMessage(receiver, event) != 0;
    });
    if (!init_app_palette())
        return false;
    paneCursor = pane_cursor();

    profileRead_ = profile_.open(profilePath.empty() ? profile_default_path() : profilePath);
    load_preferences(prefs, profile_);
    for (int kind : kToolbarKindOrder)
        load_toolbar_layouts(profile_, kind, toolbars[kind - 1]);
    EditorSettings& editorSettings = editorSwitch_.Settings();
    editorSettings.handed =
        seeded_view_settings(prefs.persp_mode, prefs.persp_lines, prefs.grid_size, prefs.grid_on);
    set_editor_start_values(editorSettings.start, prefs);
    editorSettings.start.palette = app_palette_table(palette.get());

    // The document, the main frame and its plain view.
    document_ = std::make_unique<CSolvaneDoc>(&editorSwitch_, [this] { DestroyMainWindow(); });
    mainFrame_ =
        std::make_unique<CMainFrame>(&tables_, app_palette_table(palette.get()), &prefs.main_window,
                                     prefs.zoom, prefs.view_dist, prefs.zoom_ratio);
    mainFrame_->SetCommandRoute(document_.get(), this);
    // The editors' backdrops come from the application's image dialog.
    mainFrame_->browseImage = [this](std::string& path) {
        return browse_image_file(path, nullptr, prefs, imageBrowse, mainFrame_.get());
    };
    mainFrame_->SetToolBarSets(&toolbars);
    mainFrame_->attribServices = make_attrib_services(prefs, imageBrowse);
    mainFrame_->SetPreferences(&prefs);
    mainFrame_->SetLastAviSettings(&lastAviSettings);
    mainFrame_->renderOutputHost = &renderOutputHost;
    mainFrame_->renderSheetMemory = &renderSheetValues;
    mainFrame_->SetCloseCheck([this] { return document_->CanCloseFrame() != 0; },
                              [this] { document_->OnCloseDocument(); });
    bool maximized = mainFrame_->ApplyPlacement() || prefs.show_maximized;
    if (prefs.main_window.width <= 0 || prefs.main_window.height <= 0)
        mainFrame_->resize(1024, 768);
    mainFrame_->SetPlainView(new CSolvaneView);
    if (!mainFrame_->OnCreate())
        return false;
    if (maximized)
        mainFrame_->showMaximized();
    else
        mainFrame_->show();
    CSplashWnd::ShowSplashScreen(mainFrame_.get());

    idle_ = std::make_unique<IdlePump>([this](long count) { return OnIdle(count) != 0; });
    idle_->start();

    // The program always opens in the Detail editor, once the loop runs.
    mainFrame_->Commands()->post_command(ID_DETAIL_EDITOR);
    return true;
}

int CSolvaneApp::OnIdle(long count)
{
    auto framework = [this](long n) {
        if (n == 0 && mainFrame_)
            mainFrame_->OnIdleUpdateCmdUI();
        return false;
    };
    editorSwitch_.DeleteLeftEditors();
    return app_idle_step(count, framework, editorSwitch_.Current(), renderOutputs);
}

int CSolvaneApp::SwitchEditor(const EditorClass* editorClass)
{
    int result = editorSwitch_.Switch(editorClass, mainFrame_.get(), [this] {
        if (mainFrame_)
            mainFrame_->DestroyPlainView();
    });
    CGenericEditor* current = editorSwitch_.Current();
    // Whatever happened, the frame shows the editor that is current now.
    if (mainFrame_ && mainFrame_->Editor() != current)
        mainFrame_->SetEditor(current);
    // A first editor that failed leaves no editor: the frame goes back to its
    // own menu and title instead of those of the editor that is gone, and
    // no toolbar or pane it built stays to report to it.
    if (mainFrame_ && !result && !current)
        mainFrame_->ShowNoEditor();
    return result;
}

void CSolvaneApp::OnAppExit()
{
    if (!SwitchEditor(nullptr))
        return;
    if (mainFrame_)
        mainFrame_->close();
}

void CSolvaneApp::OnAppAbout()
{
    CAboutDlg about(mainFrame_.get());
    about.DoModal();
}

void CSolvaneApp::OnViewImage()
{
    std::string path;
    if (!browse_image_file(path, nullptr, prefs, imageBrowse, mainFrame_.get()))
        return;
    // The viewer is a window of its own; a file it cannot load is told over
    // the main window, as the viewer tells any failed load.
    if (CPicFrame* viewer = show_image_in_frame(path, nullptr, mainFrame_.get())) {
        viewer->renderOutputs = &renderOutputs;
        viewer->saveMemory = &pictureSave;
        viewer->chooseOutputFile = [this](QWidget* parent, OutputFileChoice& choice) {
            return run_output_file_dialog(parent, choice, &prefs);
        };
    }
}

void CSolvaneApp::OnQuickRender()
{
    auto* editor = dynamic_cast<C3DEditor*>(CurrentEditor());
    if (!editor || !mainFrame_)
        return;
    run_quick_render(*editor, *mainFrame_, renderOutputHost, &quickRenderValues);
}

int CSolvaneApp::ShouldTranslate(QWidget* window)
{
    QWidget* top = window ? window->window() : nullptr;
    return top && top->inherits("CPicFrame") ? 0 : 1;
}

void CSolvaneApp::DestroyMainWindow()
{
    if (idle_)
        idle_->stop();
    if (mainFrame_)
        mainFrame_->hide();
    QCoreApplication::quit();
}

int CSolvaneApp::ExitInstance()
{
    DeleteRenderOutputs();
    // The view settings the last editor left go back to the preferences.
    const EditorViewSettings& view = editorSwitch_.Settings().handed;
    prefs.persp_mode = view.perspMode;
    prefs.persp_lines = view.showLines;
    prefs.grid_size = view.gridSize;
    prefs.grid_on = view.gridOn;
    save_preferences(prefs, profile_);
    for (int kind : kToolbarKindOrder)
        save_toolbar_layouts(profile_, kind, toolbars[kind - 1]);
    // An unreadable profile is never overwritten with defaults.
    if (profileRead_)
        profile_.save();
    editorSwitch_.Settings().start.palette = nullptr;
    palette.reset();
    for (ToolBarSet& set : toolbars) {
        set.dockState.reset();
        set.layouts.clear();
    }
    return 0;
}
