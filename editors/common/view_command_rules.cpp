/*
 * Turns a ViewCommandState snapshot into the enabled flag and check mark of a view command, and
 * into the pick-mode indicator text. view_rule_enabled and view_check each switch on the rule or
 * check the table names for the command; only the layout and display-mode cases read the command
 * id, through is_current_layout and persp_mode_of. The count sentinels and any value outside the
 * enums give disabled and -1.
 */
#include "editors/common/view_command_rules.h"

#include "core/model/pick_modes.h"
#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

#include <cstdio>

namespace {

// Groups and Object are the two pick modes that work on whole objects, and both QuickDraw rules
// need one of them.
bool object_modes(const ViewCommandState& s)
{
    return s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT;
}

// The layout command of each layout: 513 the four panes, 517 perspective,
// 514 front, 515 right, 516 top alone.
bool is_current_layout(unsigned id, int layout)
{
    switch (id) {
    case ID_VIEW_QUAD:
        return layout == 4;
    case ID_VIEW_PERSP:
        return layout == 0;
    case ID_VIEW_FRONT:
        return layout == 1;
    case ID_VIEW_RIGHT:
        return layout == 2;
    case ID_VIEW_TOP:
        return layout == 3;
    // Any other command matches no layout, so VIEW_OTHER_LAYOUT leaves it enabled.
    default:
        return false;
    }
}

// Maps a display-mode command to the perspMode value it selects; any other id gives 4, so under
// VIEW_CHECK_PERSP_MODE such a command is checked only when perspMode is 4.
int persp_mode_of(unsigned id)
{
    switch (id) {
    case ID_PERSP_EDIT_MODE:
        return 0;
    case ID_PERSP_WIREFRAME:
        return 1;
    case ID_PERSP_SOLID:
        return 2;
    case ID_PERSP_SHADED:
        return 3;
    default:
        return 4;
    }
}

} // namespace

bool view_rule_enabled(ViewRule rule, const ViewCommandState& s, unsigned id)
{
    switch (rule) {
    case VIEW_ALWAYS:
        return true;
    case VIEW_AVI_BACKDROP:
        return s.backdrop == 2;
    case VIEW_BACKDROP:
        return s.backdrop != 0;
    case VIEW_NOTHING_PENDING:
        return !s.pendingMode;
    case VIEW_OWN_ZOOM:
        // The camera view alone in the single perspective pane has no zoom
        // factor of its own to change.
        return !(s.cameraView && s.layout == 0);
    case VIEW_ZONE_SETTABLE:
        // Zone Set needs the perspective pane on screen, no click waiting and no running tool.
        return !s.pendingMode && !s.toolRunning && s.perspVisible;
    case VIEW_ZONE_PRESENT:
        return s.zonePresent;
    case VIEW_OTHER_LAYOUT:
        return !is_current_layout(id, s.layout);
    case VIEW_NOT_CAMERA:
        return !s.cameraView;
    case VIEW_TOOL_STOPPED:
        return !s.toolRunning;
    case VIEW_QUICKDRAW:
        return !s.toolRunning && object_modes(s);
    case VIEW_QUICKDRAW_PICKED:
        return !s.toolRunning && object_modes(s) && s.pickedObjects > 0;
    case VIEW_HIGHLIGHT_ITEMS:
        return s.hasItems;
    case VIEW_HIGHLIGHTED:
        return s.hasHighlight;
    case VIEW_UNPICK_LAST:
        // Unlike VIEW_PICKED_ITEMS, this is also blocked while the tool runs.
        return s.pickListCount > 0 && !s.toolRunning;
    case VIEW_PICKED_ITEMS:
        return s.pickListCount > 0;
    case VIEW_QUICK_RENDER:
        return !s.toolRunning && s.perspVisible;
    case VIEW_SHIFT_DOWN:
        return s.shiftDown;
    // The sentinel falls through to the false after the switch, as would any value outside the
    // enum.
    case VIEW_RULE_COUNT:
        break;
    }
    return false;
}

