// shredder.qfx: the object effect that breaks objects into flying pieces.
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/shredder/shredder_effect.h"
#include "modules/effects/shredder/shredder_fields.h"
#include "modules/effects/shredder/shredder_sheet.h"

SOLVANE_MODULE_EXPORT const FxModuleInfo* InquireFX(int32_t version)
{
    // The descriptor is static and is refilled on each call from the shredder's entries and
    // tables, then passed to fx_inquire with the caller's version.
    static FxModuleInfo info;
    info = make_object_fx_info(shredder::fx_edit, shredder::fx_apply, shredder::FIELD_COUNT,
                               shredder::codes, shredder::defaults, shredder::INITIAL_FLAGS);
    return fx_inquire(&info, version);
}
