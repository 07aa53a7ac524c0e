/*
 * Runs effect modules from the program side: fx_load_module loads a library and copies its
 * descriptor into an FxModule, which the other routines use to run an effect on an effect bar. A
 * bar's fields are kept big-endian and are swapped to native order with fx_swap_data_block only
 * around a module call, then swapped back. fx_apply_object loads, runs and unloads within one
 * call. A global effect instead spans fx_start_globals, the caller's frame work and
 * fx_finish_globals, and is_loaded on the module tells fx_finish_globals whether the fields are
 * still native.
 */
#include "render/modules/fx_host.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "platform/base/rounding_guard.h"
#include "render/modules/module_path.h"

#include <cstddef>
#include <cstring>

// An effect bar in memory is the interface's data block.
static_assert(offsetof(Bar, size) == offsetof(FxDataBlock, size));
static_assert(offsetof(Bar, type) == offsetof(FxDataBlock, type));
static_assert(offsetof(Bar, start) == offsetof(FxDataBlock, start));
static_assert(offsetof(Bar, end) == offsetof(FxDataBlock, end));
static_assert(offsetof(Bar, name) == offsetof(FxDataBlock, name));
// The data block has four bytes past the Bar record, in its header and before its fields, and
// fx_fields adds the same 4 to bar_data. A change to either layout stops the build here.
static_assert(sizeof(Bar) + 4 == FX_BLOCK_FIELDS_OFFSET);
static_assert(BAR_HEADER_SIZE + 4 == FX_BLOCK_HEADER_SIZE);

namespace {

// Replaces only the first "%s", using an empty string for a null name. It is not printf, so any
// other % signs stay as written.
std::string with_name(const char* pattern, const char* name)
{
    std::string text = pattern;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name ? name : "");
    return text;
}

// Without a window the text is dropped, so the routines below stay silent when run without a UI.
void tell(void* window, const std::string& text)
{
    if (window)
        report_message(text, {}, ICON_NONE, window);
}

// The high byte of type, where fx_new_data_block stores the module's initial flags, so initial
// flags 3 come back as 3.
uint8_t entry_flags(const Bar* entry)
{
    return uint8_t(entry->type >> 8);
}

// The count bound keeps fx_block_size within 0xffff. A larger count never matches, and
// fx_new_data_block refuses to build such a block.
bool size_matches(const FxModule& module, const Bar* entry)
{
    return module.field_count <= (0xffffu - FX_BLOCK_HEADER_SIZE) / 4 &&
           entry->size == fx_block_size(module.field_count);
}

} // namespace

int fx_load_module(FxModule& module, const char* file_name)
{
    // Unloading first lets an FxModule be reused; after any failure below, the module is left
    // unloaded and reset.
    fx_unload_module(module);
    if (!file_name || !*file_name)
        return 0;
    if (!module.library.load(module_file_path(file_name, default_module_directory())))
        return 0;
    const auto inquire = reinterpret_cast<InquireFxFn>(module.library.symbol(FX_ENTRY_NAME));
    const FxModuleInfo* info = inquire ? inquire(FX_INTERFACE_VERSION) : nullptr;
    // A descriptor pointer with its low bit set is refused, as a null one is.
    const bool even = info && (reinterpret_cast<uintptr_t>(info) & 1) == 0;
    // Object and global effects read different routines from the descriptor's entry; a type id
    // that is neither unloads the module and fails.
    if (even && module_type_id_is(info->type_id, FX_TYPE_OBJECT)) {
        module.kind = FX_KIND_OBJECT;
        module.edit = info->edit;
        module.apply = info->entry.apply;
    } else if (even && module_type_id_is(info->type_id, FX_TYPE_GLOBAL)) {
        module.kind = FX_KIND_GLOBAL;
        module.edit = info->edit;
        module.init = info->entry.init;
        module.render_frame = info->render_frame;
        module.free = info->free;
    } else {
        fx_unload_module(module);
        return 0;
    }
    module.field_count = info->field_count;
    module.codes = info->codes;
    module.defaults = info->defaults;
    module.initial_flags = uint8_t(info->initial_flags);
    // A module without the codes or defaults its field count promises is
    // refused: the host would read outside them.
    if (module.field_count > 0 && (!module.codes || !module.defaults)) {
        fx_unload_module(module);
        return 0;
    }
    return 1;
}

void fx_unload_module(FxModule& module)
{
    // Resetting every member makes is_loaded false and the pointers null, which fx_finish_globals
    // relies on after an unload.
    module.library.free();
    module.kind = FX_KIND_OBJECT;
    module.edit = nullptr;
    module.apply = nullptr;
    module.init = nullptr;
    module.render_frame = nullptr;
    module.free = nullptr;
    module.field_count = 0;
    module.codes = nullptr;
    module.defaults = nullptr;
    module.initial_flags = 0;
}

