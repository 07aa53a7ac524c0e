/*
 * Holds the command-id lists behind the toolbars as compile-time arrays and answers lookups on
 * them. The predefined bars and the per-editor customisation lists are put together by join from
 * shared groups, so a change to a group reaches every list built from it. The spans that
 * default_buttons, image_order and available_buttons return point into these namespace-scope
 * arrays; those have static storage and stay valid for the whole run. image_index maps a command
 * to its place in kImageOrder through a table built on first call. The remaining functions turn
 * editor kinds and bar types into names, range checks and dock sides.
 */
#include "app/toolbars/toolbar_tables.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

using Buttons = std::span<const uint16_t>;

// join takes its arguments as Group<N> so that each length is deduced and the lengths are summed
// into the result's size.
template <std::size_t N> using Group = std::array<uint16_t, N>;

// One list made of several groups in order, built at compile time, so that
// a group of commands that several lists offer is written once.
template <std::size_t... N> constexpr Group<(N + ...)> join(const Group<N>&... groups)
{
    // Example: kSplineBar joins kBarStart's 10 entries and a 6-entry tail into a 16-entry array,
    // with the tail copied from offset 10. An id found in two groups appears twice; join does not
    // merge them.
    Group<(N + ...)> list{};
    std::size_t at = 0;
    ((std::copy(groups.begin(), groups.end(), list.begin() + at), at += N), ...);
    // Returned by value; because the callers are constexpr at namespace scope, the whole copy is
    // done at compile time.
    return list;
}

// The lists are laid out by hand, several commands to a line.
// clang-format off

// --- Groups that several lists share ----------------------------------------------

// The start of every editor's bar: view, quick render and the picking styles.
constexpr auto kBarStart = std::to_array<uint16_t>({
    ID_VIEW_RECENTER, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_GRID_ON_OFF, SEPARATOR,
    ID_QUICK_RENDER, SEPARATOR, ID_PICK_CLICK, ID_PICK_DRAG_BOX, ID_PICK_LASSO,
});

// The Detail editor's ways of adding to and changing a mesh.
constexpr auto kMeshModes = std::to_array<uint16_t>({
    ID_ADD_FACES, ID_ADD_EDGES, ID_ADD_POINTS_MODE, ID_ADD_LINES, ID_DRAG_POINTS, ID_HIDE_POINTS,
    ID_EDIT_PATH,
});

// The interactive transform; the deformations that follow it are the Detail
// editor's only.
constexpr auto kInteractiveTransform = std::to_array<uint16_t>({
    ID_INTERACTIVE_MOVE, ID_INTERACTIVE_ROTATE, ID_INTERACTIVE_SCALE, ID_INTERACTIVE_AXES_ONLY,
    ID_INTERACTIVE_LOCAL, ID_INTERACTIVE_WORLD, ID_INTERACTIVE_X, ID_INTERACTIVE_Y,
    ID_INTERACTIVE_Z, ID_INTERACTIVE_FINISH, ID_INTERACTIVE_CANCEL,
});

// Joined after kInteractiveTransform to form kInteractive; the Stage and Spline customisation
// lists take the transform group alone and leave these out.
constexpr auto kInteractiveDeform = std::to_array<uint16_t>({
    ID_INTERACTIVE_SMOOTH, ID_INTERACTIVE_TWIST, ID_INTERACTIVE_TAPER, ID_INTERACTIVE_PINCH,
    ID_INTERACTIVE_BEND, ID_INTERACTIVE_SHEAR, ID_INTERACTIVE_STRETCH,
});

// 18 entries, with the 11 transform commands first; default_buttons depends on this order when it
// shortens the list for kinds other than Detail.
constexpr auto kInteractive = join(kInteractiveTransform, kInteractiveDeform);

// The head of every customisation list: the editors and the program's own
// commands.
constexpr auto kEditorSwitch = std::to_array<uint16_t>({
    ID_DETAIL_EDITOR, ID_FORMS_EDITOR, ID_SPLINE_EDITOR, ID_STAGE_EDITOR,
});

// Every customisation list includes this group; Stage puts ID_ACTION_DIALOG between it and the
// editor switch.
constexpr auto kAppCommands = std::to_array<uint16_t>({
    ID_PREFERENCES, ID_EDIT_UNDO, ID_QUICK_RENDER, ID_VIEW_IMAGE, ID_PLAY_AVI, ID_APP_EXIT,
});

