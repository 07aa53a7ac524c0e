// Brush usage codes and the map flags that shading reads from a RenderMap.
// The wrap method, Repeat and Mirror bits are the slope maps' (BRUSH_WRAP_*),
// genlock and a texture's light bit the renderer's map flags.
#pragma once

#include "render/brushes/brush_image.h"
#include "render/brushes/slope_map.h"
#include "render/renderer/map_subgroups.h"

#include <cstdint>

// Brush flag: levels and slopes inverted ("In&verse Video").
constexpr uint16_t BRUSH_INVERSE_VIDEO = 0x20;
// A texture whose module is a light texture (its mode bit): evaluated only
// while lighting, with the light's colour as its sample.
constexpr uint16_t TEXTURE_LIGHT = TEXTURE_MODULE_MODE;

// Stored brush usage codes.
enum BrushUsage : uint16_t {
    USAGE_COLOR = 0,
    USAGE_REFLECT = 1,
    USAGE_FILTER = 2,
    USAGE_ALTITUDE = 3,
    USAGE_ENVIRONMENT = 4,
    USAGE_SPECULAR = 5,
    USAGE_HARDNESS = 6,
    USAGE_ROUGHNESS = 7,
    USAGE_FOG_LENGTH = 8,
    USAGE_SHINY = 9,
    USAGE_BRIGHT = 10,
    USAGE_REFRACTION = 11,
    USAGE_AMBIENT = 12,
    USAGE_STENCIL = 13,
};
constexpr int BRUSH_USAGE_COUNT = 14;
static_assert(USAGE_ALTITUDE == BRUSH_USAGE_ALTITUDE && USAGE_STENCIL == BRUSH_USAGE_STENCIL);

// The Usage page lists the usages in its own order: page position to stored
// code, and stored code to page position.
extern const uint16_t usage_code_of_position[BRUSH_USAGE_COUNT];
extern const uint16_t usage_position_of_code[BRUSH_USAGE_COUNT];
