/*
 * Picks the Spin Controls caption and angle label; any nonzero sweep selects the Sweep texts.
 */
#include "editors/detail/dialogs/mold_dialog_rules.h"

const char* spin_dialog_caption(int sweep)
{
    return sweep ? "Sweep Controls" : "Spin Controls";
}

const char* spin_angle_label(int sweep)
{
    return sweep ? "Sweep &Angle" : "Spin &Angle";
}
