// The descriptor of a lens flare module: the entry points of one version,
// bound to its variant. A module file holds
//
//   const FxModuleInfo info = flare_module_info<SUNGLARE_VARIANT>();
//
// and its InquireFX answers with it.
#pragma once

#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/lens_flare/flare_dialog.h"
#include "modules/effects/lens_flare/flare_effect.h"

template <const FlareVariant& Variant> struct FlareEntries {
    static int32_t edit(const FxServices*, int32_t* fields, uint32_t* flags, uint32_t* start,
                        uint32_t* end, int32_t min_frame, int32_t max_frame)
    {
        return flare_edit(Variant, fields, flags, start, end, min_frame, max_frame);
    }
    static int32_t init(const FxServices* services, FxGlobals* globals, int32_t* fields,
                        uint8_t flags, uint16_t, uint16_t, uint16_t, uint16_t)
    {
        return flare_init(Variant, services, globals, fields, flags);
    }
};

template <const FlareVariant& Variant> FxModuleInfo flare_module_info()
{
    return make_global_fx_info(FlareEntries<Variant>::edit, FlareEntries<Variant>::init,
                               flare_render_frame, flare_free, Variant.field_count,
                               flare_field_codes(), flare_field_defaults(), FLARE_INITIAL_FLAGS);
}
