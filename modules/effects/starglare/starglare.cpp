// The second lens flare: for each light the camera sees, a soft halo and a
// star at the light and a chain of round and octagonal discs along the line
// from the light through the frame centre. Ten fields, the last the star's
// point count.
#include "modules/effects/lens_flare/flare_module.h"

namespace {

const FxModuleInfo info = flare_module_info<STARGLARE_VARIANT>();

} // namespace

SOLVANE_MODULE_EXPORT const FxModuleInfo* InquireFX(int32_t version)
{
    return fx_inquire(&info, version);
}
