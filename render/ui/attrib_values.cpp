/*
 * Converts between an object's attribute fields and the sheet's AttribValues record. Colours are
 * packed as 0x00BBGGRR from bytes 1 to 3 of each four-byte field. The light word keeps its bits
 * outside the sheet's mask. The light floats split into a colour scaled to the brightest channel
 * plus an intensity. Refraction is stored as hundredths above 1.00 in one byte. load_attrib_values
 * and store_attrib_values apply each of these conversions in turn.
 */
#include "render/ui/attrib_values.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "render/shading/light_fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The lamp word bits the sheet shows.
constexpr uint16_t LAMP_SHEET_BITS =
    LAMP_KIND | LAMP_SHAPE | LAMP_NO_FLARE | LAMP_FALLOFF | LAMP_SHADOWS | LAMP_SOFT_SHADOWS;

// A channel step of 1/255 as the store uses it.
constexpr double kChannelScale = 0.003921569;

AttribColor color_of(const uint8_t bytes[4])
{
    // Byte 0 is ignored; bytes[1] becomes the low (red) byte.
    return AttribColor(bytes[1]) | AttribColor(bytes[2]) << 8 | AttribColor(bytes[3]) << 16;
}

void put_color(uint8_t bytes[4], AttribColor color)
{
    // Byte 0 of the field is left untouched.
    bytes[1] = uint8_t(color & 0xff);
    bytes[2] = uint8_t((color >> 8) & 0xff);
    bytes[3] = uint8_t((color >> 16) & 0xff);
}

// A two-bit field read as 0 when above 2.
int field_0_to_2(int value)
{
    // Example: a field value of 3 reads as 0.
    return value > 2 ? 0 : value;
}

void fill_face_list(uint8_t* list, int faces, AttribColor color)
{
    // A missing face list is skipped; each face takes three bytes, red first.
    if (!list)
        return;
    for (int i = 0; i < faces; ++i) {
        list[3 * i] = uint8_t(color & 0xff);
        list[3 * i + 1] = uint8_t((color >> 8) & 0xff);
        list[3 * i + 2] = uint8_t((color >> 16) & 0xff);
    }
}

} // namespace

uint8_t refraction_byte(double index)
{
    // Example: index 1.5 gives floor(50.5) = 50. Anything at or below 1.00, and NaN, fails the
    // test below and gives 0. Index 4.0 gives 300 and is capped at 255.
    const double code = std::floor((index - 1.0) * 100.0 + 0.5);
    if (!(code > 0.0))
        return 0;
    return code >= 255.0 ? 255 : uint8_t(code);
}

double refraction_index(uint8_t byte)
{
    // Example: byte 50 gives 1.50, so the range is 1.00 to 3.55.
    return 1.0 + 0.01 * byte;
}

void load_light_word(uint16_t lamp, AttribValues& values)
{
    values.lightSource = (lamp & LAMP_KIND) != 0;
    values.castsShadows = (lamp & LAMP_SHADOWS) != 0;
    values.softShadows = (lamp & LAMP_SOFT_SHADOWS) != 0;
    values.noLensFlare = (lamp & LAMP_NO_FLARE) != 0;
    values.directionality = (lamp & LAMP_PARALLEL) ? 1 : 0;
    values.shape = field_0_to_2((lamp & LAMP_SHAPE) >> LAMP_SHAPE_SHIFT);
    values.falloff = field_0_to_2((lamp & LAMP_FALLOFF) >> LAMP_FALLOFF_SHIFT);
}

uint16_t store_light_word(uint16_t lamp, const AttribValues& values)
{
    // Bits outside LAMP_SHEET_BITS keep their old values.
    uint16_t word = lamp & uint16_t(~LAMP_SHEET_BITS);
    // Out-of-range values are clamped to 0..3 and then masked to two bits.
    word |= uint16_t((std::clamp(values.falloff, 0, 3) & 3) << LAMP_FALLOFF_SHIFT);
    word |= uint16_t((std::clamp(values.shape, 0, 3) & 3) << LAMP_SHAPE_SHIFT);
    if (values.castsShadows)
        word |= LAMP_SHADOWS;
    if (values.softShadows)
        word |= LAMP_SOFT_SHADOWS;
    if (values.noLensFlare)
        word |= LAMP_NO_FLARE;
    if (values.lightSource)
        word |= values.directionality ? 2 : 1;
    return word;
}

void light_from_floats(const float rgb[3], AttribValues& values)
{
    double c[3] = {rgb[0], rgb[1], rgb[2]};
    values.negativeLight = 0;
    double high = std::max({c[0], c[1], c[2]});
    double low = std::min({c[0], c[1], c[2]});
    // Equal channels, zero or negative ones included, show as white with that value as the
    // intensity. Example: (-2,-2,-2) gives white with intensity -2 and negativeLight 0.
    if (high == low) {
        values.lightColor = 0x00ffffff;
        values.intensity = low;
        return;
    }
    // Example: (-1,-0.5,0) is negated to (1,0.5,0), with negativeLight set.
    if (high <= 0.0) {
        // A darkening light: shown by its magnitudes, stored with its sign.
        for (double& v : c)
            v = -v;
        values.negativeLight = 1;
        high = std::max({c[0], c[1], c[2]});
        low = std::min({c[0], c[1], c[2]});
    }
    // Mixed signs lose their negative channels. Example: (2,-1,1) becomes (2,0,1), giving channels
    // 255, 0, 128 (0.5*255+0.5) and intensity 2.
    if (low < 0.0) {
        for (double& v : c)
            v = std::max(v, 0.0);
    }
    int channel[3];
    for (int i = 0; i < 3; ++i)
        channel[i] = std::clamp(int(c[i] / high * 255.0 + 0.5), 0, 255);
    values.lightColor =
        AttribColor(channel[0]) | AttribColor(channel[1]) << 8 | AttribColor(channel[2]) << 16;
    values.intensity = high;
}

