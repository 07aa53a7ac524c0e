// What shading reads of a light object: the lamp word's flag groups, and the
// position, axes and extents taken from the object's frame and size by the
// light-field table (see light_fields.cpp).
#pragma once

#include "core/kernel/vector.h"

#include <cstdint>

struct Object;

// Lamp word bits.
constexpr uint16_t LAMP_KIND = 0x0003; // 0 none, 1 point source, 2 parallel rays
constexpr uint16_t LAMP_PARALLEL = 0x0002;
constexpr uint16_t LAMP_SHAPE = 0x000c; // 0 none, 1 round, 2 rectangular
constexpr int LAMP_SHAPE_SHIFT = 2;
constexpr uint16_t LAMP_NO_FLARE = 0x0010;
constexpr uint16_t LAMP_FALLOFF = 0x0060; // 0 none, 1 1/R, 2 controlled
constexpr int LAMP_FALLOFF_SHIFT = 5;
constexpr uint16_t LAMP_SHADOWS = 0x0080;
constexpr uint16_t LAMP_SOFT_SHADOWS = 0x0100;

constexpr int LIGHT_SHAPE_NONE = 0;
constexpr int LIGHT_SHAPE_ROUND = 1;
constexpr int LIGHT_SHAPE_RECTANGLE = 2;
constexpr int LIGHT_FALLOFF_NONE = 0;
constexpr int LIGHT_FALLOFF_INVERSE = 1;
constexpr int LIGHT_FALLOFF_CONTROLLED = 2;

struct LightFields {
    Vector position;
    Vector axis;   // the light shines along it
    Vector cross1; // the two axes across it
    Vector cross2;
    float length; // distance along the axis at which radius, width and height hold
    float radius;
    float width;
    float height;
    float range; // controlled falloff reaches 0 here
    bool parallel;
    int shape;   // LIGHT_SHAPE_..., an unknown value read as none
    int falloff; // LIGHT_FALLOFF_..., an unknown value read as none
    bool shadows;
    Vector colour; // colour x intensity on a 0..255 scale
};

// Where each field comes from in the light object.
enum class LightSource : uint8_t { Origin, AxisX, AxisY, AxisZ, SizeX, SizeY, SizeZ };
struct LightFieldRow {
    const char* field;
    LightSource source;
    Vector LightFields::*vector; // one of the two is set
    float LightFields::*scalar;
};
extern const LightFieldRow light_field_table[9];

void light_fields(const Object* light, LightFields* out);
