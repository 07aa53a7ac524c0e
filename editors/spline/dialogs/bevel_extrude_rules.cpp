/*
 * Maps a control id to its enabled state under Extrude It.
 */
#include "editors/spline/dialogs/bevel_extrude_rules.h"

bool bevel_control_enabled(int control, bool extrudeIt)
{
    // The test relies on contiguous id ranges.
    const bool followsExtrude =
        (control >= BEVEL_EDIT_EXTRUDE_DEPTH && control <= BEVEL_EDIT_BEVEL_DEPTH) ||
        control == BEVEL_CHECK_BACK_FACES ||
        (control >= BEVEL_RADIO_FRONT_FIRST && control <= BEVEL_GROUP_BACK);
    return followsExtrude ? extrudeIt : true;
}
