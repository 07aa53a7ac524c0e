// Writing an edited copy of a bar back into the live bar: the property
// dialogs edit a copy (so Cancel touches nothing) and only a confirmed edit
// replaces the bar's contents in place.
#pragma once

#include "core/model/bar.h"

// Replaces bar's type, frames, string and data with copy's, keeping bar's
// list links; a named bar keeps its own string when the edited one is the
// same text. Consumes copy in every case. False (bar unchanged) when the
// copy is not of the bar's size.
bool write_back_bar(Bar* bar, Bar* copy);
