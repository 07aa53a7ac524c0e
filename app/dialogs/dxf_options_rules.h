// The rules of the two DXF options dialogs, without a window.
#pragma once

#include "core/files/dxf_options.h"

// Which optional controls of "DXF Save Options" are enabled: the layer name
// (and its label) only in "Specify Layer Name" mode, the colour number (and
// its label) only in "Specify Color Number" mode.
struct DxfSaveEnables {
    bool layer_name;
    bool color_number;
    bool operator==(const DxfSaveEnables&) const = default;
};
DxfSaveEnables dxf_save_enables(int layer_mode, int color_mode);

// The colour number lies in 0..255.
constexpr long DXF_COLOR_MIN = 0;
constexpr long DXF_COLOR_MAX = 255;

// The three "New ... -> New Object" boxes of "DXF Load Options" are enabled
// only in Customize mode.
bool dxf_load_custom_enabled(int object_mode);
// Leaving the dialog (or choosing a mode) other than Customize clears them.
void dxf_load_settle(DxfLoadOptions& options);
