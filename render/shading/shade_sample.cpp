#include "render/shading/shade_sample.h"

#include "core/model/object.h"

#include <cmath>
#include <cstddef>
#include <cstring>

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

namespace {

// unit_to_byte, inlined into the conversion of whole colours.
inline uint8_t byte_of_unit(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= 1.0f)
        return 255;
    // The byte is taken from the float 128 + c, which holds c to 1/65536,
    // rounded to the nearest (ties to even) whatever rounding the caller runs
    // under: c just below a step of 1/256 gives the byte above it. Worked on
    // c's bits, c = mantissa / 2^(150 - exponent), so that units = 65536 c =
    // mantissa / 2^shift.
    uint32_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    const int exponent = static_cast<int>(bits >> 23); // at most 126: c < 1
    if (exponent < 118)
        return 0; // c < 2^-9: fewer than 128 units
    const uint32_t mantissa = (bits & 0x7fffffu) | 0x800000u;
    const int shift = 134 - exponent; // 8..16
    // Adding half a unit less one, plus one when the kept units are odd,
    // carries into them exactly when the rest is above half or is half of an
    // odd count.
    const uint32_t kept =
        (mantissa + (1u << (shift - 1)) - 1u + ((mantissa >> shift) & 1u)) >> shift;
    return kept >= 65280 ? 255 : static_cast<uint8_t>(kept >> 8);
}

} // namespace

uint8_t unit_to_byte(float c)
{
    return byte_of_unit(c);
}

void colour_to_bytes(const Vector* colour, uint8_t bgr[3])
{
    bgr[0] = byte_of_unit(colour->z);
    bgr[1] = byte_of_unit(colour->y);
    bgr[2] = byte_of_unit(colour->x);
}