// ID_VIEW_TOOLBAR is also the single button that make_user_layout gives a new user bar.
constexpr auto kShowBars = std::to_array<uint16_t>({ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR});

// Detail and Stage also offer kPerspBlobs after this group, Stage with ID_PERSP_ANIMATE in
// between; Spline and Forms go straight on to the view commands.
constexpr auto kPerspModes = std::to_array<uint16_t>({
    ID_PERSP_EDIT_MODE, ID_PERSP_WIREFRAME, ID_PERSP_SOLID, ID_PERSP_SHADED, ID_PERSP_COLOR,
    ID_PERSP_SHOW_LINES,
});

constexpr auto kPerspBlobs = std::to_array<uint16_t>({ID_PERSP_SHOW_BLOBS, ID_PERSP_BLOB_DENSITY});

// The view, grid, zone and backdrop commands.
constexpr auto kViewCommands = std::to_array<uint16_t>({
    ID_PERSP_RESET, ID_PERSP_VIEW_DISTANCE, ID_PERSP_ZOOM_RATIO, ID_GRID_ON_OFF, ID_GRID_SIZE,
    ID_VIEW_COORDINATES, ID_VIEW_RESET, ID_VIEW_REDRAW, ID_VIEW_RECENTER, ID_VIEW_ZOOM_IN,
    ID_VIEW_ZOOM_OUT, ID_VIEW_SET_ZOOM, ID_ZONE_SET, ID_ZONE_CLEAR, ID_BACKDROP_LOAD,
    ID_BACKDROP_CLEAR, ID_BACKDROP_FRAME,
});

// Picking through the highlighted element.
constexpr auto kHighlightPicks = std::to_array<uint16_t>({
    ID_PICK_ALL, ID_HIGHLIGHT_FIRST, ID_HIGHLIGHT_NEXT, ID_HIGHLIGHT_PREV, ID_PICK_HIGHLIGHTED,
    ID_UNPICK_HIGHLIGHTED, ID_UNPICK_LAST,
});

// The pane layouts and the perspective's angle, zoom and perspective.
constexpr auto kPaneViews = std::to_array<uint16_t>({
    ID_VIEW_FRONT, ID_VIEW_RIGHT, ID_VIEW_TOP, ID_VIEW_PERSP, ID_VIEW_QUAD, ID_PERSP_ANGLE,
    ID_PERSP_ZOOM, ID_PERSP_PERSP,
});

// --- Predefined bars ------------------------------------------------------------------

// The mesh modes are not on it: the user adds them through Customize.
constexpr auto kDetailBar = join(kBarStart, std::to_array<uint16_t>({
    SEPARATOR, ID_PICK_GROUPS, ID_PICK_OBJECT, ID_PICK_FACES, ID_PICK_EDGES, ID_PICK_POINTS,
    SEPARATOR, ID_GROUP, ID_UNGROUP, SEPARATOR, ID_NEW_PRIMITIVE, ID_ATTRIBUTES, ID_MOLD_EXTRUDE,
    ID_MOLD_SWEEP, ID_MOLD_REPLICATE,
}));

// 16 entries: kBarStart and a shorter pick-and-group tail; Detail's bar has 25 entries.
constexpr auto kSplineBar = join(kBarStart, std::to_array<uint16_t>({
    SEPARATOR, ID_PICK_GROUPS, ID_PICK_OBJECT, SEPARATOR, ID_GROUP, ID_UNGROUP,
}));

// A reference, not a copy: the Forms and Stage editor bars are exactly kBarStart's ten entries.
constexpr const auto& kFormsStageBar = kBarStart;

// 14 entries; default_buttons returns this same list for ID_TOOLBAR_COMMON whatever the editor
// kind.
constexpr auto kCommonBar = std::to_array<uint16_t>({
    ID_OBJECT_LOAD, ID_OBJECT_SAVE, SEPARATOR, ID_EDIT_UNDO, SEPARATOR, ID_EDIT_DELETE, SEPARATOR,
    ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, SEPARATOR, ID_PERSP_ANGLE, ID_PERSP_ZOOM,
    ID_PERSP_PERSP,
});

// --- The image strip ------------------------------------------------------------------

