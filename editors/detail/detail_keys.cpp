// Keys of the Detail editor: scrolling, the transform tool's letters and
// its Interactive commands while it runs, and Esc.
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool_rules.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"
#include "platform/ui/keys.h"

namespace {

// The Interactive command of a key while the transform tool runs, or 0:
// the tool's own keys and the letters of the deformations.
unsigned interactive_command_of_key(int vk)
{
    switch (vk) {
    case 'B':
        return ID_INTERACTIVE_BEND;
    case 'C':
        return ID_INTERACTIVE_PINCH;
    case 'E':
        return ID_INTERACTIVE_STRETCH;
    case 'H':
        return ID_INTERACTIVE_SHEAR;
    case 'P':
        return ID_INTERACTIVE_TAPER;
    case 'T':
        return ID_INTERACTIVE_TWIST;
    default:
        return transform_tool_key_command(vk);
    }
}

bool is_tool_letter(int vk)
{
    switch (vk) {
    case 'B':
    case 'C':
    case 'E':
    case 'H':
    case 'M':
    case 'P':
    case 'R':
    case 'S':
    case 'T':
        return true;
    default:
        return false;
    }
}

} // namespace

int CDetailEditor::OnKeyDown(int vk, int repeat, int flags)
{
    if (vk >= VK_LEFT && vk <= VK_DOWN)
        return C3DEditor::OnKeyDown(vk, repeat, flags);
    if (transformTool) {
        const unsigned id = interactive_command_of_key(vk);
        if (id && IsCommandEnabled(id))
            OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        return 1;
    }
    if (vk == VK_ESCAPE) {
        if (HasPendingMode()) {
            CancelPendingMode();
        } else if (((pick_mode == PICK_FACES || pick_mode == PICK_EDGES) && click.clicksAwaited) ||
                   pick_mode == PICK_ADD_FACES || pick_mode == PICK_ADD_EDGES ||
                   pick_mode == PICK_ADD_LINES) {
            // Ends the multi-click edit. A highlighted point or edge was
            // drawn last, over the picked ones it meets in a pane, and
            // clearing the highlight plane shows those plain: the scene is
            // drawn again, the picked elements on top as a redraw has them.
            const bool highlighted = any_element_highlighted(current_object);
            ClearHighlights();
            if (highlighted)
                RedrawPicks();
        }
        return 1;
    }
    if (is_tool_letter(vk))
        StartTransformTool(vk, is_shift_down());
    return 1;
}
