/*
 * A constant table maps each view, perspective, pick-method, quickdraw, highlight and backdrop
 * command id to three things: the handler the editor runs, the rule that enables the command, and
 * an optional check-mark rule. Small lambdas adapt handlers that need an argument; for example,
 * Quad passes the single pane kind now shown (layout 0-3) or else the active pane's kind. Rows
 * with a null handler take part only in the enabled and check updates. A caller looks up a row by
 * id, runs its handler, or asks view_command_ui for the menu state computed from a
 * ViewCommandState snapshot.
 */
#include "editors/common/view_command_table.h"

#include "display/pane_canvas.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "platform/ui/command_ids.h"

namespace {

// In menu order: Backdrop, View, Perspective, Pick. The rows without a
// handler come last.
// clang-format off
constexpr ViewCommand kCommands[] = {
    {ID_BACKDROP_LOAD, backdrop_load_command, VIEW_ALWAYS},
    {ID_BACKDROP_FRAME, backdrop_frame_command, VIEW_AVI_BACKDROP},
    {ID_BACKDROP_CLEAR, backdrop_clear_command, VIEW_BACKDROP},
    {ID_GRID_ON_OFF, view_grid_on_off, VIEW_ALWAYS, VIEW_CHECK_GRID_ON},
    {ID_GRID_SIZE, view_grid_size, VIEW_ALWAYS},
    {ID_GRID_SNAP, view_grid_snap, VIEW_ALWAYS, VIEW_CHECK_GRID_SNAP},
    {ID_VIEW_RECENTER, view_recenter, VIEW_NOTHING_PENDING},
    {ID_VIEW_RESET, view_reset, VIEW_ALWAYS},
    {ID_VIEW_REDRAW, view_redraw, VIEW_ALWAYS},
    {ID_VIEW_ZOOM_IN, [](C3DEditor& e) { view_zoom(e, true); }, VIEW_OWN_ZOOM},
    {ID_VIEW_ZOOM_OUT, [](C3DEditor& e) { view_zoom(e, false); }, VIEW_OWN_ZOOM},
    {ID_VIEW_SET_ZOOM, view_set_zoom, VIEW_OWN_ZOOM},
    {ID_ZONE_SET, view_zone_set, VIEW_ZONE_SETTABLE, VIEW_CHECK_ZONE},
    {ID_ZONE_CLEAR, view_zone_clear, VIEW_ZONE_PRESENT},
    {ID_VIEW_COORDINATES, view_coordinates, VIEW_ALWAYS, VIEW_CHECK_COORDINATES},
    {ID_VIEW_QUAD,
     [](C3DEditor& e) { e.SetViewLayout(1, e.layout < 4 ? e.layout : current_pane_kind(e)); },
     VIEW_OTHER_LAYOUT},
    {ID_VIEW_PERSP, [](C3DEditor& e) { e.SetViewLayout(0, PANE_PERSPECTIVE); }, VIEW_OTHER_LAYOUT},
    {ID_VIEW_FRONT, [](C3DEditor& e) { e.SetViewLayout(0, PANE_FRONT); }, VIEW_OTHER_LAYOUT},
    {ID_VIEW_RIGHT, [](C3DEditor& e) { e.SetViewLayout(0, PANE_RIGHT); }, VIEW_OTHER_LAYOUT},
    {ID_VIEW_TOP, [](C3DEditor& e) { e.SetViewLayout(0, PANE_TOP); }, VIEW_OTHER_LAYOUT},
    {ID_PERSP_EDIT_MODE, [](C3DEditor& e) { e.SetPerspViewMode(PERSP_EDIT); }, VIEW_ALWAYS, VIEW_CHECK_PERSP_MODE},
    {ID_PERSP_WIREFRAME, [](C3DEditor& e) { e.SetPerspViewMode(PERSP_WIREFRAME); }, VIEW_ALWAYS, VIEW_CHECK_PERSP_MODE},
    {ID_PERSP_SOLID, [](C3DEditor& e) { e.SetPerspViewMode(PERSP_SOLID); }, VIEW_ALWAYS, VIEW_CHECK_PERSP_MODE},
    {ID_PERSP_SHADED, [](C3DEditor& e) { e.SetPerspViewMode(PERSP_SHADED); }, VIEW_ALWAYS, VIEW_CHECK_PERSP_MODE},
    {ID_PERSP_COLOR, [](C3DEditor& e) { e.SetPerspViewMode(PERSP_COLOR); }, VIEW_ALWAYS, VIEW_CHECK_PERSP_MODE},
    {ID_PERSP_RESET, persp_reset, VIEW_NOT_CAMERA},
    {ID_PERSP_VIEW_DISTANCE, persp_view_distance, VIEW_NOT_CAMERA},
    {ID_PERSP_ZOOM_RATIO, persp_zoom_ratio, VIEW_NOT_CAMERA},
    {ID_PERSP_SHOW_LINES, persp_show_lines, VIEW_ALWAYS, VIEW_CHECK_SHOW_LINES},
    {ID_PERSP_SHOW_BLOBS, persp_show_blobs, VIEW_ALWAYS, VIEW_CHECK_SHOW_BLOBS},
    {ID_PERSP_BLOB_DENSITY, persp_blob_density, VIEW_TOOL_STOPPED},
    {ID_PERSP_ANGLE, [](C3DEditor& e) { persp_adjust_mode(e, 1); }, VIEW_ALWAYS, VIEW_CHECK_ADJUST_ANGLE},
    {ID_PERSP_PERSP, [](C3DEditor& e) { persp_adjust_mode(e, 4); }, VIEW_ALWAYS, VIEW_CHECK_ADJUST_PERSP},
    {ID_PERSP_ZOOM, [](C3DEditor& e) { persp_adjust_mode(e, 3); }, VIEW_ALWAYS, VIEW_CHECK_ADJUST_ZOOM},
    {ID_PICK_CLICK, [](C3DEditor& e) { pick_method(e, 0, 0); }, VIEW_ALWAYS, VIEW_CHECK_PICK_CLICK},
    {ID_PICK_DRAG_BOX, [](C3DEditor& e) { pick_method(e, 1, 0); }, VIEW_ALWAYS, VIEW_CHECK_PICK_BOX},
    {ID_PICK_LASSO, [](C3DEditor& e) { pick_method(e, 0, 1); }, VIEW_ALWAYS, VIEW_CHECK_PICK_LASSO},
    {ID_QUICKDRAW_ALL, [](C3DEditor& e) { e.SetQuickdraw(0); }, VIEW_QUICKDRAW},
    {ID_QUICKDRAW_TOGGLE, [](C3DEditor& e) { e.SetQuickdraw(1); }, VIEW_QUICKDRAW_PICKED},
    {ID_QUICKDRAW_NONE, [](C3DEditor& e) { e.SetQuickdraw(2); }, VIEW_QUICKDRAW},
    {ID_HIGHLIGHT_FIRST, [](C3DEditor& e) { pick_highlight(e, HIGHLIGHT_FIRST); }, VIEW_HIGHLIGHT_ITEMS},
    {ID_HIGHLIGHT_NEXT, [](C3DEditor& e) { pick_highlight(e, HIGHLIGHT_NEXT); }, VIEW_HIGHLIGHT_ITEMS},
    {ID_HIGHLIGHT_PREV, [](C3DEditor& e) { pick_highlight(e, HIGHLIGHT_PREV); }, VIEW_HIGHLIGHT_ITEMS},
    {ID_PICK_HIGHLIGHTED, pick_highlighted, VIEW_HIGHLIGHTED},
    {ID_UNPICK_HIGHLIGHTED, unpick_highlighted, VIEW_HIGHLIGHTED},
    {ID_UNPICK_LAST, unpick_last_picked, VIEW_UNPICK_LAST},
    {ID_PICK_SORT, pick_sort, VIEW_PICKED_ITEMS},
    // The application's QuickRender, Play AVI and Preferences; the status
    // bar's indicators.
    {ID_QUICK_RENDER, nullptr, VIEW_QUICK_RENDER},
    {ID_PLAY_AVI, nullptr, VIEW_ALWAYS},
    {ID_PREFERENCES, nullptr, VIEW_ALWAYS},
    {ID_INDICATOR_MULTI, nullptr, VIEW_SHIFT_DOWN},
    {ID_INDICATOR_PICK, nullptr, VIEW_ALWAYS},
};
// clang-format on

} // namespace

