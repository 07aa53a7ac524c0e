// The render-side brushes and textures of one object, as shading applies
// them at every sample: one entry per brush (image map) or texture, in list
// order, built by the renderer's map loading with its axes in world
// coordinates (or, with rest points, in the coordinates of those points).
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/kernel/list.h"
#include "modules/api/texture_module.h"

#include <cstdint>

struct BrushImage;
struct TextureModule;

constexpr uint16_t SHADE_MAP_TEXTURE = 0;
constexpr uint16_t SHADE_MAP_BRUSH = 1;

// Brush flags (the wrap bits are those of the slope maps).
constexpr uint16_t MAP_WRAP_METHOD = 0x03;
constexpr uint16_t MAP_APPLY_TO_CHILDREN = 0x04;
constexpr uint16_t MAP_REPEAT = 0x08;
constexpr uint16_t MAP_MIRROR = 0x10;
constexpr uint16_t MAP_INVERSE_VIDEO = 0x20;
constexpr uint16_t MAP_USE_GENLOCK = 0x40;
constexpr uint16_t WRAP_FLAT = 0;
constexpr uint16_t WRAP_CYLINDER_X = 1;
constexpr uint16_t WRAP_CYLINDER_Z = 2;
constexpr uint16_t WRAP_SPHERE = 3;
// Texture flag: a light texture, evaluated only while lighting.
constexpr uint16_t MAP_LIGHT_TEXTURE = 0x02;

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

// The Usage page lists the usages in its own order: page position to stored
// code, and stored code to page position.
extern const uint16_t usage_code_of_position[BRUSH_USAGE_COUNT];
extern const uint16_t usage_position_of_code[BRUSH_USAGE_COUNT];

struct ShadeMap {
    Node node;
    uint16_t kind; // SHADE_MAP_TEXTURE or SHADE_MAP_BRUSH
    TextureModule* module;
    BrushImage* brush;
    // The object's rest-position points, or null: with them the sample point
    // comes from the hit face's rest points, so the map stays on a deforming
    // object.
    const Vector* points;
    uint16_t point_count;
    FrameSize axes;
    uint16_t flags;
    uint16_t subgroup; // number of the subgroup the map is limited to, 0 for none
    float mix;         // 1.0 replaces
    uint16_t usage;    // brush
    float from;        // Fog Length brushes
    float to;
    TextureParams params; // texture
};

inline ShadeMap* node_shade_map(Node* node)
{
    return reinterpret_cast<ShadeMap*>(node);
}
