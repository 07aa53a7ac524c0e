// When the Stage editor's commands are enabled and checked: plain rules over
// a snapshot of the editor, so that the command table (stage_command_table.h)
// and the tests read the same rules without a window.
//
// "Ready" below means: no interactive tool runs and the pick mode is Pick
// Groups. "Project" means the actor list is not empty. "Picks" means at
// least one object is picked.
#pragma once

#include <cstdint>

// What the rules read of the editor.
struct StageRuleState {
    int toolRunning = 0;
    int pickMode = 0;
    int actorCount = 0;
    int projectNamed = 0; // the project has a file name
    int frameCount = 0;
    int currentFrame = 0;
    int objectCount = 0; // objects in the frame
    int pickedCount = 0;
    // The first picked object: its type word, its knot count, and its
    // actor's flags (-1 without an actor).
    uint16_t firstPickedType = 0;
    int firstPickedKnots = 0;
    int firstPickedActorFlags = -1;
    int cameraPicked = 0; // the object of the first actor (the camera) is picked
    int pickedKnots = 0;
    int pathKnots = 0; // knots of the path being edited
    int undoAvailable = 0;
    int cameraView = 0;
    int lineFlags = 0; // bit 0 camera lines, bit 1 light lines
    int bluing = 0;
    int quickStage = 0;
    int autoBackdrop = 0;
    int layout = 4;         // 0-3 one pane of that kind, 4 the four panes
    int activePaneKind = 1; // 0 perspective, 1 front, 2 right, 3 top
    int backdrop = 0;       // the active pane's backdrop: 0 none, 1 picture, 2 AVI frame
    int actionEditor = 0;   // an Action editor is there to hand the project to
};

enum StageRule : int {
    STAGE_NEVER,          // never while the Stage editor is current
    STAGE_ALWAYS,         // always
    STAGE_READY,          // ready
    STAGE_READY_PROJECT,  // ready and project
    STAGE_ACTION_DIALOG,  // ready, project, and the Action editor is built to take it
    STAGE_SAVE,           // ready, project and a file name
    STAGE_UNDO,           // no tool, an undo copy
    STAGE_FRAME_FIRST,    // ready, a frame to go to
    STAGE_FRAME_NEXT,     // ready, a frame after the current one
    STAGE_FRAME_PREV,     // ready, a frame before the current one
    STAGE_KEY_FRAME,      // no tool, a current frame, Pick Groups, picks
    STAGE_TOOL_STOPPED,   // no tool
    STAGE_TOOL_PROJECT,   // no tool, project
    STAGE_ANIMATE,        // ready, project, the perspective pane shown (layout 0 or 4)
    STAGE_BACKDROP_LOAD,  // not the auto backdrop's pane
    STAGE_BACKDROP_FRAME, // not the auto backdrop's pane, an AVI backdrop
    STAGE_BACKDROP_CLEAR, // not the auto backdrop's pane, a backdrop
    STAGE_EDIT_PATH,      // no tool, the first picked object is a path with knots
    STAGE_PICK_ALL,       // no tool, objects (Pick Groups) or knots (Edit Path) to pick
    STAGE_DELETE,         // ready, picks, the camera not picked
    STAGE_READY_PICKS,    // ready, picks
    STAGE_TRANSFORMATION, // no tool, picked objects (Groups, Object) or knots (Edit Path)
    STAGE_ATTRIBUTES,     // no tool, Groups or Object, picks, a plain object of a plain actor
    STAGE_SNAPSHOT,       // no tool, Pick Groups, picks, no light or camera first
    STAGE_RENAME,         // ready, picks, the first picked is not the camera
    STAGE_TWO_PICKED,     // ready, more than one object picked
    STAGE_PATH_LENGTH,    // no tool, a picked path (Groups) or picked knots (Edit Path)
    STAGE_PATH_KNOTS,     // no tool, Edit Path, picked knots
    STAGE_PATH_SAVE,      // no tool, Edit Path
    STAGE_INTERACTIVE,    // the transform tool's operations: as Transformation
    STAGE_RULE_COUNT
};

enum StageCheck : int {
    STAGE_NO_CHECK,
    STAGE_CHECK_CAMERA_VIEW,
    STAGE_CHECK_CAMERA_LINES,
    STAGE_CHECK_LIGHT_LINES,
    STAGE_CHECK_BLUING,
    STAGE_CHECK_QUICK_STAGE,
    STAGE_CHECK_AUTO_BACKDROP,
    STAGE_CHECK_PICK_GROUPS,
    STAGE_CHECK_EDIT_PATH,
    STAGE_CHECK_COUNT
};

bool stage_rule_enabled(StageRule rule, const StageRuleState& s);
// The pick mode whose check mark this is (the Mode menu's pick modes), or -1.
int stage_checked_pick_mode(StageCheck check);
// 0 or 1, or -1 for STAGE_NO_CHECK.
int stage_check(StageCheck check, const StageRuleState& s);
