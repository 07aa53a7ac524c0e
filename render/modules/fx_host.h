// The program's side of the effect module interface (.qfx): loading a
// module, the byte order of stored fields, running an object effect on one
// object and starting and finishing a global effect for one frame.
//
// Effect entries are effect bars (core/model/bar.h); their memory layout is
// the interface's FxDataBlock. Fields of code 1 and 2 are held big-endian
// and turned to native order only for the length of a call.
#pragma once

#include "modules/api/fx_module.h"
#include "platform/base/shared_library.h"

#include <string>
#include <vector>

struct Bar;
struct Object;
struct ObjectEditorHooks;

constexpr int FX_KIND_OBJECT = 0;
constexpr int FX_KIND_GLOBAL = 1;

// One loaded effect module.
struct FxModule {
    SharedLibrary library;
    int kind = FX_KIND_OBJECT;
    FxEditFn edit = nullptr;
    FxApplyFn apply = nullptr; // object effects
    FxInitFn init = nullptr;   // global effects
    FxRenderFrameFn render_frame = nullptr;
    FxFreeFn free = nullptr;
    uint32_t field_count = 0;
    const uint8_t* codes = nullptr;
    const int32_t* defaults = nullptr;
    uint8_t initial_flags = 0;
};

// Fills the services (without a UI the colour services answer "no swatch"
// and "cancelled") and clears the window and the chooser.
void fx_init_services(FxHost& host);

// The host record behind a services pointer that fx_init_services filled,
// or null for any other pointer.
FxHost* fx_host_of(const FxServices* services);

// Loads the module and checks its descriptor; 1 on success, 0 otherwise
// (nothing stays loaded). Shows no message.
int fx_load_module(FxModule& module, const char* file_name);
void fx_unload_module(FxModule& module);

// Reverses the bytes of every field of code 1 or 2; other codes stay.
// Applying it twice restores the fields.
void fx_swap_data_block(void* fields, const uint8_t* codes, uint32_t count);

// The entry's fields and the size an entry of `count` fields must have.
int32_t* fx_fields(Bar* entry);
constexpr uint32_t fx_block_size(uint32_t count)
{
    return FX_BLOCK_HEADER_SIZE + 4 * count;
}

// A new entry of the loaded module: its defaults in held order, its initial
// flags and the file name; null without memory.
Bar* fx_new_data_block(const FxModule& module, const char* file_name);

// Runs the entry's object effect on the object (which must not be linked in
// a list) for the frame and sub-frame (1/256). Returns the object, unchanged
// when the module cannot be loaded or is a global effect; null when the
// entry's size is wrong (the object is left to the caller) or when the effect
// failed (the object has been freed). Skipped entries, refused sizes and
// failed effects are added to `warnings` when given, so that a quiet render
// can name them at its end. An object that an editor shows is freed through
// the editor's hooks. The floating-point mode is the same after the call as
// before.
Object* fx_apply_object(void* window, Object* object, Bar* entry, int frame, int sub_frame,
                        std::vector<std::string>* warnings = nullptr,
                        const ObjectEditorHooks* hooks = nullptr);

// Starts the entry's global effect: the value of its init (non-zero: running,
// module loaded, fields native) or 0 (finished, reported when the host has a
// window).
int fx_start_globals(FxModule& module, FxHost& host, FxGlobals& globals, Bar* entry, int frame,
                     int sub_frame);

// Ends a global effect: its free when asked, fields back to held order,
// module unloaded.
void fx_finish_globals(FxModule& module, FxGlobals& globals, Bar* entry, bool call_free);
