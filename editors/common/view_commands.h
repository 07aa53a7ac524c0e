// The handlers of the view, perspective, pick-method, highlight and backdrop
// commands of the 3D editors, as free functions over the editor; the view
// command table (view_command_table.h) binds them to their ids and rules.
#pragma once

#include <string>

class C3DEditor;
struct PaneViewSetup;

// View menu (view_commands.cpp).
void view_grid_on_off(C3DEditor& e);
void view_grid_size(C3DEditor& e);
void view_grid_snap(C3DEditor& e);
void view_recenter(C3DEditor& e);
void view_reset(C3DEditor& e);
void view_redraw(C3DEditor& e);
void view_zoom(C3DEditor& e, bool in);
void view_set_zoom(C3DEditor& e);
void view_zone_set(C3DEditor& e);
void view_zone_clear(C3DEditor& e);
void view_coordinates(C3DEditor& e);

// The perspective camera's starting values: viewing distance 800,
// perspective zoom 1, looking along +y with +z up.
void persp_reset_camera(PaneViewSetup* view);

// The perspective view (persp_commands.cpp).
void persp_reset(C3DEditor& e);
void persp_view_distance(C3DEditor& e);
void persp_zoom_ratio(C3DEditor& e);
void persp_show_lines(C3DEditor& e);
void persp_show_blobs(C3DEditor& e);
void persp_blob_density(C3DEditor& e);
// The perspective adjust mode toggles between 0 and the mode.
void persp_adjust_mode(C3DEditor& e, int mode);

// Pick methods, quickdraw and the Pick menu (pick_method_commands.cpp).
void pick_method(C3DEditor& e, int box, int lasso);
void pick_highlight(C3DEditor& e, int step);
void pick_highlighted(C3DEditor& e);
void unpick_highlighted(C3DEditor& e);
void unpick_last_picked(C3DEditor& e);
void pick_sort(C3DEditor& e);
// The pick-mode indicator's text for the editor.
std::string pick_indicator_of(C3DEditor& e);

// View/Backdrop (backdrop_commands.cpp).
// Puts the backdrop of the pane kind into its pane when the pane is shown:
// buffers, place, picture, the whole pane marked for repainting.
void attach_pane_backdrop(C3DEditor& e, int kind);
void backdrop_load_command(C3DEditor& e);
void backdrop_frame_command(C3DEditor& e);
void backdrop_clear_command(C3DEditor& e);

// The kind of the pane the view commands address: the active pane.
int current_pane_kind(C3DEditor& e);
// The canvas index (0-3 quad pane, 4 single pane) of a pane kind in the
// current layout, or -1 when that pane is not shown.
int pane_index_of_kind(C3DEditor& e, int kind);
