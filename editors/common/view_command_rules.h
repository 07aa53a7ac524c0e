// When the view, pane-layout, pick-method, highlight and QuickRender commands
// of the 3D editors are enabled and checked, and the text of the pick-mode
// indicator. Plain rules over a snapshot of the editor; the view command
// table (view_command_table.h) names one rule and one check for each
// command, so that one table serves the command route and the tests.
#pragma once

#include <string>

// What the rules read of the editor and its frame.
struct ViewCommandState {
    int toolRunning = 0;  // the interactive transform tool runs
    int pendingMode = 0;  // Recenter or Zone Set waits for a click
    int cameraView = 0;   // the Stage editor looks through its camera
    int layout = 4;       // 4 the four panes, 0-3 the single pane's kind
    int perspVisible = 1; // the perspective pane is shown
    int zonePresent = 0;
    int gridOn = 0;
    int gridSnap = 0;
    int coordinatesOn = 0;
    int perspMode = 0; // 0 Edit ... 4 Color
    int showLines = 0;
    int showBlobs = 0;
    int perspAdjustMode = 0; // 0 none, 1 or 2 angle, 3 zoom, 4 degree of perspective
    int pickByBox = 0;
    int pickByLasso = 0;
    int pickMode = 0;
    int pickedObjects = 0; // count of the picked-object list
    int hasItems = 0;      // the pick mode has items to highlight
    int hasHighlight = 0;  // the highlight names an item of the pick mode
    int pickListCount = 0; // count of the pick mode's pick list
    int backdrop = 0;      // the current pane's backdrop: 0 none, 1 picture, 2 AVI frame
    int shiftDown = 0;
};

// The enabling rules.
enum ViewRule : int {
    VIEW_ALWAYS,
    VIEW_AVI_BACKDROP,     // the current pane's backdrop is an AVI frame
    VIEW_BACKDROP,         // the current pane has a backdrop
    VIEW_NOTHING_PENDING,  // neither Recenter nor Zone Set waits for a click
    VIEW_OWN_ZOOM,         // not the camera view alone in the single perspective pane
    VIEW_ZONE_SETTABLE,    // nothing pending, no tool, the perspective pane shown
    VIEW_ZONE_PRESENT,     // a zone is set
    VIEW_OTHER_LAYOUT,     // the command's layout is not the current one
    VIEW_NOT_CAMERA,       // not looking through the Stage editor's camera
    VIEW_TOOL_STOPPED,     // the transform tool does not run
    VIEW_QUICKDRAW,        // no tool, Groups or Object
    VIEW_QUICKDRAW_PICKED, // as VIEW_QUICKDRAW, with picked objects
    VIEW_HIGHLIGHT_ITEMS,  // the pick mode has items to highlight
    VIEW_HIGHLIGHTED,      // the highlight names an item of the pick mode
    VIEW_UNPICK_LAST,      // picked items of the mode, no tool
    VIEW_PICKED_ITEMS,     // picked items of the mode
    VIEW_QUICK_RENDER,     // no tool, the perspective pane shown
    VIEW_SHIFT_DOWN,       // Shift is held
    VIEW_RULE_COUNT
};

// Check marks.
enum ViewCheck : int {
    VIEW_NO_CHECK,
    VIEW_CHECK_GRID_ON,
    VIEW_CHECK_GRID_SNAP,
    VIEW_CHECK_ZONE,
    VIEW_CHECK_COORDINATES,
    VIEW_CHECK_PERSP_MODE, // the command's display mode is the current one
    VIEW_CHECK_SHOW_LINES,
    VIEW_CHECK_SHOW_BLOBS,
    VIEW_CHECK_ADJUST_ANGLE, // both of the angle's drag states
    VIEW_CHECK_ADJUST_PERSP,
    VIEW_CHECK_ADJUST_ZOOM,
    VIEW_CHECK_PICK_CLICK,
    VIEW_CHECK_PICK_BOX,
    VIEW_CHECK_PICK_LASSO,
    VIEW_CHECK_COUNT
};

// Whether the rule holds; id is the command's (the layout and display-mode
// commands each name their own).
bool view_rule_enabled(ViewRule rule, const ViewCommandState& s, unsigned id);
// The check mark: 0 or 1, or -1 for VIEW_NO_CHECK.
int view_check(ViewCheck check, const ViewCommandState& s, unsigned id);

// The pick-mode indicator: the mode's name with its count through "%s : %d"
// where a count applies, else the name alone. count is the picked objects,
// faces, edges, points or knots of the mode; placed the points placed so far
// in Add Faces and Add Edges; editorKind 2 (Spline) names mode 11 "Pick Knot".
std::string pick_indicator_text(int pickMode, int editorKind, int count, int placed);
