// The per-frame state of a lens flare effect: made by its init, kept in the
// effect globals while the frame's flare is drawn a row at a time, freed by
// its free. The flare walks the frame's lights one after the other; for each
// it draws its elements (halo, star, the chain of discs) in steps.
#pragma once

#include "core/kernel/crt_rand.h"
#include "core/kernel/vector.h"
#include "modules/effects/lens_flare/flare_fields.h"

struct List;
struct Object;

// Element types: how a row's pixels get their value.
enum FlareElementType {
    FLARE_EDGED = 1,         // round disc with a bright rim
    FLARE_PLAIN = 2,         // round disc, brightest at its centre
    FLARE_STAR_SHAPE = 3,    // star at the light
    FLARE_HALO_GLOW = 4,     // soft halo at the light
    FLARE_OCTAGON_EDGED = 9, // octagonal versions of the two discs
    FLARE_OCTAGON_PLAIN = 10,
};
constexpr int FLARE_OCTAGON = 8; // added to a disc type to make it octagonal

// The element being drawn.
struct FlareElement {
    float factor[3]; // colour factors, red, green, blue
    int type;
    float size; // fraction of the frame width
    float low;  // intensity range of the profile
    float high;
    float cx, cy;     // centre, frame centre 0, frame spanning -0.5..0.5
    float px, py;     // centre in pixels, rows counting from the bottom
    float radius;     // in pixels
    int left, right;  // pixel box, inclusive
    int bottom, top;  // rows from the bottom, inclusive
    float rotation;   // star only
    float star_inner; // star only: radius of the inner corners, unit = tip
};

struct FlareState {
    bool star_version;
    uint8_t flags;
    int disc_count;  // round and octagonal discs of each light's chain
    int round_count; // the first discs are round
    int star_points; // 0: no star
    float min_intensity, max_intensity;
    float min_size, max_size;
    float spacing;
    float plain_fraction;

    const List* objects; // the frame's objects
    const Object* camera;
    const Object* light;   // the current light, null before the first
    Vector light_position; // camera space: across, depth, up
    float sx, sy;          // the light on the frame, centre 0
    float visibility[3];
    float light_color[3]; // 0..255
    float off_axis;       // cosine of the light's angle off the view direction

    FlareElement element;
    float aspect_x, aspect_y;
    float star_step; // angle between two star points
    int width, height;
    int stride;        // bytes per pixel row
    float shape_ratio; // width / height x aspect x / aspect y

    bool light_active;
    bool element_active;
    int step; // 0 halo, star (second version), then the discs
    int row;  // the row to draw next, from the bottom

    CrtRand random{1};
};

// Steps of a light: the halo, the star in the second version, the discs.
constexpr int FLARE_HALO_STEP = 0;
constexpr int FLARE_STAR_STEP = 1;
inline int flare_first_disc_step(const FlareState& s)
{
    return s.star_version ? 2 : 1;
}

// rand() / 32767: 0..1 inclusive.
inline double flare_random(FlareState& s)
{
    return s.random.next() / 32767.0;
}
