// What Add Points builds from a spline object's closed outlines: the values
// of the Bevel/Extrude Parameters dialog, the six bevel profiles, and the
// build record the extrusion reads.
//
// A profile is a list of rings, one per profile point (kind, x, y): x is the
// share of the full width (0 inset by one bevel width, 1 full width), y the
// distance from the cap plane (1 on the plane, 0 one bevel depth inside).
// Kind bit 0 marks the ring's outline edges sharp, bit 1 the edges that
// join the ring's corners to the neighbouring ring.
#pragma once

#include <cstdint>
#include <span>

enum BevelProfileIndex {
    BEVEL_NONE = 0,
    BEVEL_FLAT = 1,
    BEVEL_ROUND = 2,
    BEVEL_ROUTE = 3,
    BEVEL_RAISE = 4,
    BEVEL_ROUND2 = 5,
    BEVEL_PROFILE_COUNT = 6,
};

struct BevelProfilePoint {
    int kind;
    float x;
    float y;
};

// The profile of a radio index (0-5; anything else: No Bevel).
std::span<const BevelProfilePoint> bevel_profile(int index);

// The profile names in radio order: "No Bevel", "Flat", ...
const char* bevel_profile_name(int index);

// The dialog's values, kept by the editor between builds.
struct BevelExtrudeParams {
    double extrudeDepth = 20.0;
    double bevelDepth = 5.0;
    double bevelWidth = 5.0;
    double extraWidth = 5.0;
    int extrudeIt = 1;
    int frontFaces = 1;
    int backFaces = 1;
    int frontBevel = BEVEL_FLAT;
    int backBevel = BEVEL_FLAT;
};

// Build record flag bits.
constexpr uint16_t SPLINE_BUILD_FRONT_FACES = 0x01;
constexpr uint16_t SPLINE_BUILD_BACK_FACES = 0x02;
constexpr uint16_t SPLINE_BUILD_SHARP_SIDES = 0x08;    // corner edges of the sides sharp
constexpr uint16_t SPLINE_BUILD_MIDDLE_RING = 0x10;    // a ring between the bevels
constexpr uint16_t SPLINE_BUILD_MIDDLE_SHARP = 0x20;   // the middle ring's outline edges sharp
constexpr uint16_t SPLINE_BUILD_MIDDLE_CORNERS = 0x80; // its corner edges to the back sharp

struct SplineBuild {
    uint16_t flags = 0;
    uint16_t frontRings = 1;
    uint16_t backRings = 0;
    std::span<const BevelProfilePoint> frontProfile;
    std::span<const BevelProfilePoint> backProfile;
    float frontWidth = 0.0f;
    float backWidth = 0.0f;
    float middleWidth = 0.0f;
    float frontBevelWidth = 0.0f;
    float backBevelWidth = 0.0f;
    float frontPlane = 0.0f;
    float backPlane = 0.0f;
    float frontBevelDepth = 0.0f;
    float backBevelDepth = 0.0f;
};

// The build record of the dialog's values. With Extrude It the caps lie at
// -depth/2 and +depth/2 with the chosen profiles and the extra width;
// without it one flat ring at 0 with the front faces only.
SplineBuild spline_build_from(const BevelExtrudeParams& params);

// The rings of a build: front and back rings, and the middle ring.
int spline_build_rings(const SplineBuild& build);

// Where ring r lies: its width offset, its plane (y) and its profile kind.
struct SplineRing {
    float width;
    float plane;
    int kind;
    bool middle;
};
SplineRing spline_ring(const SplineBuild& build, int r);
