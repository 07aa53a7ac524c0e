// The effect services with a user interface: a module's colour controls
// become swatches and the colour chooser runs. For callers that show a
// module's dialog (editing an effect entry).
#pragma once

#include "modules/api/fx_module.h"

// fx_init_services, then the colour services that show widgets.
void fx_init_ui_services(FxHost& host);
