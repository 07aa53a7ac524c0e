/*
 * Tests the frame helpers: moving points and whole frames between world and a frame's local
 * coordinates, the axes-to-point maps, orthonormalisation and rotation. sample_frame builds one
 * fixed frame from an origin and three angles through angles_to_axis, so the tests share a
 * non-identity starting frame. Most tests convert one way, convert back and compare within a
 * tolerance that allows for float rounding. The last test instead requires exact float results.
 */
#include "core/kernel/axis_frame.h"
#include "core/kernel/rotation.h"

#include "tests/core/math_test_support.h"

#include <gtest/gtest.h>

namespace {

// The origin and angles are fixed, so every test that calls this starts from the same frame.
AxisFrame sample_frame()
{
    AxisFrame frame;
    frame.origin = {10, -20, 5};
    Vector angles{30, -40, 75};
    angles_to_axis(&frame.axes, &angles);
    return frame;
}

} // namespace

TEST(AxisFrame, PointsRoundTripThroughAFrame)
{
    AxisFrame frame = sample_frame();
    Vector world{3, 7, -11};
    Vector local;
    world_to_local(&local, &frame, &world);
    Vector back;
    local_to_world(&back, &local, &frame);
    // The 1e-4 tolerance covers float rounding on coordinates up to about 20 in size.
    expect_vector_near(back, world, 1e-4);
}

TEST(AxisFrame, AxesToPointAndPointToAxesAreInverse)
{
    Axes axes = sample_frame().axes;
    Vector coords{1, 2, 3};
    Vector point;
    axes_to_point(&point, &coords, &axes);
    Vector again;
    point_to_axes(&again, &axes, &point);
    expect_vector_near(again, coords, 1e-5);

    Vector x_only{1, 0, 0};
    axes_to_point(&point, &x_only, &axes);
    // A coordinate of exactly 1 on X and 0 elsewhere must give X itself with no rounding, hence a
    // tolerance of 0.
    expect_vector_near(point, axes.X, 0);
}

TEST(AxisFrame, FramesRoundTripAndStayOrthonormal)
{
    AxisFrame reference = sample_frame();
    AxisFrame g;
    g.origin = {1, 2, 3};
    Vector angles{-10, 20, 130};
    angles_to_axis(&g.axes, &angles);

    AxisFrame local;
    frame_to_local(&local, &reference, &g);
    // frame_to_local must keep the axes orthonormal. This is checked before the frame is converted
    // back.
    expect_orthonormal(local.axes, 1e-6);
    AxisFrame world;
    frame_to_world(&world, &local, &reference);
    expect_vector_near(world.origin, g.origin, 1e-4);
    expect_axes_near(world.axes, g.axes, 1e-5);

    // The destination may be one of the sources.
    AxisFrame same = g;
    frame_to_local(&same, &reference, &same);
    frame_to_world(&same, &same, &reference);
    expect_axes_near(same.axes, g.axes, 1e-5);
}

TEST(AxisFrame, RelativeAndMulOrthoAreInverse)
{
    AxisFrame reference = sample_frame();
    Axes axes = identity_axes();
    Axes relative;
    // Taking the axes relative to the reference and then multiplying by the reference must give
    // back the identity axes.
    axes_relative_ortho(&relative, &reference, &axes);
    Axes back;
    axes_mul_ortho(&back, &relative, &reference);
    expect_axes_near(back, axes, 1e-5);
}

TEST(AxisFrame, OrthonormalisationOrderDecidesWhichAxisKeepsItsDirection)
{
    // A skewed triad: after Z, X, Y only Z keeps its direction; after Y, Z, X
    // only Y does.
    Axes skew{{1, 0.2f, 0}, {0, 1, 0.3f}, {0.1f, 0, 1}};
    Axes zxy = skew;
    orthonormalize_zxy(&zxy);
    Vector z = skew.Z;
    vnormalize(&z);
    expect_vector_near(zxy.Z, z, 1e-7);
    expect_orthonormal(zxy, 1e-6);

    Axes yzx = skew;
    orthonormalize_yzx(&yzx);
    Vector y = skew.Y;
    vnormalize(&y);
    expect_vector_near(yzx.Y, y, 1e-7);
    expect_orthonormal(yzx, 1e-6);
}

TEST(AxisFrame, RotateTurnsTheAxesButNotTheOrigin)
{
    AxisFrame frame = identity_frame();
    frame.origin = {1, 2, 3};
    Vector axis{0, 0, 1};
    // The expected axes are a quarter turn about Z: X goes to +Y and Y goes to -X. The origin is
    // left unchanged.
    frame_rotate(&frame, &axis, 0.0, 1.0);
    expect_vector_near(frame.origin, {1, 2, 3}, 0);
    expect_axes_near(frame.axes, Axes{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, 1e-7);

    // Rotating about one of the frame's own axes.
    frame_rotate(&frame, &frame.axes.Z, 0.0, -1.0);
    expect_axes_near(frame.axes, identity_axes(), 1e-7);
}

// Each component is rounded to float when stored, and the next step works on
// the rounded value; an optimised build once went on with the unrounded
// double and gave X.x = 0.0680197179 and a Y off by 2e-5.
TEST(AxisFrame, OrthonormalisationWorksOnTheStoredFloats)
{
    Axes axes{{-0.24847471714019775f, 4.458333969116211f, 2.0500848293304443f},
              {0.5537809133529663f, -4.993768215179443f, -0.6837894916534424f},
              {1.1071914434432983f, -4.515497207641602f, 2.914055109024048f}};
    orthonormalize_zxy(&axes);
    const Axes expected{{0x1.169bdcp-4f, 0x1.1afbaep-1f, 0x1.a94442p-1f},
                        {-0x1.f4428p-1f, -0x1.0ce8e6p-3f, 0x1.574522p-3f},
                        {0x1.9d40f2p-3f, -0x1.a558c2p-1f, 0x1.0fea04p-1f}};
    // The components are compared with EXPECT_EQ, not a tolerance, so every float must match bit
    // for bit.
    const Vector* got[] = {&axes.X, &axes.Y, &axes.Z};
    const Vector* want[] = {&expected.X, &expected.Y, &expected.Z};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i]->x, want[i]->x) << "axis " << i;
        EXPECT_EQ(got[i]->y, want[i]->y) << "axis " << i;
        EXPECT_EQ(got[i]->z, want[i]->z) << "axis " << i;
    }
}
