/*
 * Tests for the rotation and blend routines: rotation vectors and angle triples converted to
 * orthonormal triads and back, triad interpolation, vector slerp, and the byte, float, vector and
 * frame blends. turn_about builds a triad from an axis and an angle in radians, and many tests use
 * it as their expected value. expect_triad_round_trip compares triads, not values, so a value that
 * reads back in a different form that gives the same triad still passes. The blend tests check
 * results at both ends, at points between them, and for t outside 0..1.
 */
#include "core/kernel/blend.h"
#include "core/kernel/rotation.h"

#include "tests/core/math_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The axis is a local copy, so normalizing it leaves the caller's vector alone. After normalizing,
// the rotation vector's length is exactly the angle. For example, {1, 2, 3} becomes a unit vector,
// which is then scaled to 0.7.
Axes turn_about(Vector axis, double angle)
{
    vnormalize(&axis);
    Vector rotation;
    vscale(&rotation, angle, &axis);
    Axes axes;
    rotation_to_axes(&axes, &rotation);
    return axes;
}

// The triad made from value, read back and made again, is the same triad.
void expect_triad_round_trip(const Vector& value, void (*to_axes)(Axes*, const Vector*),
                             void (*from_axes)(Vector*, const Axes*))
{
    Axes axes;
    to_axes(&axes, &value);
    // The first pass must already give a proper rotation. The looser 1e-5 on the rebuilt triad
    // allows for the error added by one more read and rebuild.
    expect_orthonormal(axes, 1e-6);
    Vector back;
    from_axes(&back, &axes);
    Axes again;
    to_axes(&again, &back);
    expect_axes_near(again, axes, 1e-5);
}

} // namespace

