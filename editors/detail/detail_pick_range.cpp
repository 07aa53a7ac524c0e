// Pick/Pick Range and Pick/Unpick Range: the faces, edges or points of the
// current object whose numbers a range names, picked or unpicked.
#include "core/model/pick_modes.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/specify_range_dlg.h"
#include "platform/ui/key_input.h"

namespace {

// Gives the number of elements that the current pick mode picks. It is zero when there is no
// current object or the mode picks no elements, as in Groups, Object and Edit Path.
int element_count(const Object* o, int mode)
{
    if (!o)
        return 0;
    switch (mode) {
    case PICK_FACES:
        return o->face_count;
    case PICK_EDGES:
        return o->edge_count;
    case PICK_POINTS:
    case PICK_DRAG_POINTS:
        return o->point_count;
    default:
        return 0;
    }
}

} // namespace

void CDetailEditor::PickRangeCommand(bool pick)
{
    SpecifyRange range;
    // The rangeDialog hook, when set, takes the place of the Specify Range dialog.
    const bool ok = rangeDialog ? rangeDialog(&range)
                                : run_specify_range_dialog(&range, ShapingDialogParent()) != 0;
    if (!ok)
        return;
    const int count = element_count(current_object, pick_mode);
    // The highest allowed element number is count - 1, so an object with 12 faces in Faces mode
    // gives 11.
    const std::vector<int> elements = specify_range_elements(range, count - 1);
    const bool shift = is_shift_down();
    for (size_t i = 0; i < elements.size(); ++i)
        PickRange(this, elements[i], elements[i], RANGE_SINGLE, !pick, shift || i > 0);
    // One redraw follows the whole range rather than one per element.
    RedrawPicks();
}

void CDetailEditor::OnPickRange()
{
    PickRangeCommand(true);
}

void CDetailEditor::OnUnpickRange()
{
    PickRangeCommand(false);
}
