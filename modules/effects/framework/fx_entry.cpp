/*
 * Fills effect descriptors, answers the version query, converts 16.16 fixed-point fields and calls
 * the host's service table. Each service wrapper checks the table and the entry it calls, so a
 * missing one gives null or does nothing. The text helpers pack zero-terminated text into runs of
 * 4-byte fields.
 */
#include "modules/effects/framework/fx_entry.h"

#include <cmath>
#include <cstring>

namespace {

// Value-initialised so that every entry a maker leaves unset stays null or zero; type_id takes
// exactly four bytes, with no terminator.
FxModuleInfo base_info(const char* type_id, FxEditFn edit, uint32_t field_count,
                       const uint8_t* codes, const int32_t* defaults, uint8_t initial_flags)
{
    FxModuleInfo info{};
    std::memcpy(info.type_id, type_id, 4);
    info.edit = edit;
    info.field_count = field_count;
    info.codes = codes;
    info.defaults = defaults;
    info.initial_flags = initial_flags;
    return info;
}

} // namespace

FxModuleInfo make_object_fx_info(FxEditFn edit, FxApplyFn apply, uint32_t field_count,
                                 const uint8_t* codes, const int32_t* defaults,
                                 uint8_t initial_flags)
{
    FxModuleInfo info =
        base_info(FX_TYPE_OBJECT, edit, field_count, codes, defaults, initial_flags);
    info.entry.apply = apply;
    return info;
}

FxModuleInfo make_global_fx_info(FxEditFn edit, FxInitFn init, FxRenderFrameFn render_frame,
                                 FxFreeFn free, uint32_t field_count, const uint8_t* codes,
                                 const int32_t* defaults, uint8_t initial_flags)
{
    FxModuleInfo info =
        base_info(FX_TYPE_GLOBAL, edit, field_count, codes, defaults, initial_flags);
    info.entry.init = init;
    info.render_frame = render_frame;
    info.free = free;
    return info;
}

const FxModuleInfo* fx_inquire(const FxModuleInfo* info, int32_t version)
{
    return version == FX_INTERFACE_VERSION ? info : nullptr;
}

int32_t fx_to_fixed(double value)
{
    // Truncates toward zero: 1.99999 gives 131071.3, stored as 131071; NaN becomes 0 and values
    // past the 32-bit range saturate.
    const double scaled = std::trunc(value * 65536.0);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return int32_t(scaled);
}

double fx_from_fixed(int32_t fixed)
{
    return double(fixed) / 65536.0;
}

double fx_kept_fixed(double value)
{
    // 0.1 becomes 6553 in the field, which reads back as about 0.0999908.
    return fx_from_fixed(fx_to_fixed(value));
}

void* fx_alloc(const FxServices* services, uint32_t size, bool clear)
{
    return services && services->alloc ? services->alloc(size, clear ? 1 : 0) : nullptr;
}

void fx_free(const FxServices* services, void* memory, uint32_t size)
{
    if (services && services->free && memory)
        services->free(memory, size);
}

void fx_report(const FxServices* services, const char* text)
{
    if (services && services->report && text)
        services->report(services, text);
}

const char* fx_pick_subgroup(const FxServices* services)
{
    return services && services->pick_subgroup ? services->pick_subgroup(services) : nullptr;
}

void fx_get_text(const int32_t* fields, int count, char* out, int out_size)
{
    if (!out || out_size <= 0)
        return;
    // The text may use all but the last byte of the fields and must fit out with its terminator: 2
    // fields and out_size 16 allow 7 bytes; a count of 0 gives an empty text.
    const int limit = count * 4 - 1 < out_size - 1 ? count * 4 - 1 : out_size - 1;
    int n = 0;
    const char* bytes = reinterpret_cast<const char*>(fields);
    while (fields && n < limit && bytes[n])
        ++n;
    if (n > 0)
        std::memcpy(out, bytes, std::size_t(n));
    out[n] = '\0';
}

void fx_set_text(int32_t* fields, int count, const char* text)
{
    if (!fields || count <= 0)
        return;
    char* bytes = reinterpret_cast<char*>(fields);
    std::memset(bytes, 0, std::size_t(count) * 4);
    // Copying stops at the text's end or one byte short of the fields, so the memset leaves the
    // text terminated.
    for (int n = 0; text && n < count * 4 - 1 && text[n]; ++n)
        bytes[n] = text[n];
}