void fx_swap_data_block(void* fields, const uint8_t* codes, uint32_t count)
{
    if (!fields || !codes)
        return;
    auto* bytes = static_cast<unsigned char*>(fields);
    // Each field is four bytes: a code 1 or 2 field holding bytes 12 34 56 78 becomes 78 56 34 12,
    // and a count of 0 changes nothing.
    for (uint32_t i = 0; i < count; ++i, bytes += 4) {
        if (codes[i] != FX_CODE_INT && codes[i] != FX_CODE_FIXED)
            continue;
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
}

int32_t* fx_fields(Bar* entry)
{
    return reinterpret_cast<int32_t*>(bar_data(entry) + 4);
}

Bar* fx_new_data_block(const FxModule& module, const char* file_name)
{
    // This is the same bound as size_matches, so the size fits the uint16_t cast below.
    if (module.field_count > (0xffffu - FX_BLOCK_HEADER_SIZE) / 4)
        return nullptr;
    const auto size = uint16_t(fx_block_size(module.field_count));
    Bar* entry = alloc_bar(size, uint16_t(FX_BLOCK_TYPE | (module.initial_flags << 8)));
    if (!entry)
        return nullptr;
    // If the name copy fails, the new bar is freed and null returned, so the caller gets nothing
    // to release.
    entry->name = str_dup(file_name ? file_name : "");
    if (!entry->name) {
        free_bar(entry);
        return nullptr;
    }
    // Defaults arrive in native order and are swapped to the held big-endian order; with no
    // fields, neither table is read.
    if (module.field_count) {
        std::memcpy(fx_fields(entry), module.defaults, 4u * module.field_count);
        fx_swap_data_block(fx_fields(entry), module.codes, module.field_count);
    }
    return entry;
}

Object* fx_apply_object(void* window, Object* object, Bar* entry, int frame, int sub_frame,
                        std::vector<std::string>* warnings, const ObjectEditorHooks* hooks)
{
    if (!object || !entry)
        return object;
    FxHost host;
    fx_init_services(host);
    host.window = window;

    FxModule module;
    // is_loaded must be read before the unload clears it: a loaded library here is a global
    // effect, while an unloaded one is a failed load. In both cases the object comes back
    // unchanged.
    if (!fx_load_module(module, entry->name) || module.kind != FX_KIND_OBJECT || !module.apply) {
        const bool loaded = module.library.is_loaded();
        fx_unload_module(module);
        if (warnings)
            warnings->push_back(
                loaded ? with_name("Global FX applied to an object: %s", entry->name)
                       : with_name("Error: Failed to load FX module - %s", entry->name));
        return object;
    }
    // Here null is returned without freeing the object, which stays with the caller, unlike a
    // failed effect below.
    if (!size_matches(module, entry)) {
        fx_unload_module(module);
        const std::string text =
            with_name("Error: Incorrect data block size in FX: %s", entry->name);
        tell(window, text);
        if (warnings)
            warnings->push_back(text);
        return nullptr;
    }

    int32_t* fields = fx_fields(entry);
    // Fields are native only while apply runs, and frame and sub-frame are passed as 16-bit
    // values. The guard's scope ends before the swap back, so the floating-point mode is restored
    // as soon as the module returns.
    fx_swap_data_block(fields, module.codes, module.field_count);
    int32_t result;
    {
        RoundingGuard rounding;
        result = module.apply(&host.services, object, fields, entry_flags(entry), entry->start,
                              entry->end, uint16_t(frame), uint16_t(sub_frame));
    }
    fx_swap_data_block(fields, module.codes, module.field_count);
    fx_unload_module(module);
    // A zero result frees the object, through the editor's hooks when given, and returns null.
    if (result)
        return object;
    if (warnings)
        warnings->push_back(with_name("FX module failed: %s", entry->name));
    free_object(object, hooks);
    return nullptr;
}

int fx_start_globals(FxModule& module, FxHost& host, FxGlobals& globals, Bar* entry, int frame,
                     int sub_frame)
{
    // A missing entry or a failed load returns 0 with no message, unlike the cases below.
    if (!entry || !fx_load_module(module, entry->name))
        return 0;
    if (module.kind != FX_KIND_GLOBAL || !module.init) {
        fx_unload_module(module);
        tell(host.window, with_name("Object FX applied to globals: %s", entry->name));
        return 0;
    }
    if (!size_matches(module, entry)) {
        fx_unload_module(module);
        tell(host.window, with_name("Error: Incorrect data block size in FX: %s", entry->name));
        return 0;
    }
    // After a non-zero init the fields stay native and the module stays loaded, so the caller must
    // end the effect with fx_finish_globals, which swaps them back.
    fx_swap_data_block(fx_fields(entry), module.codes, module.field_count);
    const int32_t result =
        module.init(&host.services, &globals, fx_fields(entry), entry_flags(entry), entry->start,
                    entry->end, uint16_t(frame), uint16_t(sub_frame));
    if (result)
        return result;
    // init failed, so the module's free is not called, but the fields still return to held order
    // before the unload.
    fx_finish_globals(module, globals, entry, false);
    tell(host.window, with_name("FX module failed: %s", entry->name));
    return 0;
}

void fx_finish_globals(FxModule& module, FxGlobals& globals, Bar* entry, bool call_free)
{
    // free runs only when asked, and before the unload clears its pointer.
    if (call_free && module.free)
        module.free(&globals);
    // Only a running effect holds its fields in native order.
    if (entry && module.library.is_loaded())
        fx_swap_data_block(fx_fields(entry), module.codes, module.field_count);
    // Unloading last resets the module, so a second call finds it unloaded and leaves the fields
    // as they are instead of swapping them again.
    fx_unload_module(module);
}
