// Pick/Pick Subgroup, Unpick Subgroup and Unhide Subgroup, and Functions/
// Make/Unmake Subgroup: a subgroup chosen from the Subgroup List, then
// picked, unpicked, shown again or deleted.
#include "core/model/object_attachments.h"
#include "core/model/pick_modes.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/subgroup_dialogs.h"
#include "geometry/mesh/shaping_targets.h"
#include "platform/ui/command_ids.h"

Object* CDetailEditor::SubgroupObject()
{
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT)
        return first_picked_object(&picked_objects);
    return current_object;
}

Subgroup* CDetailEditor::ChooseSubgroup(Object* object)
{
    if (!object)
        return nullptr;
    if (subgroupChooser)
        return subgroupChooser(object);
    CSubgroupListDlg dialog(ShapingDialogParent());
    dialog.object = object;
    return dialog.DoModal() == static_cast<int>(IDOK) ? dialog.chosen : nullptr;
}

void CDetailEditor::SubgroupPickCommand(int operation)
{
    Subgroup* subgroup = ChooseSubgroup(current_object);
    if (!subgroup)
        return;
    // Hide Points: the subgroup's points are marked, then hidden with the
    // edges and faces that lose a point.
    const bool hide = operation == SUBGROUP_PICK && pick_mode == PICK_HIDE_POINTS;
    if (hide && !AskUndoMemory())
        return;
    PickSubgroup(this, subgroup, operation);
    if (hide)
        HideHighlightedPoints();
    RedrawViews(1);
}

void CDetailEditor::OnPickSubgroup()
{
    SubgroupPickCommand(SUBGROUP_PICK);
}

void CDetailEditor::OnUnpickSubgroup()
{
    SubgroupPickCommand(SUBGROUP_UNPICK);
}

void CDetailEditor::OnUnhideSubgroup()
{
    SubgroupPickCommand(SUBGROUP_UNHIDE);
}

void CDetailEditor::OnUnmakeSubgroup()
{
    Object* object = SubgroupObject();
    Subgroup* subgroup = ChooseSubgroup(object);
    if (!subgroup || !AskUndoMemory())
        return;
    list_remove(&subgroup->node);
    free_subgroup(subgroup);
    RedrawViews(1);
}
