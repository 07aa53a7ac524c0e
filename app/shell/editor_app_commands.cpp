/*
 * Runs the Editor menu's Preferences and Play AVI commands. CEditorPrefs lets the preference sheet
 * read and change a 3D editor without knowing the editor type. After OK, run_editor_preferences
 * copies the saved preferences into the start values every later editor begins from. Play AVI
 * opens its file dialog in the remembered AVI folder, and remembers the chosen folder before
 * playing.
 */
#include "app/shell/editor_app_commands.h"

#include "app/dialogs/preferences_sheet.h"
#include "app/preferences/directory_memory.h"
#include "app/preferences/preferences.h"
#include "app/viewer/avi_player.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/view_settings.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"

namespace {

// The preference pages' view of a 3D editor.
class CEditorPrefs : public PrefsEditor {
public:
    explicit CEditorPrefs(C3DEditor& editor) : e_(editor) {}

    const EditorColors& colors() const override { return e_.editorColors; }
    void apply_colors(const EditorColors& table) override
    {
        // The order matters. The new table is stored first, the draw scheme is set again so it
        // writes its priorities into that table, the colours are mapped, and then scene and views
        // are redrawn.
        e_.editorColors = table;
        // The scheme writes its priorities into the new table.
        e_.SetDrawScheme(e_.DrawScheme());
        e_.MapColors();
        e_.RedrawScene(1, 1);
        e_.RedrawViews(1);
    }
    float scroll_fraction() const override { return e_.scrollFraction; }
    void set_scroll_fraction(float fraction) override { e_.scrollFraction = fraction; }
    int sphere_points() const override { return e_.spherePoints; }
    int ground_points() const override { return e_.groundPoints; }
    float ground_size() const override { return e_.groundSize; }
    void set_mesh_settings(int sphere, int ground, float size) override
    {
        e_.spherePoints = sphere;
        e_.groundPoints = ground;
        e_.groundSize = size;
    }
    List* objects() override { return &e_.objectList; }
    const ObjectEditorHooks* hooks() const override { return e_.Hooks(); }
    bool blob_display() const override { return e_.showBlobs != 0; }
    void restart_solid_view() override { e_.RestartSolidView(); }
    bool solid_view_shown() const override
    {
        // Only a perspective pane that is shown and not in edit mode counts as a solid view.
        return e_.perspMode != PERSP_EDIT && e_.PerspPaneVisible();
    }
    void finish_solid_view() override
    {
        // Steps until the solid view turns off or a step reports no more work.
        while (e_.Drawing().solidViewOn && e_.SolidViewIdleStep()) {
        }
    }
    void redraw_views() override
    {
        e_.RedrawScene(1, 0);
        e_.RedrawViews(1);
    }

private:
    C3DEditor& e_;
};

} // namespace

void set_editor_start_values(EditorStartValues& start, const Preferences& prefs)
{
    start.colors = prefs.colors;
    start.spherePoints = prefs.sphere_points;
    start.groundPoints = prefs.ground_points;
    start.groundSize = prefs.ground_size;
    start.scrollFraction = prefs.scroll_fraction;
}

int run_editor_preferences(C3DEditor& editor, Preferences& prefs, EditorStartValues& start,
                           QWidget* parent)
{
    CEditorPrefs pages(editor);
    const int result = run_preferences_sheet(pages, prefs, parent);
    // On Cancel the start values stay as they were.
    if (result == IDOK)
        set_editor_start_values(start, prefs);
    return result;
}

void run_play_avi(Preferences& prefs, QWidget* parent,
                  const std::function<bool(FileDialogRequest&)>& dialog)
{
    FileDialogRequest request = avi_open_request();
    set_dialog_initial_dir(prefs, DIR_AVI, &request.initial_dir);
    // The injected dialog, when given, replaces the real one.
    const bool chosen = dialog ? dialog(request) : run_file_dialog(parent, request);
    // An empty file name counts as a cancel.
    if (!chosen || request.file_name.empty())
        return;
    // The folder is remembered before playing, so it is kept even if playback fails.
    remember_dialog_dir(prefs, DIR_AVI, request.file_name);
    play_avi_file(request.file_name, parent);
}
