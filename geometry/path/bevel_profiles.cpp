/*
 * Holds the six bevel profiles as constant point tables, each with a name and a flag for whether
 * it keeps the side corners sharp. It also turns the dialog's values into a SplineBuild, whose
 * rings spline_ring lays out front first, then the optional middle ring, then the back.
 */
#include "geometry/path/bevel_profiles.h"

namespace {

constexpr BevelProfilePoint kNoBevel[] = {{3, 1.0f, 1.0f}};
constexpr BevelProfilePoint kFlat[] = {{3, 0.0f, 1.0f}, {3, 1.0f, 0.0f}};
constexpr BevelProfilePoint kRound[] = {
    {1, 0.0f, 1.0f}, {0, 0.5f, 1.0f}, {0, 1.0f, 0.5f}, {1, 1.0f, 0.0f}};
constexpr BevelProfilePoint kRoute[] = {{3, 0.0f, 1.0f}, {0, 0.3f, 0.3f}, {3, 1.0f, 0.0f}};
constexpr BevelProfilePoint kRaise[] = {{3, 0.0f, 0.0f}, {1, 0.0f, 1.0f}, {3, 1.0f, 1.0f}};
constexpr BevelProfilePoint kRound2[] = {{1, 0.0f, 1.0f}, {0, 1.0f, 0.0f}};

struct Profile {
    const char* name;
    std::span<const BevelProfilePoint> points;
    bool sharpSides; // the sides' corner edges stay sharp next to it
};

constexpr Profile kProfiles[BEVEL_PROFILE_COUNT] = {
    {"No Bevel", kNoBevel, true}, {"Flat", kFlat, true},   {"Round", kRound, false},
    {"Route", kRoute, true},      {"Raise", kRaise, true}, {"Round2", kRound2, false},
};

const Profile& profile(int index)
{
    // Negative or too large indices, for example 7, select No Bevel, so the returned entry always
    // lies in the table.
    return kProfiles[index >= 0 && index < BEVEL_PROFILE_COUNT ? index : BEVEL_NONE];
}

} // namespace

std::span<const BevelProfilePoint> bevel_profile(int index)
{
    return profile(index).points;
}

const char* bevel_profile_name(int index)
{
    return profile(index).name;
}

SplineBuild spline_build_from(const BevelExtrudeParams& p)
{
    SplineBuild b;
    b.frontBevelWidth = b.backBevelWidth = float(p.bevelWidth);
    b.frontBevelDepth = b.backBevelDepth = float(p.bevelDepth);
    // Ring 0 then lies at width 0 - (1 - 1)·w = 0 on plane 0. The bevel sizes copied above stay in
    // the record.
    if (!p.extrudeIt) {
        b.flags = p.frontFaces ? SPLINE_BUILD_FRONT_FACES : 0;
        b.frontRings = 1;
        b.backRings = 0;
        b.frontProfile = b.backProfile = bevel_profile(BEVEL_NONE);
        return b;
    }
    if (p.frontFaces)
        b.flags |= SPLINE_BUILD_FRONT_FACES;
    if (p.backFaces)
        b.flags |= SPLINE_BUILD_BACK_FACES;
    // A sharp-sided profile on either cap makes the sides sharp for the whole build.
    if (profile(p.frontBevel).sharpSides || profile(p.backBevel).sharpSides)
        b.flags |= SPLINE_BUILD_SHARP_SIDES;
    b.frontProfile = bevel_profile(p.frontBevel);
    b.backProfile = bevel_profile(p.backBevel);
    // Each profile point is one ring, so Round gives four rings.
    b.frontRings = uint16_t(b.frontProfile.size());
    b.backRings = uint16_t(b.backProfile.size());
    b.frontWidth = b.backWidth = b.middleWidth = float(p.extraWidth);
    b.frontPlane = float(-p.extrudeDepth / 2.0);
    b.backPlane = float(p.extrudeDepth / 2.0);
    return b;
}

int spline_build_rings(const SplineBuild& b)
{
    return b.frontRings + b.backRings + ((b.flags & SPLINE_BUILD_MIDDLE_RING) ? 1 : 0);
}

SplineRing spline_ring(const SplineBuild& b, int r)
{
    const int rings = spline_build_rings(b);
    // j counts from the back end, so the back profile is read from the last ring inward: with 2
    // front and 2 back rings, ring 3 is back point 0.
    const int j = rings - 1 - r;
    if (r < b.frontRings && r < int(b.frontProfile.size())) {
        const BevelProfilePoint& pt = b.frontProfile[r];
        // Default Flat, width 5, bevel 5, depth 20: point (0, 1) gives width 0 on plane -10, and
        // point (1, 0) gives width 5 on plane -5.
        return {b.frontWidth - (1.0f - pt.x) * b.frontBevelWidth,
                b.frontPlane + (1.0f - pt.y) * b.frontBevelDepth, pt.kind, false};
    }
    if (j < b.backRings && j < int(b.backProfile.size())) {
        const BevelProfilePoint& pt = b.backProfile[j];
        return {b.backWidth - (1.0f - pt.x) * b.backBevelWidth,
                b.backPlane - (1.0f - pt.y) * b.backBevelDepth, pt.kind, false};
    }
    // This serves the middle ring, and also any ring a profile shorter than its ring count leaves
    // uncovered.
    const int kind = (b.flags & SPLINE_BUILD_MIDDLE_SHARP) ? 1 : 0;
    return {b.middleWidth, (b.frontPlane + b.backPlane) / 2.0f, kind, true};
}
