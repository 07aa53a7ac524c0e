// A texture that colours each sample by its position in texture space: red,
// green and blue follow x, y and z across one size, tinted by a colour
// parameter. Three pages (scale, tint, extra) so that page hand-over can be
// tested. Variants, chosen when the module is built, break one rule each.
#include "platform/ui/controls/num_edit.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_pages.h"
#include "tests/modules/plugins/module_event_hook.h"

#include <cmath>

#ifndef TEXTURE_VARIANT
#define TEXTURE_VARIANT "position"
#endif

namespace {

// 0 scale, 1..3 tint colour, 4 strength, 5 extra, 15 carried along.
// clang-format off
const uint8_t kinds[TEXTURE_PARAM_COUNT] = {
    TEXTURE_KIND_SIZE, TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    TEXTURE_KIND_HIDDEN};
// clang-format on
const TextureParams defaults = {
    {32.0f, 255.0f, 255.0f, 255.0f, 1.0f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7.0f}};
const TextureAxes axes = texture_default_axes(32.0f);

float unit(float value, float scale)
{
    const float t = value / scale;
    return t - std::floor(t);
}

void evaluate(TextureParams* params, TextureSample* sample, const float point[3],
              const TextureAxes*)
{
    const float scale = params->values[0];
    if (!(scale > 0.0f))
        return; // a zero size leaves the sample as it was
    for (int i = 0; i < 3; ++i)
        sample->color[i] = unit(point[i], scale) * params->values[1 + i] / 255.0f;
}

bool build_pages(CTexturePageHolder& holder)
{
    CTextureParamPage* scale = holder.add_page("Scale");
    CTextureParamPage* tint = holder.add_page("Tint");
    CTextureParamPage* extra = holder.add_page("Extra");
    if (!scale || !tint || !extra)
        return false;
    scale->add_number("Scale", 0, 0.1, 1000.0);
    tint->add_color("Tint", 1);
    tint->add_number("Strength", 4, 0.0, 1.0);
    extra->add_number("Extra", 5, 0.0, 10.0);
    return true;
}

int32_t init()
{
    module_event(TEXTURE_VARIANT, "init");
#ifdef TEXTURE_INIT_RESULT
    return TEXTURE_INIT_RESULT;
#else
    return 0;
#endif
}

void terminate()
{
    module_event(TEXTURE_VARIANT, "terminate");
}

const TexturePageBuilder builder{build_pages};

#ifdef TEXTURE_TYPE_ID
const char* const type_id = TEXTURE_TYPE_ID;
#else
const char* const type_id = TEXTURE_TYPE_SURFACE;
#endif

TextureModuleInfo make_info()
{
    TextureModuleInfo info =
        make_texture_info(type_id, "Position", kinds, &defaults, &axes, evaluate, &builder);
    info.init = init;
    info.terminate = terminate;
    return info;
}

TextureModuleInfo info = make_info();

} // namespace

SOLVANE_MODULE_EXPORT const TextureModuleInfo* InquireTexture(int32_t version, int32_t revision,
                                                              const char** error_text)
{
#ifdef TEXTURE_ANSWERS_VERSION
    // Speaks another version of the interface only.
    version = version == TEXTURE_ANSWERS_VERSION ? TEXTURE_INTERFACE_VERSION : 0;
#endif
#ifdef TEXTURE_START_ERROR
    return texture_inquire(&info, version, revision, error_text, TEXTURE_START_ERROR);
#else
    return texture_inquire(&info, version, revision, error_text);
#endif
}