constexpr auto kImageOrder = join(std::to_array<uint16_t>({
    ID_PERSP_ANIMATE, ID_APP_ABOUT, ID_APP_EXIT, ID_ATTRIBUTES, ID_BACKDROP_CLEAR,
    ID_BACKDROP_FRAME, ID_BACKDROP_LOAD, ID_BLOB_ATTRIBUTES, ID_MESH_BLOBS, ID_CROSS_CANCEL,
    ID_DEFORM_BEND, ID_DEFORM_PINCH, ID_DEFORM_SHEAR, ID_DEFORM_STRETCH, ID_DEFORM_TAPER,
    ID_DEFORM_TWIST, ID_DXF_LOAD, ID_DXF_SAVE, ID_DETAIL_EDITOR, ID_FORMS_EDITOR, ID_PREFERENCES,
    ID_QUICK_RENDER, ID_SPLINE_EDITOR, ID_STAGE_EDITOR, ID_EDIT_UNDO, ID_FRAME_FIRST,
    ID_FRAME_GOTO, ID_FRAME_LAST, ID_FRAME_NEXT, ID_FRAME_NEXT_BREAK, ID_FRAME_PREV,
    ID_FRAME_PREV_BREAK, ID_APPLY_ATTRIBUTES, ID_SPLINE_BREAK, ID_CONFORM_CYLINDER,
    ID_CONFORM_PATH, ID_CONFORM_SPHERE, ID_DEFORM_TOOL, ID_FACE_COLORS, ID_FILL_TO_EDGE_LINE,
    ID_LATTICIZE, ID_SPLINE_MAKE_CONTINUOUS, ID_SPLINE_MAKE_DISCONTINUOUS, ID_SPLINE_MAKE_LINE,
    ID_PARTICLES, ID_RANDOMIZE_FACE_COLORS, ID_SET_EDGE_LINE, ID_SMOOTH_EDGE_LINE,
    ID_SMOOTH_FRACTURE, ID_TAUT, ID_WAVE, ID_GRID_ON_OFF, ID_GRID_SIZE, ID_HIDE_UNPICKED,
    ID_LAYERS_ADD, ID_LAYERS_REMOVE, ID_LAYERS_SPECIFY, ID_MAGNETISM_ON_OFF, ID_MAGNETISM_SETUP,
    ID_MAKE_BIG_BONE_SUBGROUP, ID_MAKE_QUICK_EDGES, ID_MAKE_SHARP_EDGES,
    ID_MAKE_SMALL_BONE_SUBGROUP, ID_MAKE_SOFT_EDGES, ID_MAKE_SUBGROUP, ID_FORMS_ADD, ID_ADD_EDGES,
    ID_ADD_FACES, ID_ADD_KNOTS, ID_ADD_LINES, ID_ADD_POINTS_MODE, ID_FORMS_DELETE, ID_DRAG_POINTS,
    ID_FORMS_EDIT, ID_EDIT_PATH, ID_GRID_SNAP, ID_HIDE_POINTS, ID_KNOT_CONTROL, ID_PICK_EDGES,
    ID_PICK_FACES, ID_PICK_GROUPS, ID_PICK_KNOTS, ID_PICK_OBJECT, ID_PICK_POINTS, ID_MOLD_EXTRUDE,
    ID_MOLD_REPLICATE, ID_MOLD_SPIN, ID_MOLD_SWEEP, ID_NEW_AXIS, ID_NEW_CLOSED_PATH,
    ID_NEW_DEFORM_TOOL, ID_FORMS_NEW, ID_NEW_GROUND, ID_NEW_LIGHT, ID_NEW_OPEN_PATH,
    ID_NEW_PRIMITIVE, ID_NEW_SPHERE, ID_ADD_POINTS, ID_ADD_FONT_STRING, ID_ALIGNMENT_BAR,
    ID_BONE_SUBGROUPS, ID_BONES_UPDATE, ID_CASCADE_GROUP, ID_CHECK_OBJECT, ID_CLONE, ID_CONSTRAIN,
    ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_DELETE, ID_OBJECT_FRACTURE, ID_FREEZE, ID_GROUP, ID_HOOK,
    ID_OBJECT_JOIN, ID_OBJECT_LOAD, ID_MAKE_CLOSED_PATH, ID_MAKE_PATH, ID_OBJECT_MERGE,
    ID_EDIT_PASTE, ID_PATH_LENGTH, ID_POSITION_BAR, ID_RELEASE, ID_RELEASE_ALL, ID_REMOVE_POINTS,
    ID_RENAME, ID_CAMERA_RETRACK, ID_OBJECT_SAVE, ID_OBJECT_SAVE_POINTS, ID_SIZE_BAR,
    ID_OBJECT_SKIN, ID_OBJECT_SLICE, ID_SNAPSHOT, ID_OBJECT_SPLIT, ID_TRANSFORMATION, ID_UNGROUP,
    ID_UNHOOK, ID_PATH_DELETE_POINT, ID_PATH_SAVE, ID_PATH_SPLIT_SEGMENT, ID_PERSP_COLOR,
    ID_PERSP_VIEW_DISTANCE, ID_PERSP_SHOW_LINES, ID_PERSP_BLOB_DENSITY, ID_PERSP_EDIT_MODE,
    ID_PERSP_RESET, ID_PERSP_SHADED, ID_PERSP_SHOW_BLOBS, ID_PERSP_SOLID, ID_PERSP_WIREFRAME,
    ID_PERSP_ZOOM_RATIO, ID_PICK_ALL, ID_PICK_BACKWARDS, ID_EDGE_FILTER, ID_PICK_FIND,
    ID_PICK_FORWARD, ID_HIGHLIGHT_FIRST, ID_PICK_HIGHLIGHTED, ID_HIGHLIGHT_NEXT, ID_HIGHLIGHT_PREV,
    ID_PICK_MORE, ID_SPLINE_PICK_MORE, ID_PICK_RANGE, ID_PICK_SHARP_EDGES, ID_PICK_SUBGROUP,
    ID_PICK_CLICK, ID_PICK_DRAG_BOX, ID_PICK_LASSO, ID_PLAY_AVI, ID_PROJECT_RENDER,
    ID_QUICKDRAW_ALL, ID_QUICKDRAW_NONE, ID_QUICKDRAW_TOGGLE, ID_RESET_ALIGNMENT,
    ID_RESET_POSITION, ID_SMOOTHING_TOOL, ID_SNAP_TO_GRID, ID_PICK_SORT, ID_ACTION_DIALOG,
    ID_STAGE_AUTO_BACKDROP, ID_STAGE_BLUING, ID_STAGE_CAMERA_LINES, ID_STAGE_CAMERA_VIEW,
    ID_PROJECT_CLOSE, ID_STAGE_LIGHT_LINES, ID_STAGE_LIGHT_VIEW, ID_PROJECT_NEW,
    ID_STAGE_OBJECT_VIEW, ID_PROJECT_OPEN, ID_STAGE_QUICK, ID_PROJECT_SAVE, ID_PROJECT_SAVE_AS,
    ID_STATE_ANIMATE, ID_STATE_CLONE, ID_STATE_CREATE, ID_STATE_DELETE, ID_STATE_IMPORT,
    ID_STATE_INFO, ID_STATE_SET_TO, ID_STATE_TWEEN_TO, ID_STATE_UPDATE, ID_STRIP_OBJECT,
    ID_SYMMETRY_90, ID_SYMMETRY_BOTH, ID_SYMMETRY_FRONT, ID_SYMMETRY_OFF, ID_SYMMETRY_RIGHT,
    ID_UNHIDE_ALL, ID_UNHIDE_SUBGROUP, ID_UNMAKE_QUICK_EDGES, ID_UNMAKE_SUBGROUP,
    ID_UNPICK_HIGHLIGHTED, ID_UNPICK_LAST, ID_UNPICK_RANGE, ID_UNPICK_SUBGROUP,
    ID_VIEW_COORDINATES, ID_VIEW_FRONT, ID_VIEW_PERSP, ID_VIEW_QUAD, ID_VIEW_RECENTER,
    ID_VIEW_REDRAW, ID_VIEW_RESET, ID_VIEW_RIGHT, ID_VIEW_SET_ZOOM, ID_VIEW_STATUS_BAR,
    ID_VIEW_TOOLBAR, ID_VIEW_TOP, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_PERSP_ANGLE,
    ID_PERSP_PERSP, ID_PERSP_ZOOM, ID_VIEW_IMAGE, ID_CROSS_COPY_FROM, ID_CROSS_MAKE_KEY,
    ID_CROSS_SELECT, ID_CROSS_UNMAKE_KEY, ID_ZONE_CLEAR, ID_ZONE_SET, ID_APPLIQUE,
    ID_APPLY_STAGE_FX, ID_CONVERT_IMAGE,
}), kInteractive);