int view_check(ViewCheck check, const ViewCommandState& s, unsigned id)
{
    switch (check) {
    case VIEW_NO_CHECK:
        return -1;
    case VIEW_CHECK_GRID_ON:
        return s.gridOn ? 1 : 0;
    case VIEW_CHECK_GRID_SNAP:
        return s.gridSnap ? 1 : 0;
    case VIEW_CHECK_ZONE:
        return s.zonePresent ? 1 : 0;
    case VIEW_CHECK_COORDINATES:
        return s.coordinatesOn ? 1 : 0;
    case VIEW_CHECK_PERSP_MODE:
        return s.perspMode == persp_mode_of(id) ? 1 : 0;
    case VIEW_CHECK_SHOW_LINES:
        return s.showLines ? 1 : 0;
    case VIEW_CHECK_SHOW_BLOBS:
        return s.showBlobs ? 1 : 0;
    case VIEW_CHECK_ADJUST_ANGLE:
        // Both angle drag states, 1 and 2, check the same command.
        return s.perspAdjustMode == 1 || s.perspAdjustMode == 2 ? 1 : 0;
    case VIEW_CHECK_ADJUST_PERSP:
        return s.perspAdjustMode == 4 ? 1 : 0;
    case VIEW_CHECK_ADJUST_ZOOM:
        return s.perspAdjustMode == 3 ? 1 : 0;
    case VIEW_CHECK_PICK_CLICK:
        // Lasso overrides box: with both set only Lasso is checked, and Click is checked only when
        // neither is set.
        return !s.pickByBox && !s.pickByLasso ? 1 : 0;
    case VIEW_CHECK_PICK_BOX:
        return s.pickByBox && !s.pickByLasso ? 1 : 0;
    case VIEW_CHECK_PICK_LASSO:
        return s.pickByLasso ? 1 : 0;
    case VIEW_CHECK_COUNT:
        break;
    }
    return -1;
}

std::string pick_indicator_text(int pickMode, int editorKind, int count, int placed)
{
    // Each mode sets a name and whether a count follows; an unlisted mode returns an empty string.
    const char* name = nullptr;
    bool counted = true;
    switch (pickMode) {
    case PICK_GROUPS:
        name = "Pick Group";
        break;
    case PICK_OBJECT:
        name = "Pick Object";
        break;
    case PICK_FACES:
        name = "Pick Face";
        break;
    case PICK_EDGES:
        name = "Pick Edge";
        break;
    case PICK_POINTS:
        name = "Pick Point";
        break;
    case PICK_DRAG_POINTS:
        name = "Drag Point";
        break;
    case PICK_ADD_FACES:
    case PICK_ADD_EDGES:
        // The points still to place, once the first is placed.
        name = pickMode == PICK_ADD_FACES ? "Add Face" : "Add Edge";
        counted = placed > 0;
        // With 1 of a face's 3 points placed this reads "Add Face : 2"; while placed is 0 only the
        // name shows.
        count = (pickMode == PICK_ADD_FACES ? 3 : 2) - placed;
        break;
    case PICK_ADD_POINTS:
        name = "Add Point";
        counted = false;
        break;
    case PICK_ADD_LINES:
        name = "Add Line";
        counted = false;
        break;
    case PICK_HIDE_POINTS:
        name = "Hide Point";
        counted = false;
        break;
    case PICK_EDIT_PATH:
        // The same mode reads "Pick Knot" in the Spline editor and "Edit Path" everywhere else.
        name = editorKind == EDITOR_SPLINE ? "Pick Knot" : "Edit Path";
        break;
    case PICK_ADD_KNOT:
        name = "Add Knot";
        counted = false;
        break;
    case PICK_KNOT_CONTROL:
        name = "Knot Control";
        counted = false;
        break;
    default:
        return std::string();
    }
    if (!counted)
        return name;
    // 64 bytes hold the longest name with any int count; snprintf truncates anything longer rather
    // than overrunning.
    char text[64];
    std::snprintf(text, sizeof text, "%s : %d", name, count);
    return text;
}
