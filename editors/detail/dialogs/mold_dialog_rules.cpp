#include "editors/detail/dialogs/mold_dialog_rules.h"

const char* extrude_sheet_caption(int replicate)
{
    return replicate ? "Replicate Controls" : "Extrusion Controls";
}

const char* extrude_count_label(int replicate)
{
    return replicate ? "Number of &Copies" : "Number of &Sections";
}

const char* spin_dialog_caption(int sweep)
{
    return sweep ? "Sweep Controls" : "Spin Controls";
}

const char* spin_angle_label(int sweep)
{
    return sweep ? "Sweep &Angle" : "Spin &Angle";
}

ExtrudeGeneralEnables extrude_general_enables(int method, int align_y)
{
    const bool along = method == 1;
    return ExtrudeGeneralEnables{!along, along, along, along && align_y != 0};
}
