// The rules of the Detail editor's Spin Controls dialog: the caption and
// label that Spin and Sweep give it. Extrude and Replicate have the
// extrusion sheet (editors/common/dialogs/extrude_page_rules.h).
#pragma once

#include "editors/common/dialogs/extrude_page_rules.h"

// "Spin Controls" / "Spin &Angle", or "Sweep Controls" / "Sweep &Angle".
const char* spin_dialog_caption(int sweep);
const char* spin_angle_label(int sweep);

// The most sections the mold dialogs take.
constexpr int MOLD_MAX_SECTIONS = EXTRUDE_MAX_SECTIONS;
