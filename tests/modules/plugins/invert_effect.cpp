// A global effect that inverts the frame's pixels, a band of rows per call,
// setting the dirty rectangle of each band. Field 0 is the band height
// (code 1); field 1 non-zero makes its init fail.
#include "modules/effects/framework/fx_entry.h"
#include "tests/modules/plugins/module_event_hook.h"

namespace {

struct InvertState {
    const FxServices* services; // to give the state back
    int32_t next_row;           // top-down
    int32_t band;
};

const uint8_t codes[2] = {FX_CODE_INT, FX_CODE_INT};
const int32_t defaults[2] = {4, 0};

int32_t init(const FxServices* services, FxGlobals* globals, int32_t* fields, uint8_t, uint16_t,
             uint16_t, uint16_t, uint16_t)
{
    module_event("invert", "init");
    if (fields[1]) {
        fx_report(services, "Invert failed on purpose");
        return 0;
    }
    auto* state = static_cast<InvertState*>(fx_alloc(services, sizeof(InvertState), true));
    if (!state)
        return 0;
    state->band = fields[0] > 0 ? fields[0] : 1;
    state->services = services;
    globals->state = state;
    return 1;
}

int32_t render_frame(FxGlobals* globals)
{
    auto* state = static_cast<InvertState*>(globals->state);
    if (!state || !globals->pixels || globals->width <= 0 || state->next_row >= globals->height)
        return 0;
    const int32_t stride = (globals->width * 3 + 3) & ~3;
    const int32_t top = state->next_row;
    const int32_t bottom =
        top + state->band < globals->height ? top + state->band : globals->height;
    for (int32_t row = top; row < bottom; ++row) {
        uint8_t* line = globals->pixels + (globals->height - 1 - row) * stride; // bottom row first
        for (int32_t i = 0; i < globals->width * 3; ++i)
            line[i] = uint8_t(255 - line[i]);
    }
    globals->dirty[0] = 0;
    globals->dirty[1] = top;
    globals->dirty[2] = globals->width;
    globals->dirty[3] = bottom;
    state->next_row = bottom;
    return 1;
}

void free_state(FxGlobals* globals)
{
    module_event("invert", "free");
    auto* state = static_cast<InvertState*>(globals->state);
    if (state)
        fx_free(state->services, state, sizeof(InvertState));
    globals->state = nullptr;
}

FxModuleInfo info =
    make_global_fx_info(nullptr, init, render_frame, free_state, 2, codes, defaults, 0x01);

} // namespace

SOLVANE_MODULE_EXPORT const FxModuleInfo* InquireFX(int32_t version)
{
    return fx_inquire(&info, version);
}