// --- What the customisation dialog offers -----------------------------------------------

constexpr auto kAvailableDetail = join(kEditorSwitch, kAppCommands, kShowBars, kPerspModes,
    kPerspBlobs, kViewCommands, std::to_array<uint16_t>({
    ID_OBJECT_LOAD, ID_OBJECT_SAVE, ID_DXF_LOAD, ID_DXF_SAVE,
    ID_CONVERT_IMAGE, ID_NEW_AXIS, ID_NEW_GROUND, ID_NEW_SPHERE, ID_NEW_PRIMITIVE,
    ID_NEW_OPEN_PATH, ID_NEW_CLOSED_PATH, ID_NEW_DEFORM_TOOL, ID_EDIT_DELETE, ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE, ID_CHECK_OBJECT, ID_TRANSFORMATION, ID_OBJECT_JOIN,
    ID_OBJECT_MERGE, ID_OBJECT_SKIN, ID_OBJECT_SLICE, ID_OBJECT_FRACTURE, ID_OBJECT_SPLIT,
    ID_MESH_BLOBS, ID_MAKE_PATH, ID_MAKE_CLOSED_PATH, ID_PICK_GROUPS, ID_PICK_OBJECT,
    ID_PICK_FACES, ID_PICK_EDGES, ID_PICK_POINTS}), kMeshModes, std::to_array<uint16_t>({
    ID_MAGNETISM_ON_OFF, ID_MAGNETISM_SETUP, ID_PICK_CLICK, ID_PICK_DRAG_BOX, ID_PICK_LASSO, ID_GRID_SNAP,
    ID_QUICKDRAW_ALL, ID_QUICKDRAW_TOGGLE, ID_QUICKDRAW_NONE, ID_ATTRIBUTES, ID_APPLY_ATTRIBUTES,
    ID_BLOB_ATTRIBUTES, ID_PARTICLES, ID_FACE_COLORS, ID_RANDOMIZE_FACE_COLORS,
    ID_MAKE_SHARP_EDGES, ID_MAKE_SOFT_EDGES, ID_MAKE_QUICK_EDGES, ID_UNMAKE_QUICK_EDGES,
    ID_MAKE_SUBGROUP, ID_UNMAKE_SUBGROUP, ID_MAKE_BIG_BONE_SUBGROUP, ID_MAKE_SMALL_BONE_SUBGROUP,
    ID_MOLD_EXTRUDE, ID_MOLD_REPLICATE, ID_MOLD_SPIN, ID_MOLD_SWEEP, ID_DEFORM_STRETCH,
    ID_DEFORM_TWIST, ID_DEFORM_PINCH, ID_DEFORM_TAPER, ID_DEFORM_BEND, ID_DEFORM_SHEAR,
    ID_CONFORM_SPHERE, ID_CONFORM_CYLINDER, ID_CONFORM_PATH, ID_WAVE, ID_LATTICIZE, ID_DEFORM_TOOL,
    ID_SMOOTHING_TOOL, ID_APPLIQUE, ID_APPLY_STAGE_FX, ID_SNAP_TO_GRID, ID_TAUT, ID_SET_EDGE_LINE,
    ID_FILL_TO_EDGE_LINE, ID_SMOOTH_EDGE_LINE, ID_SMOOTH_FRACTURE}), kHighlightPicks,
    std::to_array<uint16_t>({
    ID_PICK_SORT, ID_PICK_FIND, ID_PICK_SUBGROUP, ID_UNPICK_SUBGROUP,
    ID_PICK_RANGE, ID_UNPICK_RANGE, ID_EDGE_FILTER, ID_PICK_SHARP_EDGES, ID_PICK_MORE,
    ID_HIDE_UNPICKED, ID_UNHIDE_ALL, ID_UNHIDE_SUBGROUP, ID_STATE_SET_TO, ID_STATE_TWEEN_TO,
    ID_STATE_CREATE, ID_STATE_CLONE, ID_STATE_UPDATE, ID_STATE_DELETE, ID_STATE_INFO,
    ID_STATE_IMPORT, ID_STATE_ANIMATE, ID_GROUP, ID_UNGROUP, ID_CASCADE_GROUP, ID_HOOK, ID_UNHOOK,
    ID_FREEZE, ID_RELEASE, ID_RELEASE_ALL, ID_CONSTRAIN, ID_BONE_SUBGROUPS, ID_BONES_UPDATE,
    ID_STRIP_OBJECT}), kPaneViews, kInteractive);

