// The editor colour record lives with the pixel surfaces, where the editors
// read it too; the preferences keep one for the profile.
#pragma once

#include "display/editor_colors.h"