// The span covers the whole static array. Its rows are constant and live for the whole program, so
// the span can be kept freely.
std::span<const ViewCommand> view_command_table()
{
    // The array converts to a span of its full length, so adding a row needs no count kept
    // elsewhere.
    return kCommands;
}

// The search over the table's rows is delegated to find_command_row.
const ViewCommand* find_view_command(unsigned id)
{
    // The result is null when the id has no row. This includes ids whose update is handled by
    // another table.
    return find_command_row(view_command_table(), id);
}

// For an id outside the table it returns false and leaves *out untouched, so the caller can hand
// the update on. For a found id, out must point to writable state.
bool view_command_ui(unsigned id, const ViewCommandState& s, CommandUiState* out)
{
    // Rows with a null handler are still found, so QuickRender, Play AVI, Preferences and the
    // indicators get their state here.
    const ViewCommand* row = find_view_command(id);
    if (!row)
        return false;
    // The id goes along with the rule because several rows share one rule value, such as
    // VIEW_ALWAYS or VIEW_OTHER_LAYOUT.
    out->enabled = view_rule_enabled(row->rule, s, id);
    // The five display-mode rows share VIEW_CHECK_PERSP_MODE. The id is the only thing that tells
    // them apart, so it is passed here too.
    out->check = view_check(row->check, s, id);
    // A found row always fills both enabled and check.
    return true;
}
