/*
 * Decides from a StageRuleState snapshot whether each Stage command rule is enabled and what check
 * a command shows. Nothing here reads the editor, so callers fill the state first. Most rules
 * start from ready, meaning no tool is running in group pick mode, and then add conditions on the
 * project, the picks or the frame.
 */
#include "editors/stage/stage_command_rules.h"

#include "core/model/actor.h"
#include "core/model/object.h"
#include "core/model/pick_modes.h"

namespace {

bool ready(const StageRuleState& s)
{
    // Ready means no tool is running and picks are whole groups, so path editing or object picking
    // turns off every rule built on ready.
    return !s.toolRunning && s.pickMode == PICK_GROUPS;
}

bool object_modes(const StageRuleState& s)
{
    return s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT;
}

// Type bits of lights (0x0700) and the camera (0x0800).
constexpr uint16_t LIGHT_OR_CAMERA = 0x0f00;
constexpr uint16_t CAMERA_TYPE = 0x0800;

bool first_is_path(const StageRuleState& s)
{
    return s.pickedCount > 0 && (s.firstPickedType & TYPE_PATH);
}

// The backdrop commands are off only when automatic backdrop is on and the active pane is of kind
// 0.
bool auto_backdrop_pane(const StageRuleState& s)
{
    return s.autoBackdrop && s.activePaneKind == 0;
}

} // namespace

bool stage_rule_enabled(StageRule rule, const StageRuleState& s)
{
    const bool picks = s.pickedCount > 0;
    const bool project = s.actorCount > 0;
    switch (rule) {
    case STAGE_NEVER:
        return false;
    case STAGE_ALWAYS:
        return true;
    case STAGE_READY:
        return ready(s);
    case STAGE_READY_PROJECT:
        return ready(s) && project;
    case STAGE_ACTION_DIALOG:
        return ready(s) && project && s.actionEditor;
    case STAGE_SAVE:
        return ready(s) && project && s.projectNamed;
    case STAGE_UNDO:
        // Undo ignores the pick mode, so it stays available while editing a path.
        return !s.toolRunning && s.undoAvailable;
    case STAGE_FRAME_FIRST:
        return ready(s) && s.frameCount >= 1;
    case STAGE_FRAME_NEXT:
        // On frame 24 of 24 Next is off, and on frame 1 Prev is off.
        return ready(s) && s.currentFrame + 1 <= s.frameCount;
    case STAGE_FRAME_PREV:
        return ready(s) && s.currentFrame - 1 >= 1;
    case STAGE_KEY_FRAME:
        return !s.toolRunning && s.currentFrame >= 1 && s.pickMode == PICK_GROUPS && picks;
    case STAGE_TOOL_STOPPED:
        return !s.toolRunning;
    case STAGE_TOOL_PROJECT:
        return !s.toolRunning && project;
    case STAGE_ANIMATE:
        // Animate needs layout 0 or 4, and the animation host captures pane 4 when the layout is
        // 0.
        return ready(s) && project && (s.layout == 0 || s.layout == 4);
    case STAGE_BACKDROP_LOAD:
        return !auto_backdrop_pane(s);
    case STAGE_BACKDROP_FRAME:
        return !auto_backdrop_pane(s) && s.backdrop == 2;
    case STAGE_BACKDROP_CLEAR:
        return !auto_backdrop_pane(s) && s.backdrop != 0;
    case STAGE_EDIT_PATH:
        return !s.toolRunning && first_is_path(s) && s.firstPickedKnots > 0;
    case STAGE_PICK_ALL:
        return !s.toolRunning && ((s.pickMode == PICK_GROUPS && s.objectCount > 0) ||
                                  (s.pickMode == PICK_EDIT_PATH && s.pathKnots > 0));
    case STAGE_DELETE:
        return ready(s) && picks && !s.cameraPicked;
    case STAGE_READY_PICKS:
        return ready(s) && picks;
    case STAGE_TRANSFORMATION:
    case STAGE_INTERACTIVE:
        return !s.toolRunning &&
               ((object_modes(s) && picks) || (s.pickMode == PICK_EDIT_PATH && s.pickedKnots > 0));
    case STAGE_ATTRIBUTES:
        // A negative actor-flag value skips the axis and light test, leaving only the type test.
        return !s.toolRunning && object_modes(s) && picks &&
               !(s.firstPickedType & LIGHT_OR_CAMERA) &&
               (s.firstPickedActorFlags < 0 ||
                !(s.firstPickedActorFlags & (ACTOR_AXIS | ACTOR_LIGHT)));
    case STAGE_SNAPSHOT:
        return !s.toolRunning && s.pickMode == PICK_GROUPS && picks &&
               !(s.firstPickedType & LIGHT_OR_CAMERA);
    case STAGE_RENAME:
        return ready(s) && picks && !(s.firstPickedType & CAMERA_TYPE);
    case STAGE_TWO_PICKED:
        return ready(s) && s.pickedCount > 1;
    case STAGE_PATH_LENGTH:
        // Path length accepts either a path picked first in group mode or picked knots while
        // editing a path.
        return !s.toolRunning && ((s.pickMode == PICK_GROUPS && first_is_path(s)) ||
                                  (s.pickMode == PICK_EDIT_PATH && s.pickedKnots > 0));
    case STAGE_PATH_KNOTS:
        return !s.toolRunning && s.pickMode == PICK_EDIT_PATH && s.pickedKnots > 0;
    case STAGE_PATH_SAVE:
        return !s.toolRunning && s.pickMode == PICK_EDIT_PATH;
    case STAGE_RULE_COUNT:
        break;
    }
    return false;
}

int stage_checked_pick_mode(StageCheck check)
{
    switch (check) {
    case STAGE_CHECK_PICK_GROUPS:
        return PICK_GROUPS;
    case STAGE_CHECK_EDIT_PATH:
        return PICK_EDIT_PATH;
    default:
        return -1;
    }
}

// Returns 1 for checked, 0 for unchecked and -1 for a command without a check.
int stage_check(StageCheck check, const StageRuleState& s)
{
    // The two pick-mode checks are answered here, so their case labels below only break.
    if (const int mode = stage_checked_pick_mode(check); mode >= 0)
        return s.pickMode == mode ? 1 : 0;
    switch (check) {
    case STAGE_NO_CHECK:
        return -1;
    case STAGE_CHECK_CAMERA_VIEW:
        return s.cameraView ? 1 : 0;
    case STAGE_CHECK_CAMERA_LINES:
        // Bit 0 of lineFlags is the camera lines and bit 1 the light lines.
        return s.lineFlags & 1 ? 1 : 0;
    case STAGE_CHECK_LIGHT_LINES:
        return s.lineFlags & 2 ? 1 : 0;
    case STAGE_CHECK_BLUING:
        return s.bluing ? 1 : 0;
    case STAGE_CHECK_QUICK_STAGE:
        return s.quickStage ? 1 : 0;
    case STAGE_CHECK_AUTO_BACKDROP:
        return s.autoBackdrop ? 1 : 0;
    case STAGE_CHECK_PICK_GROUPS:
    case STAGE_CHECK_EDIT_PATH:
    case STAGE_CHECK_COUNT:
        break;
    }
    return -1;
}
