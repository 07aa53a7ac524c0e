// The program's one application object: start-up (splash, preferences,
// palette, the main frame and its document, the first editor), the one
// current editor and the switch between editors, command routing that
// offers every command to the editor first, the idle work, and shut-down.
#pragma once

#include "app/preferences/preferences.h"
#include "app/shell/app_palette_handle.h"
#include "app/shell/app_render_output_host.h"
#include "app/shell/editor_switch.h"
#include "app/shell/queued_render_output.h"
#include "app/shell/render_output_queue.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/viewer/output_file_choice.h"
#include "app/viewer/view_image.h"
#include "editors/common/dialogs/avi_options_dlg.h"
#include "editors/common/editor_ids.h"
#include "platform/base/profile.h"
#include "platform/ui/command.h"
#include "platform/ui/command_ids.h"
#include "render/driver/quick_render_scene.h"

#include <QCursor>
#include <array>
#include <memory>

class CGenericEditor;
class CMainFrame;
class CSolvaneDoc;
class CSolvaneView;
class IdlePump;
class QWidget;
struct EditorClass;
struct ResourceTables;

// The runtime classes of the four editors, given by the program.
struct EditorClasses {
    const EditorClass* detail = nullptr;
    const EditorClass* forms = nullptr;
    const EditorClass* spline = nullptr;
    const EditorClass* stage = nullptr;
};

class CSolvaneApp : public CAppCmdTarget {
public:
    CSolvaneApp(const ResourceTables& tables, const EditorClasses& editors);
    ~CSolvaneApp() override;
    CSolvaneApp(const CSolvaneApp&) = delete;
    CSolvaneApp& operator=(const CSolvaneApp&) = delete;

    // Start-up; false ends the program. profilePath empty: the default file.
    bool InitInstance(const std::string& profilePath = {});
    // Shut-down: render outputs deleted, preferences and toolbar layouts
    // written and the profile saved.
    int ExitInstance();
    // One idle pass; nonzero while more idle time is wanted.
    int OnIdle(long count);

    // 0 when the switch was refused or failed (the old editor stays), else 1.
    int SwitchEditor(const EditorClass* editorClass);
    // The current editor, or null.
    CGenericEditor* CurrentEditor() const { return editorSwitch_.Current(); }
    // What the editor switch keeps for its editors: their start values and
    // the view settings handed from one to the next.
    EditorSettings& SwitchSettings() { return editorSwitch_.Settings(); }
    // Editor/Exit: leaves the editor (it may refuse) and closes the frame.
    void OnAppExit();
    // About: the About box.
    void OnAppAbout();
    // Editor/View Image: a picture file chosen in the image dialog opens in
    // a picture viewer.
    void OnViewImage();
    // QuickRender: the current 3D editor's objects as its perspective pane
    // shows them.
    void OnQuickRender();
    // Whether the main frame's accelerators apply to input of this window:
    // not inside a picture viewer.
    static int ShouldTranslate(QWidget* window);
    int init_app_palette();

    int StepRenderOutputs() { return renderOutputs.StepRenderOutputs(); }
    void AddRenderOutput(CQueuedRenderOutput* output) { renderOutputs.Add(output); }
    void RemoveRenderOutput(CQueuedRenderOutput* output)
    {
        renderOutputs.RemoveRenderOutput(output);
    }
    void DeleteRenderOutputs() { renderOutputs.DeleteRenderOutputs(); }

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    CSolvaneDoc* Document() const { return document_.get(); }
    const ResourceTables& Tables() const { return tables_; }
    Profile& AppProfile() { return profile_; }
    const EditorClasses& Editors() const { return editors_; }

    // The picture viewer's last Save As choice: format 6, quality 2.
    PictureSaveMemory pictureSave;
    // Toolbar layouts and docking state per editor kind (index kind - 1).
    std::array<ToolBarSet, 4> toolbars;
    Preferences prefs;
    QCursor paneCursor;
    // The program palette with its colours and cube index; null until
    // init_app_palette and after shut-down.
    AppPaletteHandle palette;
    int paletteGuard = 0;
    int paletteDepth = 0;
    // The filter last chosen in the image file dialog.
    ImageBrowseMemory imageBrowse;
    CRenderOutputQueue renderOutputs;
    // What the render outputs use of the application: viewers, the list above, the beep.
    CAppRenderOutputHost renderOutputHost{renderOutputs};
    // The QuickRender sheet's values for the rest of the run.
    QuickRenderValues quickRenderValues;
    // The AVI File dialog's last confirmed settings, for the rest of the run
    // (never written to the preferences).
    AviLastSettings lastAviSettings;
    // The project render sheet's values for the rest of the run.
    RenderSheetValues renderSheetValues;

protected:
    CCmdTarget* first_command_target() override;

private:
    void DestroyMainWindow();

    const ResourceTables& tables_;
    EditorClasses editors_;
    Profile profile_;
    bool profileRead_ = false;
    std::unique_ptr<CSolvaneDoc> document_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<IdlePump> idle_;
    int inputFilter_ = -1;
    // Declared after the frame: an editor still current at the end goes
    // before the frame it reports to.
    CEditorSwitch editorSwitch_;
};
