/*
 * Turns a texture module file name into a loaded, checked and initialised TextureModule, and keeps
 * lists of such modules matched by name without regard to letter case. load_texture_module opens
 * the library at the path module_file_path gives, looks up the entry symbol, calls inquire with
 * the interface version, sorts the type id into surface or light mode, copies the descriptor and
 * then runs init. Every failure goes through the fail lambda, which tells the user and drops the
 * unique_ptr, so the TextureModule destructor unloads whatever was opened. The list overload asks
 * TextureModuleList::find first, and module_names_equal compares names character by character,
 * decoding UTF-8 with next_char and folding each character with fold.
 */
#include "render/modules/texture_loader.h"

#include "core/kernel/message_sink.h"
#include "render/modules/module_path.h"

#include <cstdio>
#include <cstring>
#include <cwctype>

namespace {

// The next character of UTF-8 text; a byte that starts no valid sequence
// stands for itself.
char32_t next_char(const std::string& text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte decides how many continuation bytes follow: three for 0xF0..0xF7, otherwise
    // two from 0xE0 up, one from 0xC0 up, and none below 0xC0 (ASCII or a stray continuation
    // byte).
    const int extra = lead >= 0xf0 && lead < 0xf8 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
    // The mask keeps the lead's payload bits: 0x1F for one extra byte, 0x0F for two, 0x07 for
    // three. For example, C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        const std::size_t i = at + std::size_t(k);
        // On a truncated sequence or a byte that is not 10xxxxxx, only the lead is consumed and
        // returned as itself, so the next call starts again at the following byte.
        if (i >= text.size() || (byte(i) & 0xc0) != 0x80) {
            ++at;
            return lead;
        }
        value = (value << 6) | (byte(i) & 0x3f);
    }
    at += std::size_t(extra) + 1;
    // A single byte comes back unmasked, so a stray 0x80 yields 0x80 rather than 0x00.
    return extra ? value : lead;
}

char32_t fold(char32_t c)
{
    // A to Z are folded by hand, so ASCII names match whatever the locale is; other characters go
    // through towlower and so depend on the current C locale.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return char32_t(std::towlower(wint_t(c)));
}

void tell(void* window, bool quiet, const std::string& text)
{
    // Nothing is shown when quiet is set or no window was given; the failure is still returned as
    // null by the caller.
    if (quiet || !window)
        return;
    report_message(text, {}, ICON_NONE, window);
}

