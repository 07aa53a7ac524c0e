/*
 * Runs the attribute sheet for one object as a modal loop. The sheet is loaded from the object and
 * shown until OK or Cancel, and reopened after each Edit Axes round. On OK it is stored back, and
 * the quickdraw display flags are reset when the mode changed.
 */
#include "render/ui/attrib_command.h"

#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "platform/ui/command_ids.h"
#include "render/ui/attrib_sheet.h"

void set_quickdraw_flags(Object* object)
{
    // Both display bits are cleared first, so any mode other than 1 or 2 leaves neither set.
    object->flags &= uint16_t(~(OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES));
    if (object->properties[PROPERTY_QUICKDRAW] == 1)
        object->flags |= OBJ_BOX_DISPLAY;
    else if (object->properties[PROPERTY_QUICKDRAW] == 2)
        object->flags |= OBJ_QUICK_EDGES;
}

int edit_attributes(Object* object, const AttribServices& services, QWidget* parent,
                    const AttribAxisTool& axisTool)
{
    if (!object)
        return 0;
    CAttribSheet sheet(services, parent);
    if (!sheet.LoadFromObject(object)) {
        report_message("Not enough memory", {}, ICON_WARNING, parent);
        return 0;
    }
    // The mode at opening is kept here so that, after storing, a change can be seen and the flags
    // redone.
    const int quickdraw = object->properties[PROPERTY_QUICKDRAW];
    sheet.model().quickdrawAtOpening = quickdraw;
    for (;;) {
        const int result = sheet.DoModal();
        if (result != int(IDOK))
            return 0;
        // An OK that came from Edit Axes runs the axis tool on the entry's axes and then shows the
        // sheet again, telling it whether they changed. A negative result ends the call as a
        // cancel.
        if (FrameSize* axes = attrib_edit_axes_target(sheet.model())) {
            const int changed = axisTool ? axisTool(object, *axes) : 0;
            if (changed < 0)
                return 0;
            sheet.FinishEditAxes(changed > 0);
            continue;
        }
        break;
    }
    if (!sheet.StoreToObject(object, STORE_OWN, false)) {
        report_message("Not enough memory", {}, ICON_WARNING, parent);
        return 0;
    }
    if (object->properties[PROPERTY_QUICKDRAW] != quickdraw)
        set_quickdraw_flags(object);
    return 1;
}
