// When the view, pane-layout, pick-method, highlight and QuickRender commands
// of the 3D editors are enabled and checked, and the text of the pick-mode
// indicator. Plain rules over a snapshot of the editor, so that one table
// serves the update handlers and the tests.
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

struct CommandUiState {
    bool enabled = true;
    int check = -1; // -1: the command carries no check mark
};

// The state of a command id of these menus; false for any other id (its
// update belongs elsewhere).
bool view_command_ui(unsigned id, const ViewCommandState& s, CommandUiState* out);

// The pick-mode indicator: the mode's name with its count through "%s : %d"
// where a count applies, else the name alone. count is the picked objects,
// faces, edges, points or knots of the mode; placed the points placed so far
// in Add Faces and Add Edges; editorKind 2 (Spline) names mode 11 "Pick Knot".
std::string pick_indicator_text(int pickMode, int editorKind, int count, int placed);
