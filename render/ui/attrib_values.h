// The surface values of the attribute sheet, kept in a plain record so that
// they outlive the page windows (pages are removed while a map entry is open,
// and the whole sheet window goes while the user edits axes): the colours and
// shading bytes of Basic, Special and Misc., and the light settings. Loading
// reads them from an object, storing writes them back; the conversions of
// the light floats and the refraction byte live here.
#pragma once

#include <cstdint>
#include <string>

struct Object;

// A colour as the pages show it: 0x00BBGGRR.
using AttribColor = uint32_t;

struct AttribValues {
    // Basic
    int phong = 0;
    int quickdraw = -1; // 0 Off, 1 Bounding Box, 2 Quick Edges
    int colorAllFaces = 0;
    uint8_t hardness = 0;
    int hasFaces = 0;
    AttribColor color = 0;
    AttribColor specular = 0;
    // Special
    int reflectAllFaces = 0;
    int filterAllFaces = 0;
    uint8_t shininess = 0;
    double refraction = 1.0; // 1.00 to 3.55
    int reflectHasFaces = 0;
    int filterHasFaces = 0;
    AttribColor filter = 0;
    AttribColor reflect = 0;
    // Misc.
    std::string name; // at most 17 characters
    uint8_t roughness = 0;
    uint8_t brightness = 0;
    float fogLength = 0.0f; // 0 to 32767
    // Light
    AttribColor lightColor = 0;
    double intensity = 0.0;
    int lightSource = 0;
    int castsShadows = 0;
    int softShadows = 0;
    int noLensFlare = 0;
    int directionality = 0; // 0 Point Source, 1 Parallel Rays (Y)
    int shape = 0;          // 0 No Shape, 1 Round (X), 2 Rectangular (X,Z)
    int falloff = 0;        // 0 None, 1 1/R Falloff, 2 Controlled (Y)
    // The light's values were all at or below zero (a light that darkens):
    // the pages show their magnitudes and the store gives the sign back.
    int negativeLight = 0;
};

// Load modes: 0 the sheet's own object, 1 the attributes of another object
// (an attribute file), which leaves the name and quickdraw alone and checks
// each all-faces box whose object has faces.
constexpr int ATTRIB_LOAD_OWN = 0;
constexpr int ATTRIB_LOAD_OTHER = 1;

// Fills the surface and light members from the object.
void load_attrib_values(const Object* object, int mode, AttribValues& values);

// Writes the surface and light members into the object. With strip (a
// sample for the preview) Phong is off and every face list takes the
// object's colours.
void store_attrib_values(const AttribValues& values, Object* object, bool strip);

// The light word's bits as the sheet reads and writes them.
void load_light_word(uint16_t lamp, AttribValues& values);
uint16_t store_light_word(uint16_t lamp, const AttribValues& values);

// The three light floats (colour x intensity, 0..255 a channel) as a colour
// and an intensity, and back.
void light_from_floats(const float rgb[3], AttribValues& values);
void light_to_floats(const AttribValues& values, float rgb[3]);

// Index of refraction and its property byte.
uint8_t refraction_byte(double index);
double refraction_index(uint8_t byte);
