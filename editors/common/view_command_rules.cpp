#include "editors/common/view_command_rules.h"

#include "editors/common/editor_ids.h"
#include "editors/common/pick_modes.h"
#include "platform/ui/command_ids.h"

#include <cstdio>

namespace {

bool object_modes(const ViewCommandState& s)
{
    return s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT;
}

CommandUiState enabled(bool on)
{
    CommandUiState ui;
    ui.enabled = on;
    return ui;
}

CommandUiState checked(bool on)
{
    CommandUiState ui;
    ui.check = on ? 1 : 0;
    return ui;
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
    default:
        return false;
    }
}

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

bool view_command_ui(unsigned id, const ViewCommandState& s, CommandUiState* out)
{
    // The camera view alone in the single perspective pane has no zoom
    // factor of its own to change.
    const bool cameraAlone = s.cameraView && s.layout == 0;
    CommandUiState ui;
    switch (id) {
    case ID_BACKDROP_LOAD:
    case ID_GRID_SIZE:
    case ID_VIEW_RESET:
    case ID_VIEW_REDRAW:
    case ID_PLAY_AVI:
    case ID_PREFERENCES:
    case ID_INDICATOR_PICK:
        break;
    case ID_BACKDROP_FRAME:
        ui = enabled(s.backdrop == 2);
        break;
    case ID_BACKDROP_CLEAR:
        ui = enabled(s.backdrop != 0);
        break;
    case ID_GRID_ON_OFF:
        ui = checked(s.gridOn);
        break;
    case ID_GRID_SNAP:
        ui = checked(s.gridSnap);
        break;
    case ID_VIEW_RECENTER:
        ui = enabled(!s.pendingMode);
        break;
    case ID_VIEW_ZOOM_IN:
    case ID_VIEW_ZOOM_OUT:
    case ID_VIEW_SET_ZOOM:
        ui = enabled(!cameraAlone);
        break;
    case ID_ZONE_SET:
        ui = checked(s.zonePresent);
        ui.enabled = !s.pendingMode && !s.toolRunning && s.perspVisible;
        break;
    case ID_ZONE_CLEAR:
        ui = enabled(s.zonePresent);
        break;
    case ID_VIEW_COORDINATES:
        ui = checked(s.coordinatesOn);
        break;
    case ID_VIEW_QUAD:
    case ID_VIEW_PERSP:
    case ID_VIEW_FRONT:
    case ID_VIEW_RIGHT:
    case ID_VIEW_TOP:
        ui = enabled(!is_current_layout(id, s.layout));
        break;
    case ID_PERSP_EDIT_MODE:
    case ID_PERSP_WIREFRAME:
    case ID_PERSP_SOLID:
    case ID_PERSP_SHADED:
    case ID_PERSP_COLOR:
        ui = checked(s.perspMode == persp_mode_of(id));
        break;
    case ID_PERSP_RESET:
    case ID_PERSP_VIEW_DISTANCE:
    case ID_PERSP_ZOOM_RATIO:
        ui = enabled(!s.cameraView);
        break;
    case ID_PERSP_SHOW_LINES:
        ui = checked(s.showLines);
        break;
    case ID_PERSP_SHOW_BLOBS:
        ui = checked(s.showBlobs);
        break;
    case ID_PERSP_BLOB_DENSITY:
        ui = enabled(!s.toolRunning);
        break;
    case ID_PERSP_ANGLE:
        ui = checked(s.perspAdjustMode == 1 || s.perspAdjustMode == 2);
        break;
    case ID_PERSP_PERSP:
        ui = checked(s.perspAdjustMode == 4);
        break;
    case ID_PERSP_ZOOM:
        ui = checked(s.perspAdjustMode == 3);
        break;
    case ID_PICK_CLICK:
        ui = checked(!s.pickByBox && !s.pickByLasso);
        break;
    case ID_PICK_DRAG_BOX:
        ui = checked(s.pickByBox && !s.pickByLasso);
        break;
    case ID_PICK_LASSO:
        ui = checked(s.pickByLasso);
        break;
    case ID_QUICKDRAW_ALL:
    case ID_QUICKDRAW_NONE:
        ui = enabled(!s.toolRunning && object_modes(s));
        break;
    case ID_QUICKDRAW_TOGGLE:
        ui = enabled(!s.toolRunning && object_modes(s) && s.pickedObjects > 0);
        break;
    case ID_HIGHLIGHT_FIRST:
    case ID_HIGHLIGHT_NEXT:
    case ID_HIGHLIGHT_PREV:
        ui = enabled(s.hasItems);
        break;
    case ID_PICK_HIGHLIGHTED:
    case ID_UNPICK_HIGHLIGHTED:
        ui = enabled(s.hasHighlight);
        break;
    case ID_UNPICK_LAST:
        ui = enabled(s.pickListCount > 0 && !s.toolRunning);
        break;
    case ID_PICK_SORT:
        ui = enabled(s.pickListCount > 0);
        break;
    case ID_QUICK_RENDER:
        ui = enabled(!s.toolRunning && s.perspVisible);
        break;
    case ID_INDICATOR_MULTI:
        ui = enabled(s.shiftDown);
        break;
    default:
        return false;
    }
    *out = ui;
    return true;
}

std::string pick_indicator_text(int pickMode, int editorKind, int count, int placed)
{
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
    char text[64];
    std::snprintf(text, sizeof text, "%s : %d", name, count);
    return text;
}
