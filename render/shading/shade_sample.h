// The shading sample: the surface at one traced hit, set up from the hit
// object's attributes and then changed by its brushes and textures. Its first
// five triples are the TextureSample that texture modules receive and change
// in place; the words after them are the renderer's own, in the same order as
// the 32-bit sample, and modules never read past their host words.
#pragma once

#include "core/kernel/vector.h"
#include "modules/api/texture_module.h"

#include <cstddef>
#include <cstdint>

struct Object;
struct TraceRay;

struct ShadeSample {
    Vector point;    // hit point
    Vector normal;   // shading normal, unit, facing the ray
    Vector color;    // 0..1
    Vector reflect;  // reflectivity
    Vector filter;   // filter (transmission) colour
    Vector specular; // specular colour
    uint16_t kind;   // hit kind word
    int16_t sphere;  // -1 for a sphere hit, else 0
    float a;         // face weights
    float b;
    TraceRay* ray; // the ray that holds the sample
    float distance;
    float fogLength;
    float shininess;
    float hardness; // 0..255
    float refraction;
    float brightness;
    uint8_t* scratch; // 16 bytes per sample, cleared before the maps run
    float roughness;
    Vector ambient; // light added to the diffuse sum (Ambient brushes)
};

static_assert(offsetof(ShadeSample, normal) == offsetof(TextureSample, normal));
static_assert(offsetof(ShadeSample, color) == offsetof(TextureSample, color));
static_assert(offsetof(ShadeSample, reflect) == offsetof(TextureSample, reflect));
static_assert(offsetof(ShadeSample, filter) == offsetof(TextureSample, filter));
static_assert(offsetof(ShadeSample, specular) == offsetof(TextureSample, host_words));
static_assert(offsetof(ShadeSample, roughness) + sizeof(float) <= sizeof(TextureSample),
              "every word a module may reach lies inside its TextureSample");

// Size of the per-sample scratch block.
constexpr int SAMPLE_SCRATCH_BYTES = 16;

// The sample as a texture module sees it.
inline TextureSample* texture_sample(ShadeSample* sample)
{
    return reinterpret_cast<TextureSample*>(sample);
}

// A colour or value byte as a float: c x 257 / 65536, so 255 gives 0.99998.
inline float byte_to_unit(uint8_t c)
{
    return static_cast<float>(c * 257) / 65536.0f;
}

// Loads the surface values of the object into the sample: the colour,
// reflect and filter bytes from the per-face lists when the object has them
// and face is a face number (else -1), otherwise the object's own; specular,
// the property bytes and the fog length from the object. The ambient addition
// starts at 0.
void load_surface(ShadeSample* sample, const Object* object, int face);

// Clamps three floats to 0..1 (negative and NaN to 0). Every shaded ray
// clamps its colours a few times: inline.
inline void clamp_unit3(float* c)
{
    for (int i = 0; i < 3; ++i) {
        if (!(c[i] > 0.0f))
            c[i] = 0.0f;
        else if (c[i] > 1.0f)
            c[i] = 1.0f;
    }
}
inline void clamp_unit3(Vector* v)
{
    clamp_unit3(&v->x);
}

// A float colour channel as its byte: floor(256 c) clamped to 0..255, c
// first rounded to the nearest 1/65536 as the float 128 + c holds it. NaN
// gives 0.
uint8_t unit_to_byte(float c);
// Three channels (red, green, blue) as bytes stored blue, green, red.
void colour_to_bytes(const Vector* colour, uint8_t bgr[3]);
