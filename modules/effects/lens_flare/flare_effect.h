// The entry points of a lens flare effect, shared by both versions: init
// finds the frame's camera and makes the state, render_frame draws one row of
// one element per call, free releases the state.
#pragma once

#include "modules/api/fx_module.h"
#include "modules/effects/lens_flare/flare_fields.h"

int32_t flare_init(const FlareVariant& variant, const FxServices* services, FxGlobals* globals,
                   const int32_t* fields, uint8_t flags);
int32_t flare_render_frame(FxGlobals* globals);
void flare_free(FxGlobals* globals);

// The edit dialog (with the user interface library).
int32_t flare_edit(const FlareVariant& variant, int32_t* fields, uint32_t* flags, uint32_t* start,
                   uint32_t* end, int32_t min_frame, int32_t max_frame);