// The pattern with its "%s" replaced by the value.
std::string format(const char* pattern, const std::string& value)
{
    // Only the first "%s" is replaced, and any '%' inside the value is copied as it stands; a
    // pattern without "%s" comes back unchanged.
    std::string text = pattern;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

bool module_names_equal(const std::string& a, const std::string& b)
{
    // Each side advances by its own character length, so a two-byte character can match a two-byte
    // one at different byte offsets. The loop stops at the first folded difference.
    std::size_t i = 0, k = 0;
    while (i < a.size() && k < b.size())
        if (fold(next_char(a, i)) != fold(next_char(b, k)))
            return false;
    // Both names must be used up, so "wood" against "wood.qtx" is false; two empty names compare
    // equal.
    return i == a.size() && k == b.size();
}

bool is_showable_module_text(const char* text)
{
    if (!text || !*text)
        return false;
    std::size_t length = 0;
    for (const char* c = text; *c; ++c, ++length) {
        const auto ch = static_cast<unsigned char>(*c);
        // Only bytes 0x20..0x7E are allowed, and position 39 is refused, so at most 39 characters
        // pass: 39 returns true, 40 returns false.
        if (ch < 0x20 || ch > 0x7e || length >= 39)
            return false;
    }
    return true;
}

TextureModule::~TextureModule()
{
    // Destruction unloads, so dropping a failed load's unique_ptr, or a list's entry, runs
    // terminate and frees the library.
    unload_texture_module(*this);
}

TextureModule* TextureModuleList::find(const std::string& file_name) const
{
    // This is a linear search in load order, so the earliest of any entries that match is
    // returned.
    for (const auto& module : modules_)
        if (module_names_equal(module->file_name, file_name))
            return module.get();
    return nullptr;
}

void TextureModuleList::append(std::unique_ptr<TextureModule> module)
{
    // A null module is ignored, so a failed load never leaves an entry and the same name is
    // retried and told again on the next call.
    if (module)
        modules_.push_back(std::move(module));
}

void TextureModuleList::clear()
{
    // Popping from the back destroys modules in reverse load order, so later modules unload before
    // earlier ones.
    while (!modules_.empty())
        modules_.pop_back();
}

void unload_texture_module(TextureModule& module)
{
    if (module.terminate) {
        TextureTerminateFn terminate = module.terminate;
        // terminate is cleared before it is called, so a second unload (an explicit one and then
        // the destructor) does not call it again.
        module.terminate = nullptr;
        terminate();
    }
    if (module.library.is_loaded()) {
        // A module that made lasting widgets has its library marked to stay mapped before free is
        // called.
        if (module.keep_mapped)
            module.library.keep_mapped();
        module.library.free();
    }
    // The entry points are reset so that nothing calls into the freed library through this node.
    module.inquire = nullptr;
    module.init = nullptr;
    module.evaluate = nullptr;
    module.create_pages = nullptr;
    module.destroy_pages = nullptr;
    module.read_values = nullptr;
    module.file_name.clear();
}

std::unique_ptr<TextureModule> load_texture_module(const std::string& file_name, void* window,
                                                   bool quiet)
{
    auto module = std::make_unique<TextureModule>();
    module->file_name = file_name;
    const auto fail = [&](const std::string& text) -> std::unique_ptr<TextureModule> {
        tell(window, quiet, text);
        return nullptr; // the node unloads itself (terminate only once copied)
    };

    // An empty name fails without anything being opened; otherwise a bare name is looked up in the
    // default module directory.
    if (file_name.empty() ||
        !module->library.load(module_file_path(file_name, default_module_directory())))
        return fail(format("Error - can't load texture: %s", file_name));
    module->inquire =
        reinterpret_cast<InquireTextureFn>(module->library.symbol(TEXTURE_ENTRY_NAME));
    // A library without the entry symbol is refused as not a texture module.
    if (!module->inquire)
        return fail(format("Error - not a texture module: %s", file_name));

    const char* error_text = nullptr;
    const TextureModuleInfo* info =
        module->inquire(TEXTURE_INTERFACE_VERSION, TEXTURE_INTERFACE_REVISION, &error_text);
    // Error text takes precedence even when a descriptor was also returned. Short printable text
    // is shown as "name error: text", and anything else gets the generic message.
    if (error_text) {
        if (is_showable_module_text(error_text))
            return fail(file_name + " error: " + error_text);
        return fail(format("Error initializing texture: %s", file_name));
    }
    if (!info)
        return fail(format("Error - incompatible texture code: %s", file_name));

    // Only the surface and light type ids are accepted; they give mode 0 and mode 2.
    if (module_type_id_is(info->type_id, TEXTURE_TYPE_SURFACE))
        module->mode = TEXTURE_MODE_SURFACE;
    else if (module_type_id_is(info->type_id, TEXTURE_TYPE_LIGHT))
        module->mode = TEXTURE_MODE_LIGHT;
    else
        return fail(format("Error - unrecognized texture module type: %s", file_name));

    module->init = info->init;
    // terminate is copied only here, after every check has passed, so failures above never call
    // the module's terminate.
    module->terminate = info->terminate;
    module->evaluate = info->evaluate;
    module->name = info->name;
    module->kinds = info->kinds;
    module->defaults = info->defaults;
    module->axes = info->axes;
    module->cookie = info->cookie;
    module->create_pages = info->create_pages;
    module->destroy_pages = info->destroy_pages;
    module->read_values = info->read_values;

    if (module->init) {
        const int32_t result = module->init();
        // A failing init returns with terminate already set, so the unload triggered through fail
        // calls terminate.
        if (result != 0) {
            char code[16];
            // The 32-bit pattern is printed as eight hex digits: -1 gives "Error - texture failed
            // to initialize: $ffffffff .. name". Sixteen bytes hold the eight digits and the
            // terminator.
            std::snprintf(code, sizeof code, "%08lx",
                          static_cast<unsigned long>(static_cast<uint32_t>(result)));
            return fail(std::string("Error - texture failed to initialize: $") + code + " .. " +
                        file_name);
        }
    }
    return module;
}

TextureModule* load_texture_module(const std::string& file_name, void* window,
                                   TextureModuleList& list, bool quiet)
{
    // A name already in the list in any letter case returns the held module without loading it
    // again or calling init a second time.
    if (TextureModule* known = list.find(file_name))
        return known;
    std::unique_ptr<TextureModule> module = load_texture_module(file_name, window, quiet);
    // The raw pointer is taken before ownership moves into the list; it is null on failure, and
    // append then ignores it.
    TextureModule* result = module.get();
    list.append(std::move(module));
    return result;
}