// Stage ends with the transform commands only, and it places its project, stage-view and layer
// commands before the perspective modes.
constexpr auto kAvailableStage = join(kEditorSwitch, std::to_array<uint16_t>({ID_ACTION_DIALOG}),
    kAppCommands, std::to_array<uint16_t>({
    ID_PROJECT_NEW, ID_PROJECT_OPEN, ID_PROJECT_CLOSE, ID_PROJECT_SAVE, ID_PROJECT_SAVE_AS,
    ID_PROJECT_RENDER}), kShowBars, std::to_array<uint16_t>({ID_STAGE_CAMERA_VIEW,
    ID_STAGE_LIGHT_VIEW, ID_STAGE_OBJECT_VIEW, ID_STAGE_CAMERA_LINES, ID_STAGE_LIGHT_LINES,
    ID_STAGE_QUICK, ID_STAGE_BLUING, ID_STAGE_AUTO_BACKDROP, ID_LAYERS_SPECIFY, ID_LAYERS_ADD,
    ID_LAYERS_REMOVE}), kPerspModes, std::to_array<uint16_t>({ID_PERSP_ANIMATE}), kPerspBlobs,
    kViewCommands, std::to_array<uint16_t>({ID_OBJECT_LOAD,
    ID_NEW_AXIS, ID_NEW_LIGHT, ID_NEW_OPEN_PATH, ID_NEW_CLOSED_PATH, ID_EDIT_DELETE, ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE, ID_RENAME, ID_CLONE, ID_TRANSFORMATION, ID_RESET_POSITION,
    ID_RESET_ALIGNMENT, ID_PATH_LENGTH, ID_POSITION_BAR, ID_ALIGNMENT_BAR, ID_SIZE_BAR,
    ID_CAMERA_RETRACK, ID_ATTRIBUTES, ID_SNAPSHOT, ID_PICK_GROUPS, ID_EDIT_PATH, ID_PICK_CLICK,
    ID_PICK_DRAG_BOX, ID_PICK_LASSO, ID_QUICKDRAW_ALL, ID_QUICKDRAW_TOGGLE, ID_QUICKDRAW_NONE}),
    kHighlightPicks, std::to_array<uint16_t>({ID_PICK_FIND, ID_PATH_SAVE, ID_PATH_SPLIT_SEGMENT,
    ID_PATH_DELETE_POINT, ID_FRAME_GOTO, ID_FRAME_FIRST, ID_FRAME_LAST, ID_FRAME_NEXT,
    ID_FRAME_PREV, ID_FRAME_NEXT_BREAK, ID_FRAME_PREV_BREAK}), kPaneViews, kInteractiveTransform);