TEST(Rotation, IdentityAndHalfTurnAboutZ)
{
    Vector rotation;
    Axes identity = identity_axes();
    axes_to_rotation(&rotation, &identity);
    // Tolerance 0: the identity must read back as an exactly zero rotation vector, and a zero
    // vector must build the exact identity.
    expect_vector_near(rotation, {0, 0, 0}, 0);

    // Rows are X, Y, Z. X and Y are flipped and Z is kept, which is a half turn about +Z, so it
    // should read back as pi along z.
    Axes half{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    axes_to_rotation(&rotation, &half);
    expect_vector_near(rotation, {0, 0, static_cast<float>(kPi)}, 1e-6);

    Vector zero{0, 0, 0};
    Axes axes;
    rotation_to_axes(&axes, &zero);
    expect_axes_near(axes, identity, 0);
}

TEST(Rotation, RotationVectorsRoundTrip)
{
    // Angles on both sides of the 45-degree switch of the angle formula and
    // beyond 90 degrees, where the angle is taken from pi.
    const Vector rotations[] = {
        {0.3f, 0, 0},         {0, -1.2f, 0},       {0, 0, 1.5707963f},  {0.5f, 0.5f, 0.5f},
        {-1.0f, 2.0f, 0.5f},  {0, 0, 3.0f},        {2.0f, -2.0f, 1.0f}, {0.01f, 0, 0.02f},
        {0, 0, 3.1415926f},   {0, -3.1415926f, 0}, {1.8137994f, 1.8137994f, 1.8137994f},
    };
    for (const Vector& rotation : rotations)
        expect_triad_round_trip(rotation, rotation_to_axes, axes_to_rotation);
}

TEST(Rotation, QuarterTurnAboutZIsRightHanded)
{
    Vector rotation{0, 0, static_cast<float>(kPi / 2)};
    Axes axes;
    rotation_to_axes(&axes, &rotation);
    // A quarter turn about +Z sends X to +Y and Y to -X. A left-handed convention would give X =
    // (0, -1, 0) instead.
    expect_axes_near(axes, Axes{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, 1e-7);
}

TEST(Rotation, AnglesRoundTripWhileYIsNotVertical)
{
    // The values read as degrees: 90 in the first angle makes Y vertical in the next test. None of
    // these has a vertical Y, so each triple is expected to come back in a form that rebuilds the
    // same triad.
    const Vector angles[] = {
        {0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {-24.0948f, 0, 26.5651f},
        {10, -120, 170}, {-80, 30, -45}, {45, 150, 90},
    };
    for (const Vector& a : angles)
        expect_triad_round_trip(a, angles_to_axis, axis_to_angles);
}

TEST(Rotation, AnglesOfAVerticalYPutTheTurnInTheThirdAngle)
{
    Vector up{90, 0, 0};
    Axes axes;
    angles_to_axis(&axes, &up);
    Vector back;
    axis_to_angles(&back, &axes);
    // With Y vertical, the second angle comes back exactly zero, so the whole turn must sit in the
    // third angle. The triad rebuilt from it must still match.
    EXPECT_NEAR(back.x, 90.0, 1e-3);
    EXPECT_EQ(back.y, 0.0f);
    Axes again;
    angles_to_axis(&again, &back);
    expect_axes_near(again, axes, 1e-5);
}

TEST(Rotation, InterpolateEndsAtBothTriadsAlsoForAHalfTurn)
{
    Axes a;
    Vector a_angles{20, -35, 60};
    angles_to_axis(&a, &a_angles);
    const Axes half = turn_about({0, 0, 1}, kPi);
    // Each target is a turn relative to a, applied by axes_mul. The two half turns have a zero
    // antisymmetric part (sin pi = 0), so their axis has to be found another way.
    const Axes targets[] = {
        turn_about({1, 2, 3}, 0.7),
        turn_about({0, 1, 0}, kPi / 2),
        turn_about({1, -1, 0.5f}, 2.5),
        half,
        turn_about({1, 0, 0}, kPi),
    };
    for (const Axes& relative : targets) {
        Axes b;
        axes_mul(&b, &relative, &a);
        Axes result;
        axes_interpolate(&result, &a, &b, 0.0);
        expect_axes_near(result, a, 1e-5);
        axes_interpolate(&result, &a, &b, 1.0);
        expect_axes_near(result, b, 1e-5);
        axes_interpolate(&result, &a, &b, 0.5);
        // Halfway, the result only has to stay a proper rotation. For a half turn, either
        // direction of travel is accepted.
        expect_orthonormal(result, 1e-6);
    }
}

TEST(Rotation, InterpolateHalfwayTurnsHalfTheAngle)
{
    Axes a = identity_axes();
    Axes b = turn_about({0, 0, 1}, kPi / 2);
    Axes result;
    axes_interpolate(&result, &a, &b, 0.5);
    // Identity to a quarter turn about Z, taken halfway, should be an eighth turn about Z.
    expect_axes_near(result, turn_about({0, 0, 1}, kPi / 4), 1e-6);

    // Beyond 90 degrees the axis comes from the symmetric part.
    b = turn_about({0, 1, 0}, 2.4);
    axes_interpolate(&result, &a, &b, 0.5);
    // 2.4 rad is about 137.5 degrees, so the expected halfway point is 1.2 rad about the same
    // axis.
    expect_axes_near(result, turn_about({0, 1, 0}, 1.2), 1e-5);
}

TEST(Rotation, SlerpTurnsTheDirectionAndBlendsTheLength)
{
    Vector a{1, 0, 0};
    Vector b{0, 3, 0};
    Vector result;
    vector_slerp(&result, &a, &b, 0.5);
    // The direction turns to 45 degrees and the length blends linearly from 1 to 3, giving 2. Each
    // component is then 2 * sqrt(0.5), about 1.414.
    double half = std::sqrt(0.5) * 2.0;
    expect_vector_near(result, {static_cast<float>(half), static_cast<float>(half), 0}, 1e-6);
    vector_slerp(&result, &a, &b, 0.0);
    expect_vector_near(result, a, 1e-7);
    vector_slerp(&result, &a, &b, 1.0);
    expect_vector_near(result, b, 1e-6);

    // Same direction: only the length changes.
    Vector longer{4, 0, 0};
    vector_slerp(&result, &a, &longer, 0.5);
    // Lengths 1 and 4, taken halfway, give 2.5 along the shared direction.
    expect_vector_near(result, {2.5f, 0, 0}, 1e-6);
}

TEST(Blend, BytesStepInSixteenthsOfAByteAndHitBothEnds)
{
    struct Case {
        double t;
        unsigned char expected[4];
    };
    const unsigned char from[4] = {0, 255, 100, 7};
    const unsigned char to[4] = {255, 0, 200, 7};
    // Worked values: a quarter of the way from 0 to 255 is 63.75, expected 64. Going down, 255 -
    // 63.75 = 191.25, expected 191. Halfway, both directions land on 128. t beyond either end,
    // including huge and infinite t, pins to that end, and NaN gives the start bytes. Byte 3 has
    // equal ends and must stay 7 for every t.
    const Case cases[] = {
        {0.0, {0, 255, 100, 7}},
        {1.0, {255, 0, 200, 7}},
        {0.5, {128, 128, 150, 7}},
        {0.25, {64, 191, 125, 7}},
        {-1.0, {0, 255, 100, 7}},
        {2.0, {255, 0, 200, 7}},
        {1e12, {255, 0, 200, 7}},
        {-1e12, {0, 255, 100, 7}},
        {std::numeric_limits<double>::infinity(), {255, 0, 200, 7}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 255, 100, 7}},
    };
    for (const Case& c : cases) {
        unsigned char bytes[4] = {from[0], from[1], from[2], from[3]};
        // The blend is written in place into the first buffer, so each case starts from a fresh
        // copy of from.
        bytes_lerp(bytes, to, c.t, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bytes[i], c.expected[i]) << "t " << c.t << " byte " << i;
    }
}

TEST(Blend, FloatsVectorsAndFrames)
{
    float a[3] = {0, 10, -4};
    const float b[3] = {1, 20, 4};
    // In place: 0 to 1 gives 0.25, 10 to 20 gives 12.5, and -4 to 4 gives -2 at t = 0.25.
    floats_lerp(a, b, 0.25, 3);
    EXPECT_FLOAT_EQ(a[0], 0.25f);
    EXPECT_FLOAT_EQ(a[1], 12.5f);
    EXPECT_FLOAT_EQ(a[2], -2.0f);

    Vector v;
    Vector from{0, 0, 0};
    Vector to{2, 4, 8};
    // Tolerance 0: 0.75 of (2, 4, 8) is exact in float.
    vector_lerp(&v, &from, &to, 0.75);
    expect_vector_near(v, {1.5f, 3, 6}, 0);

    FrameSize start{identity_frame(), {1, 1, 1}};
    FrameSize end{{{10, 0, 0}, turn_about({0, 0, 1}, kPi / 2)}, {3, 5, 7}};
    FrameSize blended = start;
    // Origin and size blend linearly, to (5, 0, 0) and (2, 3, 4). The axes blend by turning, so
    // halfway to a quarter turn gives an eighth turn, not a component-wise average.
    frame_size_lerp(&blended, &end, 0.5);
    expect_vector_near(blended.frame.origin, {5, 0, 0}, 1e-6);
    expect_vector_near(blended.size, {2, 3, 4}, 1e-6);
    expect_axes_near(blended.frame.axes, turn_about({0, 0, 1}, kPi / 4), 1e-6);

    AxisFrame frame;
    frame_lerp(&frame, &start.frame, &end.frame, 1.0);
    // At t = 1 the origin must equal the end exactly, while the axes are allowed rounding error.
    expect_vector_near(frame.origin, end.frame.origin, 0);
    expect_axes_near(frame.axes, end.frame.axes, 1e-6);
}
