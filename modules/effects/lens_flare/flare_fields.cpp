#include "modules/effects/lens_flare/flare_fields.h"

#include "modules/api/fx_module.h"
#include "modules/effects/framework/fx_entry.h"

#include <array>

namespace {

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

int32_t to_int32(double value)
{
    if (!(value > -2147483648.0))
        return value < 0.0 ? INT32_MIN : 0; // NaN gives 0
    return value < 2147483647.0 ? int32_t(value) : INT32_MAX;
}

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
    return uint8_t(int(side) * 2 + (halo ? FLARE_HALO : 0) + (star ? FLARE_STAR : 0));
}

FlareDialogValues flare_dialog_values(const FlareVariant& variant, const int32_t* fields,
                                      uint32_t flags, uint32_t start, uint32_t end)
{
    FlareDialogValues values;
    for (uint32_t i = 0; i < variant.field_count && i < FLARE_FIELD_LIMIT; ++i)
        values.fields[i] =
            kSpecs[i].code == FX_CODE_FIXED ? fx_from_fixed(fields[i]) : double(fields[i]);
    values.side = flare_side(flags);
    values.halo = (flags & FLARE_HALO) != 0;
    values.star = variant.star && (flags & FLARE_STAR) != 0;
    values.start = int(start);
    values.end = int(end);
    return values;
}

void flare_store_dialog_values(const FlareVariant& variant, const FlareDialogValues& values,
                               int32_t* fields, uint32_t* flags, uint32_t* start, uint32_t* end)
{
    for (uint32_t i = 0; i < variant.field_count && i < FLARE_FIELD_LIMIT; ++i)
        fields[i] = kSpecs[i].code == FX_CODE_FIXED ? fx_to_fixed(values.fields[i])
                                                    : to_int32(values.fields[i]);
    *flags = flare_flags(values.side, values.halo, variant.star && values.star);
    *start = uint32_t(values.start);
    *end = uint32_t(values.end);
}

FlareFrameLimits flare_frame_limits(int start, int min_frame, int max_frame)
{
    return FlareFrameLimits{min_frame, max_frame, start, max_frame};
}
