// The Transformation Parameters model: alignment angles in Z, X, Y order,
// the defaults and offered choices of each case, and the transform the
// entered values give.
#include "editors/common/transform_params.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ZxyAngles, RoundTripThroughTheAxes)
{
    const double cases[][3] = {{0, 0, 0},    {30, 0, 0},       {0, 45, 0},   {0, 0, 60},
                               {10, 20, 30}, {-45, 120, -170}, {89, -30, 15}};
    for (const auto& c : cases) {
        Axes axes;
        zxy_angles_to_axes(&axes, c);
        double back[3];
        axes_to_zxy_angles(&axes, back);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], c[i], 1e-3) << c[0] << " " << c[1] << " " << c[2];
    }
}

TEST(ZxyAngles, TurnAboutZComesFirst)
{
    // Z by 90 takes X to Y; X by 90 then takes that Y to Z.
    double degrees[3] = {90, 0, 90};
    Axes axes;
    zxy_angles_to_axes(&axes, degrees);
    EXPECT_NEAR(axes.X.x, 0, 1e-6);
    EXPECT_NEAR(axes.X.y, 0, 1e-6);
    EXPECT_NEAR(axes.X.z, 1, 1e-6);
}

TEST(ZxyAngles, DegenerateTiltPutsTheWholeTurnAboutY)
{
    // X turned by 90: the Y axis points along world Z, the Z and Y turns
    // share an axis; the answer carries all of it in Y.
    double degrees[3] = {90, 30, 0};
    Axes axes;
    zxy_angles_to_axes(&axes, degrees);
    double back[3];
    axes_to_zxy_angles(&axes, back);
    EXPECT_NEAR(back[0], 90, 1e-3);
    EXPECT_NEAR(back[1], 30, 1e-3);
    EXPECT_NEAR(back[2], 0, 1e-9);
}

TEST(TransformParamsDefaults, FromTheReferenceFrame)
{
    FrameSize ref{identity_frame(), {2, 3, 4}};
    double angles[3] = {10, 20, 30};
    zxy_angles_to_axes(&ref.frame.axes, angles);
    ref.frame.origin = {5, 6, 7};
    TransformParams p;
    transform_params_defaults(&p, &ref, nullptr, {});
    EXPECT_NEAR(p.angles[0], 10, 1e-3);
    EXPECT_NEAR(p.angles[1], 20, 1e-3);
    EXPECT_NEAR(p.angles[2], 30, 1e-3);
    EXPECT_EQ(p.size[2], 4);
    EXPECT_EQ(p.position[0], 5);
    double values[3];
    transform_params_values_for(&p, TP_SCALE, values);
    EXPECT_EQ(values[1], 1);
    transform_params_values_for(&p, TP_ROTATE, values);
    EXPECT_EQ(values[1], 0);
    transform_params_values_for(&p, TP_SIZE, values);
    EXPECT_EQ(values[1], 3);
    Vector first{9, 9, 9};
    transform_params_defaults(&p, &ref, &first, {4, 0, 0});
    EXPECT_EQ(p.position[0], 9);
}

TEST(TransformParamsDefaults, ChoicesOfeachCase)
{
    struct Case {
        TransformParamsCase which;
        int disabled, preset;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0},
        {{4, 0, 0}, TP_ALIGNMENT | TP_SIZE, TP_SEVENTH},
        {{1, 1, 0}, TP_SEVENTH, 0},
        {{1, 0, 1}, TP_SEVENTH, TP_SEVENTH},
    };
    FrameSize ref{identity_frame(), {1, 1, 1}};
    for (const Case& c : cases) {
        TransformParams p;
        transform_params_defaults(&p, &ref, nullptr, c.which);
        EXPECT_EQ(p.disabled, c.disabled);
        EXPECT_EQ(p.options, c.preset);
    }
}

TEST(TransformParamsBuild, NoChoiceDoesNothing)
{
    TransformParams p;
    FrameSize ref{identity_frame(), {1, 1, 1}};
    transform_params_defaults(&p, &ref, nullptr, {4, 0, 0});
    Transform tf;
    EXPECT_EQ(transform_params_build(&p, &tf), 0); // only the seventh box
    p.options |= TP_SIZE;                          // disabled in pick mode 4
    EXPECT_EQ(transform_params_build(&p, &tf), 0);
}

TEST(TransformParamsBuild, EachChoiceMovesTheReferenceAsEntered)
{
    FrameSize ref{identity_frame(), {1, 1, 1}};
    ref.frame.origin = {10, 0, 0};
    double turn[3] = {0, 0, 90};
    zxy_angles_to_axes(&ref.frame.axes, turn); // local X is world Y
    struct Case {
        int options, local;
        double v[3];
        Vector point;    // a point one unit along the reference's X axis ...
        Vector expected; // ... goes here
    };
    const Case cases[] = {
        {TP_TRANSLATE, 0, {1, 2, 3}, {10, 1, 0}, {11, 3, 3}},
        {TP_TRANSLATE, 1, {1, 0, 0}, {10, 1, 0}, {10, 2, 0}},
        {TP_POSITION, 0, {0, 0, 0}, {10, 1, 0}, {0, 1, 0}},
        {TP_ROTATE, 0, {0, 0, 90}, {10, 1, 0}, {9, 0, 0}},
        {TP_ALIGNMENT, 0, {0, 0, 0}, {10, 1, 0}, {11, 0, 0}},
        {TP_SCALE, 1, {3, 1, 1}, {10, 1, 0}, {10, 3, 0}},
        {TP_SIZE, 0, {2, 1, 1}, {10, 1, 0}, {10, 2, 0}},
        {TP_ROTATE | TP_TRANSLATE, 0, {0, 0, 90}, {10, 1, 0}, {9, 0, 90}},
    };
    for (const Case& c : cases) {
        TransformParams p;
        transform_params_defaults(&p, &ref, nullptr, {});
        p.options = c.options;
        p.local = c.local;
        for (int i = 0; i < 3; ++i)
            p.values[i] = c.v[i];
        Transform tf;
        ASSERT_EQ(transform_params_build(&p, &tf), 1);
        Vector q = c.point;
        transform_point(&tf, &q, &q);
        EXPECT_NEAR(q.x, c.expected.x, 1e-4) << "options " << c.options;
        EXPECT_NEAR(q.y, c.expected.y, 1e-4) << "options " << c.options;
        EXPECT_NEAR(q.z, c.expected.z, 1e-4) << "options " << c.options;
    }
}

} // namespace
