// The module side of the texture interface: the descriptor a module fills
// and the answer of its one export. A module writes
//
//   TEXTURE_MODULE_ENTRY(info)
//
// (or its own InquireTexture around texture_inquire) with `info` made by
// make_texture_info, its evaluate routine texture_evaluate<pattern> (see
// texture_evaluate.h) and pages built by a page builder (texture_pages.h,
// stock_pages.h) that the descriptor's cookie points at.
#pragma once

#include "modules/api/texture_module.h"

class CTexturePageHolder;

// Builds a module's pages into the holder; false when it cannot.
struct TexturePageBuilder {
    bool (*build)(CTexturePageHolder& holder);
};

// The default axes: at the origin, unit axes, the given size on each axis.
TextureAxes texture_default_axes(float size);

// A descriptor with the framework's page routines; `builder` becomes the
// cookie and must outlive the module (static data).
TextureModuleInfo make_texture_info(const char* type_id, const char* name, const uint8_t* kinds,
                                    const TextureParams* defaults, const TextureAxes* axes,
                                    TextureEvaluateFn evaluate, const TexturePageBuilder* builder);

// The answer of InquireTexture: the descriptor for version 112 revision 1,
// null for any other pair. `start_error`, when given, is the reason the
// module cannot start: it is handed out through error_text and null is
// returned.
const TextureModuleInfo* texture_inquire(const TextureModuleInfo* info, int32_t version,
                                         int32_t revision, const char** error_text,
                                         const char* start_error = nullptr);

// Defines the module's one export, answering with `info`.
#define TEXTURE_MODULE_ENTRY(info)                                                                 \
    SOLVANE_MODULE_EXPORT const TextureModuleInfo* InquireTexture(                                 \
        int32_t version, int32_t revision, const char** error_text)                                \
    {                                                                                              \
        return texture_inquire(&(info), version, revision, error_text);                            \
    }

// The framework's page routines, as the descriptor holds them.
extern "C" void* texture_create_pages(void* cookie, const TextureHost* host, TextureParams* params);
extern "C" void texture_destroy_pages(void* holder);
extern "C" void texture_read_values(void* holder, TextureParams* params);
