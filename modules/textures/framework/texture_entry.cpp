#include "modules/textures/framework/texture_entry.h"

#include "core/kernel/messages.h"
#include "modules/textures/framework/texture_pages.h"

#include <exception>
#include <memory>

TextureAxes texture_default_axes(float size)
{
    TextureAxes axes{};
    axes.x_axis[0] = 1.0f;
    axes.y_axis[1] = 1.0f;
    axes.z_axis[2] = 1.0f;
    axes.size[0] = axes.size[1] = axes.size[2] = size;
    return axes;
}

TextureModuleInfo make_texture_info(const char* type_id, const char* name, const uint8_t* kinds,
                                    const TextureParams* defaults, const TextureAxes* axes,
                                    TextureEvaluateFn evaluate, const TexturePageBuilder* builder)
{
    TextureModuleInfo info{};
    for (int i = 0; i < 4; ++i)
        info.type_id[i] = type_id[i];
    info.evaluate = evaluate;
    info.name = name;
    info.kinds = kinds;
    info.defaults = defaults;
    info.axes = axes;
    info.cookie = const_cast<TexturePageBuilder*>(builder);
    info.create_pages = texture_create_pages;
    info.destroy_pages = texture_destroy_pages;
    info.read_values = texture_read_values;
    return info;
}

const TextureModuleInfo* texture_inquire(const TextureModuleInfo* info, int32_t version,
                                         int32_t revision, const char** error_text,
                                         const char* start_error)
{
    if (version != TEXTURE_INTERFACE_VERSION || revision != TEXTURE_INTERFACE_REVISION)
        return nullptr;
    if (start_error) {
        if (error_text)
            *error_text = start_error;
        return nullptr;
    }
    return info;
}

// Pages are built, then handed over in order; a refusal takes back what was
// handed over and destroys everything. Building makes widgets, lists and
// texts, any of which can run out of memory: that ends here, at the
// module's border, with what was built destroyed and no pages, so that the
// host's sheet goes on without them.
extern "C" void* texture_create_pages(void* cookie, const TextureHost* host, TextureParams* params)
{
    const auto* builder = static_cast<const TexturePageBuilder*>(cookie);
    if (!host || !params || !builder || !builder->build)
        return nullptr;
    try {
        std::unique_ptr<CTexturePageHolder> holder(new CTexturePageHolder(*host, *params));
        if (!builder->build(*holder) || !holder->hand_over())
            return nullptr;
        return holder.release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

extern "C" void texture_destroy_pages(void* holder)
{
    delete static_cast<CTexturePageHolder*>(holder);
}

// Reading the values back lets every page store its values; a page that
// reads its controls then makes texts, which can run out of memory. That
// ends here, at the module's border: the entry keeps the values it had, the
// user is told, and the sheet goes on.
extern "C" void texture_read_values(void* holder, TextureParams* params)
{
    if (!holder || !params)
        return;
    try {
        static_cast<CTexturePageHolder*>(holder)->read_values(*params);
    } catch (const std::exception&) {
        error_no_memory();
    }
}
