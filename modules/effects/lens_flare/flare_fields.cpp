/*
 * Keeps the one table of field specs that both versions read, and builds from it at compile time
 * the code and default arrays the descriptor wants, so labels, codes and defaults stay in the same
 * order. It also turns the flags byte's side bits into a FlareSide and back.
 */
#include "modules/effects/lens_flare/flare_fields.h"

#include "modules/api/fx_module.h"

#include <array>

namespace {

// Rows follow the FlareField numbering; the first version reads only the first nine.
constexpr FlareFieldSpec kSpecs[FLARE_FIELD_LIMIT] = {
    {"# of &Round Lens", FX_CODE_INT, 5, 0, 100, 1.0, FLARE_SPIN},
    {"# of O&ctagonal Lens", FX_CODE_INT, 5, 0, 100, 1.0, FLARE_SPIN},
    {"Min F&lare Intensity", FX_CODE_FIXED, 6553, 0, 100, 0.01, FLARE_SPIN},
    {"Ma&x Flare Intensity", FX_CODE_FIXED, 19660, 0, 100, 0.01, FLARE_SPIN},
    {"Min Flare S&ize", FX_CODE_FIXED, 1310, 0, 100, 0.01, FLARE_SPIN},
    {"Max Flare Si&ze", FX_CODE_FIXED, 13107, 0, 100, 0.01, FLARE_SPIN},
    {"Fl&are Spacing", FX_CODE_FIXED, 5 * 65536, 0, 1000, 0.1, FLARE_SPIN},
    {"Fraction w/o E&dges", FX_CODE_FIXED, 32768, 0, 100, 0.01, FLARE_SPIN},
    {"Rando&m Seed", FX_CODE_INT, 3763, 0, 32767, 1.0, FLARE_SLIDER},
    {"Star &point count", FX_CODE_INT, 8, 3, 36, 1.0, FLARE_SPIN},
};

constexpr std::array<uint8_t, FLARE_FIELD_LIMIT> kCodes = [] {
    std::array<uint8_t, FLARE_FIELD_LIMIT> codes{};
    for (int i = 0; i < FLARE_FIELD_LIMIT; ++i)
        codes[i] = kSpecs[i].code;
    return codes;
}();

constexpr std::array<int32_t, FLARE_FIELD_LIMIT> kDefaults = [] {
    std::array<int32_t, FLARE_FIELD_LIMIT> values{};
    for (int i = 0; i < FLARE_FIELD_LIMIT; ++i)
        values[i] = kSpecs[i].default_value;
    return values;
}();

} // namespace

const FlareFieldSpec* flare_field_specs()
{
    return kSpecs;
}

const uint8_t* flare_field_codes()
{
    return kCodes.data();
}

const int32_t* flare_field_defaults()
{
    return kDefaults.data();
}

FlareSide flare_side(uint32_t flags)
{
    // The two side bits shifted down by one: 0x02 gives 1 and 0x04 gives 2, while both bits (3) or
    // neither (0) fall to the default.
    switch ((flags & (FLARE_FAR_SIDE | FLARE_NEAR_SIDE)) >> 1) {
    case 1:
        return FLARE_FAR_SIDE_ONLY;
    case 2:
        return FLARE_NEAR_SIDE_ONLY;
    default:
        return FLARE_BOTH_SIDES;
    }
}

uint8_t flare_flags(FlareSide side, bool halo, bool star)
{
    // Side times two lands on the bits flare_side reads: near side with halo and star gives
    // 2*2+1+8 = 13.
    return uint8_t(int(side) * 2 + (halo ? FLARE_HALO : 0) + (star ? FLARE_STAR : 0));
}
