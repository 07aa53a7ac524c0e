// The Bevel/Extrude Parameters dialog's rule without a window: which of its
// controls Extrude It enables.
#pragma once

// Control ids of the dialog.
enum BevelExtrudeControl : int {
    BEVEL_EDIT_EXTRUDE_DEPTH = 1040,
    BEVEL_EDIT_BEVEL_WIDTH = 1041,
    BEVEL_EDIT_EXTRA_WIDTH = 1042,
    BEVEL_EDIT_BEVEL_DEPTH = 1043,
    BEVEL_CHECK_EXTRUDE_IT = 1044,
    BEVEL_CHECK_FRONT_FACES = 1045,
    BEVEL_CHECK_BACK_FACES = 1046,
    BEVEL_RADIO_FRONT_FIRST = 1047, // six: No Bevel .. Round2
    BEVEL_RADIO_BACK_FIRST = 1053,  // six
    BEVEL_LABEL_EXTRUDE_DEPTH = 1059,
    BEVEL_LABEL_BEVEL_DEPTH = 1060,
    BEVEL_LABEL_BEVEL_WIDTH = 1061,
    BEVEL_LABEL_EXTRA_WIDTH = 1062,
    BEVEL_GROUP_FRONT = 1063,
    BEVEL_GROUP_BACK = 1064,
};

// Whether the control is enabled: the 23 controls of the extrusion (the
// four edits with their labels, Back Faces, both bevel groups and their
// radios) follow Extrude It; the others are always enabled.
bool bevel_control_enabled(int control, bool extrudeIt);
