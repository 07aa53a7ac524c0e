// The module side of the effect interface. A module fills its descriptor
// with make_object_fx_info or make_global_fx_info and writes
//
//   SOLVANE_MODULE_EXPORT const FxModuleInfo* InquireFX(int32_t version)
//   {
//       return fx_inquire(&info, version);
//   }
//
// Fields reach the module in native order; the helpers below convert the
// 16.16 fixed-point values and call the host's services.
#pragma once

#include "modules/api/fx_module.h"

FxModuleInfo make_object_fx_info(FxEditFn edit, FxApplyFn apply, uint32_t field_count,
                                 const uint8_t* codes, const int32_t* defaults,
                                 uint8_t initial_flags);
FxModuleInfo make_global_fx_info(FxEditFn edit, FxInitFn init, FxRenderFrameFn render_frame,
                                 FxFreeFn free, uint32_t field_count, const uint8_t* codes,
                                 const int32_t* defaults, uint8_t initial_flags);

// The descriptor for version 64, null for any other.
const FxModuleInfo* fx_inquire(const FxModuleInfo* info, int32_t version);

// 16.16 fixed point: value x 65536, truncated toward zero (saturated at the
// ends of the 32-bit range).
int32_t fx_to_fixed(double value);
double fx_from_fixed(int32_t fixed);
// What a fixed-point field keeps of a number it reads: the fields show the
// shortest text that keeps the same fixed value.
double fx_kept_fixed(double value);

// The host's services as a module calls them; each tolerates a null table.
void* fx_alloc(const FxServices* services, uint32_t size, bool clear);
void fx_free(const FxServices* services, void* memory, uint32_t size);
void fx_report(const FxServices* services, const char* text);
const char* fx_pick_subgroup(const FxServices* services);

// A code-0 text spread over `count` fields, at most count x 4 - 1 bytes and
// always terminated inside them.
void fx_get_text(const int32_t* fields, int count, char* out, int out_size);

// Writes a text into a run of `count` code-0 fields: at most count x 4 - 1
// bytes, the rest of the fields zero.
void fx_set_text(int32_t* fields, int count, const char* text);
