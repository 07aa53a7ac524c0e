// particle.qfx: the object effect that breaks faces into flying triangles.
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/particle/particle_effect.h"
#include "modules/effects/particle/particle_sheet.h"

SOLVANE_MODULE_EXPORT const FxModuleInfo* InquireFX(int32_t version)
{
    static FxModuleInfo info;
    info = make_object_fx_info(particle::fx_edit, particle::fx_apply, particle::FIELD_COUNT,
                               particle::codes, particle::defaults, particle::INITIAL_FLAGS);
    return fx_inquire(&info, version);
}
