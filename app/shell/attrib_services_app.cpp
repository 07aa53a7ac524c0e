/*
 * Builds the attribute sheet's services as callbacks. The image browser and the remembered folders
 * are bound to the preferences and image memory passed in, and the subgroup, state and axes
 * dialogs are run on demand. Each callback returns false when its dialog is cancelled or nothing
 * is chosen, and then leaves its outputs unchanged.
 */
#include "app/shell/attrib_services_app.h"

#include "app/dialogs/state_dialogs.h"
#include "app/dialogs/transform_params_dlg.h"
#include "app/preferences/preferences.h"
#include "app/viewer/view_image.h"
#include "core/kernel/strings.h"
#include "core/model/state.h"
#include "editors/common/dialogs/subgroup_list_dlg.h"
#include "editors/common/transform_params.h"
#include "platform/ui/command_ids.h"

#include <cstring>

bool transform_attrib_axes(QWidget* parent, AxisFrame& frame, Vector& size)
{
    TransformParams params;
    // The dialog's defaults and its result are both measured from this frame and size.
    const FrameSize reference{frame, size};
    TransformParamsCase which;
    which.givenObject = 1; // the axes stand alone, as one given object
    transform_params_defaults(&params, &reference, nullptr, which);
    if (!run_transform_params_dialog(&params, parent))
        return false;
    // The target starts as the reference, so whatever the dialog does not change stays as it was.
    FrameSize target = reference;
    if (!transform_params_target(&params, &target))
        return false;
    // The caller's frame and size are written only when the transformation succeeds.
    frame = target.frame;
    size = target.size;
    return true;
}

AttribServices make_attrib_services(Preferences& prefs, ImageBrowseMemory& imageMemory)
{
    AttribServices services;
    // prefs and imageMemory are captured by reference, so both must outlive the services.
    services.browseImage = [&prefs, &imageMemory](QWidget* parent, std::string& path,
                                                  std::string& title) {
        return browse_image_file(path, &title, prefs, imageMemory, parent) != 0;
    };
    services.showImage = [](QWidget* parent, const std::string& path) {
        show_image_in_frame(path, parent);
    };
    services.chooseSubgroup = [](QWidget* parent, Object* object, std::string& name) {
        CSubgroupListDlg dialog(parent);
        dialog.object = object;
        if (dialog.DoModal() != int(IDOK) || !dialog.chosen)
            return false;
        // strnlen keeps the copy within NAME_MAX_LENGTH even when a stored name fills its field
        // without a terminator.
        name.assign(dialog.chosen->name, strnlen(dialog.chosen->name, NAME_MAX_LENGTH));
        return true;
    };
    services.chooseState = [](QWidget* parent, Object* object, std::string& name) {
        CSelectStateDlg dialog(object, parent);
        dialog.setWindowTitle("Select Tacking State");
        if (dialog.DoModal() != int(IDOK) || !dialog.state)
            return false;
        name.assign(dialog.state->name, strnlen(dialog.state->name, NAME_MAX_LENGTH));
        return true;
    };
    services.transformAxes = transform_attrib_axes;
    // These are pointers into prefs.directories, so a folder the sheet changes becomes the
    // remembered one.
    services.objectDirectory = &prefs.directories[DIR_OBJECT];
    services.textureDirectory = &prefs.directories[DIR_TEXTURE];
    services.fxDirectory = &prefs.directories[DIR_FX];
    return services;
}
