/*
 * Maps the DXF dialogs' mode indices to which optional controls are enabled, and clears the load
 * dialog's new-object flags outside Customize mode.
 */
#include "app/dialogs/dxf_options_rules.h"

DxfSaveEnables dxf_save_enables(int layer_mode, int color_mode)
{
    return DxfSaveEnables{layer_mode == 2, color_mode == 2};
}

bool dxf_load_custom_enabled(int object_mode)
{
    return object_mode == DXF_CUSTOMIZE;
}

void dxf_load_settle(DxfLoadOptions& options)
{
    if (dxf_load_custom_enabled(options.object_mode))
        return;
    options.new_entity_object = false;
    options.new_layer_object = false;
    options.new_color_object = false;
}
