// The second lens flare: for each light the camera sees, a soft halo and a
// star at the light and a chain of round and octagonal discs along the line
// from the light through the frame centre. Ten fields, the last the star's
// point count.
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/lens_flare/flare_dialog.h"
#include "modules/effects/lens_flare/flare_effect.h"

namespace {

int32_t edit(const FxServices*, int32_t* fields, uint32_t* flags, uint32_t* start, uint32_t* end,
             int32_t min_frame, int32_t max_frame)
{
    return flare_edit(STARGLARE_VARIANT, fields, flags, start, end, min_frame, max_frame);
}

int32_t init(const FxServices* services, FxGlobals* globals, int32_t* fields, uint8_t flags,
             uint16_t, uint16_t, uint16_t, uint16_t)
{
    return flare_init(STARGLARE_VARIANT, services, globals, fields, flags);
}

const FxModuleInfo info =
    make_global_fx_info(edit, init, flare_render_frame, flare_free, STARGLARE_VARIANT.field_count,
                        flare_field_codes(), flare_field_defaults(), FLARE_INITIAL_FLAGS);

} // namespace

SOLVANE_MODULE_EXPORT const FxModuleInfo* InquireFX(int32_t version)
{
    return fx_inquire(&info, version);
}
