// The entry points of a lens flare effect, shared by both versions: init
// finds the frame's camera and makes the state, render_frame draws one row of
// one element per call, free releases the state. The edit entry is
// flare_edit (flare_dialog.h).
#pragma once

#include "modules/api/fx_module.h"
#include "modules/effects/lens_flare/flare_fields.h"

int32_t flare_init(const FlareVariant& variant, const FxServices* services, FxGlobals* globals,
                   const int32_t* fields, uint8_t flags);
int32_t flare_render_frame(FxGlobals* globals);
void flare_free(FxGlobals* globals);
