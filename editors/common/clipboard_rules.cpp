#include "editors/common/clipboard_rules.h"

#include "editors/common/pick_modes.h"
#include "platform/ui/command_ids.h"

bool edit_command_enabled(unsigned id, const EditCommandState& s)
{
    // The object commands work on whole objects: pick modes Groups and Object.
    const bool objects = !s.toolRunning && (s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT);
    switch (id) {
    case ID_EDIT_UNDO:
        return s.undoAvailable && !s.toolRunning;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_DELETE:
    case ID_UNGROUP:
    case ID_UNHOOK:
        return objects && s.pickedCount > 0;
    case ID_EDIT_PASTE:
        // Pasting adds whole objects: only in the object pick modes.
        return objects && !s.clipboardEmpty;
    case ID_GROUP:
    case ID_CASCADE_GROUP:
        return objects && s.pickedCount >= 2;
    case ID_HOOK:
        return objects && s.pickedCount == 2;
    default:
        return true;
    }
}
