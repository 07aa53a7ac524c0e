#include "render/shading/light_fields.h"

#include "core/model/object.h"

// The light page names the object axis each setting follows: "Parallel Rays
// (Y)", "Round (X)", "Rectangular (X,Z)", "Controlled (Y)". Like the camera,
// a light looks along its Y axis from its origin; its size along Y is the
// distance at which the X and Z sizes give the cone radius and the
// rectangle's half-width and half-height, and also the range of controlled
// falloff.
const LightFieldRow light_field_table[9] = {
    {"position", LightSource::Origin, &LightFields::position, nullptr},
    {"axis", LightSource::AxisY, &LightFields::axis, nullptr},
    {"cross axis 1", LightSource::AxisX, &LightFields::cross1, nullptr},
    {"cross axis 2", LightSource::AxisZ, &LightFields::cross2, nullptr},
    {"length", LightSource::SizeY, nullptr, &LightFields::length},
    {"radius", LightSource::SizeX, nullptr, &LightFields::radius},
    {"width", LightSource::SizeX, nullptr, &LightFields::width},
    {"height", LightSource::SizeZ, nullptr, &LightFields::height},
    {"range", LightSource::SizeY, nullptr, &LightFields::range},
};

namespace {

Vector source_vector(const Object* light, LightSource source)
{
    switch (source) {
    case LightSource::AxisX:
        return light->frame.axes.X;
    case LightSource::AxisY:
        return light->frame.axes.Y;
    case LightSource::AxisZ:
        return light->frame.axes.Z;
    default:
        return light->frame.origin;
    }
}

float source_scalar(const Object* light, LightSource source)
{
    switch (source) {
    case LightSource::SizeX:
        return light->size.x;
    case LightSource::SizeY:
        return light->size.y;
    default:
        return light->size.z;
    }
}

} // namespace

void light_fields(const Object* light, LightFields* out)
{
    for (const LightFieldRow& row : light_field_table) {
        if (row.vector)
            out->*row.vector = source_vector(light, row.source);
        else
            out->*row.scalar = source_scalar(light, row.source);
    }
    uint16_t lamp = light->lamp;
    out->parallel = (lamp & LAMP_PARALLEL) != 0;
    int shape = (lamp & LAMP_SHAPE) >> LAMP_SHAPE_SHIFT;
    out->shape = shape > 2 ? LIGHT_SHAPE_NONE : shape;
    int falloff = (lamp & LAMP_FALLOFF) >> LAMP_FALLOFF_SHIFT;
    out->falloff = falloff > 2 ? LIGHT_FALLOFF_NONE : falloff;
    out->shadows = (lamp & LAMP_SHADOWS) != 0;
    out->colour = light->intensity;
}
