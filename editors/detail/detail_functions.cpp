// Thin Detail commands that hand over to shared dialogs and checks: Pick/
// Find (the Object List, then the views centred on the chosen object) and
// Check Object (the integrity check of every picked object).
#include "core/files/object_check.h"
#include "core/model/object.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/shaping_targets.h"

void CDetailEditor::OnFind()
{
    if (Object* chosen = choose_object("Object List", &objectList, ShapingDialogParent()))
        CenterViewsOnObject(this, chosen, true);
}

void CDetailEditor::OnCheckObject()
{
    // Each check reports its own findings and says so when all is well.
    const int mode = pick_mode == PICK_GROUPS ? PICK_GROUPS : PICK_OBJECT;
    for (const Object* o : shaping_targets(&picked_objects, mode))
        check_object(o, CHECK_REPORT_OK);
}
