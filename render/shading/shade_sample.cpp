#include "render/shading/shade_sample.h"

#include "core/model/object.h"

#include <cmath>
#include <cstddef>

namespace {

void bytes_to_colour(Vector* out, const uint8_t* rgb)
{
    out->x = byte_to_unit(rgb[0]);
    out->y = byte_to_unit(rgb[1]);
    out->z = byte_to_unit(rgb[2]);
}

const uint8_t* face_bytes(const uint8_t* list, const uint8_t* own, const Object* object, int face)
{
    if (list && face >= 0 && face < object->face_count)
        return list + std::ptrdiff_t(3) * face;
    return own + 1; // the colour words are pad, red, green, blue
}

} // namespace

void load_surface(ShadeSample* sample, const Object* object, int face)
{
    bytes_to_colour(&sample->color, face_bytes(object->face_colors, object->color, object, face));
    bytes_to_colour(&sample->reflect,
                    face_bytes(object->face_reflects, object->reflect, object, face));
    bytes_to_colour(&sample->filter,
                    face_bytes(object->face_filters, object->filter, object, face));
    bytes_to_colour(&sample->specular, object->specular + 1);
    sample->shininess = byte_to_unit(object->properties[PROPERTY_SHININESS]);
    sample->brightness = byte_to_unit(object->properties[PROPERTY_BRIGHTNESS]);
    sample->roughness = byte_to_unit(object->properties[PROPERTY_ROUGHNESS]);
    sample->hardness = object->properties[PROPERTY_HARDNESS];
    sample->refraction = 1.0f + object->properties[PROPERTY_REFRACTION] / 100.0f;
    sample->fogLength = object->fog_length;
    sample->ambient = Vector{0.0f, 0.0f, 0.0f};
}

void clamp_unit3(float* c)
{
    for (int i = 0; i < 3; ++i) {
        if (!(c[i] > 0.0f))
            c[i] = 0.0f;
        else if (c[i] > 1.0f)
            c[i] = 1.0f;
    }
}

uint8_t unit_to_byte(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= 1.0f)
        return 255;
    // The byte is taken from the float 128 + c, which holds c to 1/65536,
    // rounded to the nearest (ties to even) whatever rounding the caller runs
    // under: c just below a step of 1/256 gives the byte above it.
    const double units = double(c) * 65536.0; // exact, below 65536
    int kept = static_cast<int>(units);       // the floor: units is positive
    const double rest = units - kept;         // exact
    if (rest > 0.5 || (rest == 0.5 && (kept & 1) != 0))
        ++kept;
    return kept >= 65280 ? 255 : static_cast<uint8_t>(kept >> 8);
}

void colour_to_bytes(const Vector* colour, uint8_t bgr[3])
{
    bgr[0] = unit_to_byte(colour->z);
    bgr[1] = unit_to_byte(colour->y);
    bgr[2] = unit_to_byte(colour->x);
}
