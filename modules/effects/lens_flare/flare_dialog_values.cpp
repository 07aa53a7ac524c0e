/*
 * Converts between an entry's raw int32 fields, flags byte and frames and the dialog's
 * FlareDialogValues. Fixed-point fields go through fx_from_fixed and fx_to_fixed and others
 * through plain doubles, by the codes of flare_field_specs; both directions stop at the smaller of
 * field_count and FLARE_FIELD_LIMIT.
 */
#include "modules/effects/lens_flare/flare_dialog_values.h"

#include "modules/api/fx_module.h"
#include "modules/effects/framework/fx_entry.h"

namespace {

// Saturates instead of overflowing: -3.7 gives -3, 3e9 gives INT32_MAX, anything at or below
// -2147483648 gives INT32_MIN, and NaN fails the first test and gives 0.
int32_t to_int32(double value)
{
    if (!(value > -2147483648.0))
        return value < 0.0 ? INT32_MIN : 0; // NaN gives 0
    return value < 2147483647.0 ? int32_t(value) : INT32_MAX;
}

} // namespace

FlareDialogValues flare_dialog_values(const FlareVariant& variant, const int32_t* fields,
                                      uint32_t flags, uint32_t start, uint32_t end)
{
    const FlareFieldSpec* specs = flare_field_specs();
    FlareDialogValues values;
    for (uint32_t i = 0; i < variant.field_count && i < FLARE_FIELD_LIMIT; ++i)
        values.fields[i] =
            specs[i].code == FX_CODE_FIXED ? fx_from_fixed(fields[i]) : double(fields[i]);
    values.side = flare_side(flags);
    values.halo = (flags & FLARE_HALO) != 0;
    // A variant without a star never shows the star as on, even when the flag bit is set.
    values.star = variant.star && (flags & FLARE_STAR) != 0;
    values.start = int(start);
    values.end = int(end);
    return values;
}

void flare_store_dialog_values(const FlareVariant& variant, const FlareDialogValues& values,
                               int32_t* fields, uint32_t* flags, uint32_t* start, uint32_t* end)
{
    const FlareFieldSpec* specs = flare_field_specs();
    for (uint32_t i = 0; i < variant.field_count && i < FLARE_FIELD_LIMIT; ++i)
        fields[i] = specs[i].code == FX_CODE_FIXED ? fx_to_fixed(values.fields[i])
                                                   : to_int32(values.fields[i]);
    *flags = flare_flags(values.side, values.halo, variant.star && values.star);
    *start = uint32_t(values.start);
    *end = uint32_t(values.end);
}

// The start may take the whole range and the end runs from the start up; with start 5, min 1 and
// max 200 the end lies in 5 .. 200.
FlareFrameLimits flare_frame_limits(int start, int min_frame, int max_frame)
{
    return FlareFrameLimits{min_frame, max_frame, start, max_frame};
}