// Spline leaves out kPerspBlobs and ends with kInteractiveTransform, so it offers no deformation
// commands.
constexpr auto kAvailableSpline = join(kEditorSwitch, kAppCommands, kShowBars, kPerspModes,
    kViewCommands, std::to_array<uint16_t>({
    ID_OBJECT_LOAD, ID_OBJECT_SAVE, ID_NEW_AXIS, ID_ADD_FONT_STRING, ID_EDIT_DELETE, ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE, ID_GROUP, ID_UNGROUP, ID_ADD_POINTS, ID_REMOVE_POINTS,
    ID_OBJECT_SAVE_POINTS, ID_PICK_GROUPS, ID_PICK_OBJECT, ID_PICK_KNOTS, ID_ADD_KNOTS,
    ID_KNOT_CONTROL, ID_PICK_CLICK, ID_PICK_DRAG_BOX, ID_PICK_LASSO, ID_OBJECT_JOIN,
    ID_OBJECT_FRACTURE, ID_SPLINE_BREAK, ID_SPLINE_MAKE_LINE, ID_SPLINE_MAKE_CONTINUOUS,
    ID_SPLINE_MAKE_DISCONTINUOUS}), kHighlightPicks, std::to_array<uint16_t>({
    ID_SPLINE_PICK_MORE, ID_PICK_FORWARD, ID_PICK_BACKWARDS, ID_PICK_SORT}), kPaneViews,
    kInteractiveTransform);

