/*
 * Decides whether an Edit or Grouping command is enabled. Each rule is one switch case over the
 * editor snapshot.
 */
#include "editors/common/clipboard_rules.h"

#include "core/model/pick_modes.h"

bool edit_rule_enabled(EditRule rule, const EditCommandState& s)
{
    // Every rule but EDIT_ALWAYS and EDIT_UNDO needs the Groups or Object pick mode with no tool
    // running.
    const bool objects = !s.toolRunning && (s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT);
    switch (rule) {
    case EDIT_ALWAYS:
        return true;
    case EDIT_UNDO:
        return s.undoAvailable && !s.toolRunning;
    case EDIT_PICKED:
        return objects && s.pickedCount > 0;
    case EDIT_PASTE:
        // Pasting adds whole objects: only in the object pick modes.
        return objects && !s.clipboardEmpty;
    case EDIT_TWO_PICKED:
        return objects && s.pickedCount >= 2;
    case EDIT_HOOK:
        return objects && s.pickedCount == 2;
    // The count entry and unknown values disable.
    case EDIT_RULE_COUNT:
        break;
    }
    return false;
}