void light_to_floats(const AttribValues& values, float rgb[3])
{
    // The round trip is close but not exact. Example: channel 128 at intensity 2 gives
    // 128*2*0.003921569 ≈ 1.004, not 1.
    const double sign = values.negativeLight ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i) {
        const int channel = int((values.lightColor >> (8 * i)) & 0xff);
        rgb[i] = float(sign * channel * values.intensity * kChannelScale);
    }
}

void load_attrib_values(const Object* object, int mode, AttribValues& values)
{
    // The has-faces flags belong to the sheet's own object; another
    // object's attributes check the all-faces boxes when it has faces.
    if (mode == ATTRIB_LOAD_OWN)
        values.hasFaces = values.reflectHasFaces = values.filterHasFaces = object->face_count != 0;
    // Basic
    values.color = color_of(object->color);
    values.specular = color_of(object->specular);
    // In ATTRIB_LOAD_OTHER mode the has-faces flags are not reloaded, so the boxes follow the
    // flags left by the last own-object load.
    values.colorAllFaces = mode == ATTRIB_LOAD_OWN ? 0 : values.hasFaces;
    values.phong = object->properties[PROPERTY_PHONG] != 0;
    values.hardness = object->properties[PROPERTY_HARDNESS];
    if (mode == ATTRIB_LOAD_OWN)
        values.quickdraw = std::min<int>(object->properties[PROPERTY_QUICKDRAW], 2);
    // Special
    values.reflect = color_of(object->reflect);
    values.filter = color_of(object->filter);
    values.reflectAllFaces = mode == ATTRIB_LOAD_OWN ? 0 : values.reflectHasFaces;
    values.filterAllFaces = mode == ATTRIB_LOAD_OWN ? 0 : values.filterHasFaces;
    values.shininess = object->properties[PROPERTY_SHININESS];
    // The refraction byte is turned into an index of 1.00 to 3.55.
    values.refraction = refraction_index(object->properties[PROPERTY_REFRACTION]);
    // Misc.
    if (mode == ATTRIB_LOAD_OWN)
        values.name.assign(object->name, strnlen(object->name, NAME_MAX_LENGTH));
    values.fogLength = object->fog_length;
    values.roughness = object->properties[PROPERTY_ROUGHNESS];
    values.brightness = object->properties[PROPERTY_BRIGHTNESS];
    // Light
    load_light_word(object->lamp, values);
    const float rgb[3] = {object->intensity.x, object->intensity.y, object->intensity.z};
    // The lamp word is read before the floats, which set lightColor, intensity and negativeLight
    // separately.
    light_from_floats(rgb, values);
}

void store_attrib_values(const AttribValues& values, Object* object, bool strip)
{
    // Light
    float rgb[3];
    light_to_floats(values, rgb);
    // The light floats are rebuilt from the colour, the intensity and the sign.
    object->intensity = Vector{rgb[0], rgb[1], rgb[2]};
    object->lamp = store_light_word(object->lamp, values);
    // Misc.
    set_name_field(object->name, values.name.c_str());
    // The fog length is clamped to 0..32767.
    object->fog_length = std::clamp(values.fogLength, 0.0f, 32767.0f);
    object->properties[PROPERTY_ROUGHNESS] = values.roughness;
    object->properties[PROPERTY_BRIGHTNESS] = values.brightness;
    // Special
    put_color(object->reflect, values.reflect);
    put_color(object->filter, values.filter);
    object->properties[PROPERTY_SHININESS] = values.shininess;
    object->properties[PROPERTY_REFRACTION] = refraction_byte(values.refraction);
    // Basic
    put_color(object->color, values.color);
    put_color(object->specular, values.specular);
    // Phong is turned off whenever strip is set.
    object->properties[PROPERTY_PHONG] = values.phong && !strip ? 1 : 0;
    object->properties[PROPERTY_HARDNESS] = values.hardness;
    // The default quickdraw of -1 is stored as 0.
    object->properties[PROPERTY_QUICKDRAW] = uint8_t(std::clamp(values.quickdraw, 0, 2));
    // Per-face lists
    const int faces = object->face_count;
    // With strip or a checked all-faces box, every face takes the sheet's colour; otherwise the
    // face lists are left alone.
    if (strip || values.colorAllFaces)
        fill_face_list(object->face_colors, faces, values.color);
    if (strip || values.reflectAllFaces)
        fill_face_list(object->face_reflects, faces, values.reflect);
    if (strip || values.filterAllFaces)
        fill_face_list(object->face_filters, faces, values.filter);
}