// Forms has neither highlight picks nor interactive commands and ends with the pane views.
constexpr auto kAvailableForms = join(kEditorSwitch, kAppCommands, kShowBars, kPerspModes,
    kViewCommands, std::to_array<uint16_t>({
    ID_FORMS_NEW, ID_OBJECT_LOAD, ID_OBJECT_SAVE, ID_SNAP_TO_GRID, ID_FORMS_EDIT, ID_FORMS_ADD,
    ID_FORMS_DELETE, ID_PICK_CLICK, ID_PICK_DRAG_BOX, ID_PICK_LASSO, ID_GRID_SNAP, ID_SYMMETRY_OFF,
    ID_SYMMETRY_FRONT, ID_SYMMETRY_RIGHT, ID_SYMMETRY_BOTH, ID_SYMMETRY_90, ID_CROSS_SELECT,
    ID_CROSS_MAKE_KEY, ID_CROSS_UNMAKE_KEY, ID_CROSS_COPY_FROM, ID_CROSS_CANCEL}), kPaneViews);
// clang-format on

} // namespace

// This is the prefix of every profile section name. An unknown kind gives an empty string, which
// the load and save functions avoid by testing is_editor_kind first.
std::string editor_kind_name(int editorKind)
{
    switch (editorKind) {
    case EDITOR_DETAIL:
        return "Detail";
    case EDITOR_SPLINE:
        return "Spline";
    case EDITOR_FORMS:
        return "Forms";
    case EDITOR_STAGE:
        return "Stage";
    default:
        return {};
    }
}

bool is_editor_kind(int editorKind)
{
    // A plain range test, 1 Detail through 4 Stage.
    return editorKind >= EDITOR_DETAIL && editorKind <= EDITOR_STAGE;
}

// The side a layout docks on when no saved dock state places it: Interactive left, Common right,
// and the editor bar and user bars at the top.
int dock_bar_for_type(int barType)
{
    switch (barType) {
    case TOOLBAR_INTERACTIVE:
        return ID_DOCKBAR_LEFT;
    case TOOLBAR_COMMON:
        return ID_DOCKBAR_RIGHT;
    default:
        return ID_DOCKBAR_TOP;
    }
}

std::span<const uint16_t> default_buttons(int editorKind, int id)
{
    // The control id is tested first, so only the editor bar's list depends on the kind.
    if (id == ID_TOOLBAR_EDITOR) {
        switch (editorKind) {
        case EDITOR_DETAIL:
            return kDetailBar;
        case EDITOR_SPLINE:
            return kSplineBar;
        // Forms, Stage and any unknown kind all get kBarStart.
        default:
            return kFormsStageBar;
        }
    }
    if (id == ID_TOOLBAR_COMMON)
        return kCommonBar;
    // Any id other than the editor and Common bars, a user bar's id included, gets the interactive
    // list.
    const Buttons interactive(kInteractive);
    // Detail gets all 18 commands; every other kind gets first(12), which is the 11 transform
    // commands and ID_INTERACTIVE_SMOOTH.
    return editorKind == EDITOR_DETAIL ? interactive : interactive.first(12);
}

// A command's position in this span is its image number. Inserting an entry renumbers every
// command after it, and kInteractive, joined last, takes the final 18 positions.
std::span<const uint16_t> image_order()
{
    return kImageOrder;
}

int image_index(int command)
{
    // Built once on first use: command id to image number.
    static const std::unordered_map<int, int> index = [] {
        // A function-local static is initialised once, safely across threads, on the first call;
        // later calls only look up.
        std::unordered_map<int, int> map;
        // If an id occurred twice, emplace would keep its first position.
        for (size_t i = 0; i < std::size(kImageOrder); ++i)
            map.emplace(kImageOrder[i], static_cast<int>(i));
        return map;
    }();
    // 0 marks a separator in button lists and has no image, so it is answered before the lookup.
    if (command == 0)
        return -1;
    // Example: ID_PERSP_ANIMATE, first in the strip, gives 0 and ID_APP_ABOUT gives 1; an id not
    // in the strip gives -1.
    auto it = index.find(command);
    return it != index.end() ? it->second : -1;
}

std::span<const uint16_t> available_buttons(int editorKind)
{
    // Each kind has its own list; no two kinds share one.
    switch (editorKind) {
    case EDITOR_DETAIL:
        return kAvailableDetail;
    case EDITOR_SPLINE:
        return kAvailableSpline;
    case EDITOR_FORMS:
        return kAvailableForms;
    case EDITOR_STAGE:
        return kAvailableStage;
    // An unknown kind gets an empty span.
    default:
        return {};
    }
}
