// The Transformation Parameters model: alignment angles in Z, X, Y order,
// the defaults and offered choices of each case, and the transform the
// entered values give.
#include "editors/common/transform_params.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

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
    const double expected[TP_OPERATION_COUNT][3] = {{0, 0, 0},    {1, 1, 1}, {0, 0, 0},
                                                    {10, 20, 30}, {2, 3, 4}, {5, 6, 7}};
    for (int op = 0; op < TP_OPERATION_COUNT; ++op)
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p.defaults[op][i], expected[op][i], 1e-3) << op << " " << i;
            EXPECT_EQ(p.values[op][i], p.defaults[op][i]) << "values start at the defaults";
        }
    // Rotate, Scale and Size start local; Translate, Alignment, Position world.
    EXPECT_EQ(p.local, 0x13);
    EXPECT_EQ(p.current, -1);
    Vector first{9, 9, 9};
    transform_params_defaults(&p, &ref, &first, {4, 0, 0});
    EXPECT_EQ(p.defaults[TP_OP_POSITION][0], 9);
}

TEST(TransformParamsDefaults, ChoicesOfEachCase)
{
    struct Case {
        TransformParamsCase which;
        int disabled, preset, centreCaption;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, 0},
        {{4, 0, 0}, TP_ALIGNMENT | TP_SIZE, TP_SEVENTH, 1},
        {{11, 0, 0}, TP_SEVENTH, 0, 0},
        {{1, 1, 0}, TP_SEVENTH, 0, 0},
        {{1, 0, 1}, TP_SEVENTH, TP_SEVENTH, 0},
    };
    FrameSize ref{identity_frame(), {1, 1, 1}};
    for (const Case& c : cases) {
        TransformParams p;
        transform_params_defaults(&p, &ref, nullptr, c.which);
        EXPECT_EQ(p.disabled, c.disabled) << c.which.pickMode;
        EXPECT_EQ(p.result, c.preset) << c.which.pickMode;
        EXPECT_EQ(p.centreCaption, c.centreCaption) << c.which.pickMode;
    }
}

// The dialog's rules, a click at a time: checking one of a pair unchecks
// the other, unchecking resets the values, the current operation's World and
// Local choice and edits follow it.
TEST(TransformParamsRules, ClicksOnTheOperations)
{
    struct Step {
        int operation; // clicked, or -1 for World / -2 for Local
        bool checked;
        int result;      // after the step
        int current;     // after the step
        int local;       // the current operation's choice shown
        bool world, loc; // the choices offered
        bool edits;      // the edits enabled
    };
    const Step steps[] = {
        {TP_OP_ROTATE, true, TP_ROTATE, TP_OP_ROTATE, 1, true, true, true},
        {-1, false, TP_ROTATE, TP_OP_ROTATE, 0, true, true, true}, // World
        {TP_OP_ALIGNMENT, true, TP_ALIGNMENT, TP_OP_ALIGNMENT, 1, false, true, true},
        {TP_OP_TRANSLATE, true, TP_ALIGNMENT | TP_TRANSLATE, TP_OP_TRANSLATE, 0, true, true, true},
        {TP_OP_POSITION, true, TP_ALIGNMENT | TP_POSITION, TP_OP_POSITION, 0, true, false, true},
        {-2, false, TP_ALIGNMENT | TP_POSITION, TP_OP_POSITION, 0, true, false,
         true}, // Local refused
        {TP_OP_SIZE, false, TP_ALIGNMENT | TP_POSITION, TP_OP_SIZE, 1, false, true, false},
        // An object's size runs along its own axes: Scale is Local only.
        {TP_OP_SCALE, true, TP_ALIGNMENT | TP_POSITION | TP_SCALE, TP_OP_SCALE, 1, false, true,
         true},
        {-1, false, TP_ALIGNMENT | TP_POSITION | TP_SCALE, TP_OP_SCALE, 1, false, true,
         true}, // World refused
        {TP_OP_SIZE, true, TP_ALIGNMENT | TP_POSITION | TP_SIZE, TP_OP_SIZE, 1, false, true, true},
    };
    FrameSize ref{identity_frame(), {2, 2, 2}};
    TransformParams p;
    transform_params_defaults(&p, &ref, nullptr, {});
    int n = 0;
    for (const Step& s : steps) {
        if (s.operation == -1 || s.operation == -2)
            transform_params_choose_coords(&p, s.operation == -2);
        else
            transform_params_click(&p, s.operation, s.checked);
        const TransformParamsView v = transform_params_view(&p);
        EXPECT_EQ(p.result, s.result) << "step " << n;
        EXPECT_EQ(p.current, s.current) << "step " << n;
        EXPECT_EQ(v.local, s.local) << "step " << n;
        EXPECT_EQ(v.worldEnabled, s.world) << "step " << n;
        EXPECT_EQ(v.localEnabled, s.loc) << "step " << n;
        EXPECT_EQ(v.editsEnabled, s.edits) << "step " << n;
        ++n;
    }
    EXPECT_EQ(p.local & (1 << TP_OP_ROTATE), 0) << "World chosen for Rotate stays";
}

TEST(TransformParamsRules, UncheckingResetsTheValuesToTheDefaults)
{
    FrameSize ref{identity_frame(), {2, 3, 4}};
    TransformParams p;
    transform_params_defaults(&p, &ref, nullptr, {});
    transform_params_click(&p, TP_OP_SIZE, true);
    p.values[TP_OP_SIZE][0] = 7;
    transform_params_click(&p, TP_OP_SCALE, true); // unchecks Size, keeps its values
    EXPECT_EQ(p.values[TP_OP_SIZE][0], 7);
    transform_params_click(&p, TP_OP_SCALE, false);
    p.values[TP_OP_SCALE][1] = 5;
    transform_params_click(&p, TP_OP_SCALE, false);
    EXPECT_EQ(p.values[TP_OP_SCALE][1], 1);
}

TEST(TransformParamsBuild, NoChoiceDoesNothing)
{
    TransformParams p;
    FrameSize ref{identity_frame(), {1, 1, 1}};
    transform_params_defaults(&p, &ref, nullptr, {4, 0, 0});
    Transform tf;
    EXPECT_EQ(transform_params_build(&p, &tf), 0); // only the seventh box
    p.result |= TP_SIZE;                           // disabled in pick mode 4
    EXPECT_EQ(transform_params_build(&p, &tf), 0);
}

// Each operation has its own values: a pair member's values never act while
// the other is chosen, and the chosen operations combine.
TEST(TransformParamsBuild, ChosenOperationsCombineWithTheirOwnValues)
{
    FrameSize ref{identity_frame(), {1, 1, 1}};
    ref.frame.origin = {10, 0, 0};
    double turn[3] = {0, 0, 90};
    zxy_angles_to_axes(&ref.frame.axes, turn); // local X is world Y
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::array<double, 3>>> values; // clicked in order
        int local;       // local bits, -1 for the defaults
        Vector expected; // where the point one unit along local X goes
    };
    const Case cases[] = {
        {"translate", {{TP_OP_TRANSLATE, {1, 2, 3}}}, -1, {11, 3, 3}},
        {"translate local", {{TP_OP_TRANSLATE, {1, 0, 0}}}, 1 << TP_OP_TRANSLATE, {10, 2, 0}},
        {"position", {{TP_OP_POSITION, {0, 0, 0}}}, -1, {0, 1, 0}},
        {"rotate world", {{TP_OP_ROTATE, {0, 0, 90}}}, 0, {9, 0, 0}},
        {"alignment", {{TP_OP_ALIGNMENT, {0, 0, 0}}}, -1, {11, 0, 0}},
        {"scale", {{TP_OP_SCALE, {3, 1, 1}}}, -1, {10, 3, 0}},
        {"size", {{TP_OP_SIZE, {2, 1, 1}}}, -1, {10, 2, 0}},
        // Rotate with its zeros and Translate with (10, 0, 0): moves only.
        {"rotate 0 + translate 10",
         {{TP_OP_ROTATE, {0, 0, 0}}, {TP_OP_TRANSLATE, {10, 0, 0}}},
         -1,
         {20, 1, 0}},
        // Rotate 90 about Z with Translate at its zeros: turns only.
        {"rotate 90 + translate 0",
         {{TP_OP_ROTATE, {0, 0, 90}}, {TP_OP_TRANSLATE, {0, 0, 0}}},
         0,
         {9, 0, 0}},
        {"rotate + translate",
         {{TP_OP_ROTATE, {0, 0, 90}}, {TP_OP_TRANSLATE, {0, 0, 5}}},
         0,
         {9, 0, 5}},
        // Alignment 45 after Rotate 45: Rotate is unchecked, the turn is 45.
        {"rotate 45 then alignment 45",
         {{TP_OP_ROTATE, {0, 0, 45}}, {TP_OP_ALIGNMENT, {0, 0, 135}}},
         -1,
         {float(10 - std::sqrt(0.5)), float(std::sqrt(0.5)), 0}},
        {"size + position", {{TP_OP_SIZE, {2, 1, 1}}, {TP_OP_POSITION, {0, 0, 0}}}, -1, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        TransformParams p;
        transform_params_defaults(&p, &ref, nullptr, {});
        if (c.local >= 0)
            p.local = c.local;
        for (const auto& [op, v] : c.values) {
            transform_params_click(&p, op, true);
            for (int i = 0; i < 3; ++i)
                p.values[op][i] = v[i];
        }
        Transform tf;
        ASSERT_EQ(transform_params_build(&p, &tf), 1) << c.what;
        EXPECT_EQ(tf.axesOnly, 0) << c.what;
        Vector q{10, 1, 0};
        transform_point(&tf, &q, &q);
        EXPECT_NEAR(q.x, c.expected.x, 1e-4) << c.what;
        EXPECT_NEAR(q.y, c.expected.y, 1e-4) << c.what;
        EXPECT_NEAR(q.z, c.expected.z, 1e-4) << c.what;
    }
}

// Position puts the named point where typed: in pick mode 4 the first
// picked point, whatever the centre the points turn about.
TEST(TransformParamsBuild, PositionMovesThePositionPoint)
{
    FrameSize ref{identity_frame(), {1, 1, 1}};
    const Vector first{3, 4, 0};
    TransformParams p;
    transform_params_defaults(&p, &ref, &first, {4, 0, 0});
    transform_params_click(&p, TP_OP_ROTATE, true);
    p.values[TP_OP_ROTATE][2] = 90;
    p.local = 0;
    transform_params_click(&p, TP_OP_POSITION, true);
    p.values[TP_OP_POSITION][0] = 20;
    p.values[TP_OP_POSITION][1] = 0;
    Transform tf;
    ASSERT_EQ(transform_params_build(&p, &tf), 1);
    Vector q = first;
    transform_point(&tf, &q, &q);
    EXPECT_NEAR(q.x, 20, 1e-4);
    EXPECT_NEAR(q.y, 0, 1e-4);
    // Performed as offered, Position changes nothing.
    transform_params_defaults(&p, &ref, &first, {4, 0, 0});
    transform_params_click(&p, TP_OP_POSITION, true);
    ASSERT_EQ(transform_params_build(&p, &tf), 1);
    q = first;
    transform_point(&tf, &q, &q);
    EXPECT_NEAR(q.x, 3, 1e-5);
    EXPECT_NEAR(q.y, 4, 1e-5);
}

// Points can be scaled along the world axes or the object's own: World and
// Local are both offered for Scale in pick mode 4, and the choice decides
// the result. The object is turned 90 degrees about Z (local X is world Y)
// with its origin at (10, 0, 0), about which the points scale.
TEST(TransformParamsBuild, PointsScaleInWorldOrLocalCoordinates)
{
    FrameSize ref{identity_frame(), {1, 1, 1}};
    ref.frame.origin = {10, 0, 0};
    double turn[3] = {0, 0, 90};
    zxy_angles_to_axes(&ref.frame.axes, turn);
    const Vector first{11, 0, 0};
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::array<double, 3>>> values; // clicked in order
        int worldScale;                                            // World chosen for Scale
        Vector alongX, alongY; // where (11, 0, 0) and (10, 1, 0) go
    };
    const Case cases[] = {
        {"scale world", {{TP_OP_SCALE, {2, 1, 1}}}, 1, {12, 0, 0}, {10, 1, 0}},
        {"scale local", {{TP_OP_SCALE, {2, 1, 1}}}, 0, {11, 0, 0}, {10, 2, 0}},
        {"scale world, uneven", {{TP_OP_SCALE, {2, 3, 0.5}}}, 1, {12, 0, 0}, {10, 3, 0}},
        {"rotate then scale world",
         {{TP_OP_ROTATE, {0, 0, 90}}, {TP_OP_SCALE, {2, 1, 1}}},
         1,
         {10, 1, 0},
         {8, 0, 0}},
        {"scale world then translate",
         {{TP_OP_SCALE, {2, 1, 1}}, {TP_OP_TRANSLATE, {0, 0, 5}}},
         1,
         {12, 0, 5},
         {10, 1, 5}},
        {"scale world then position",
         {{TP_OP_SCALE, {2, 1, 1}}, {TP_OP_POSITION, {20, 0, 0}}},
         1,
         {20, 0, 0},
         {18, 1, 0}},
    };
    for (const Case& c : cases) {
        TransformParams p;
        transform_params_defaults(&p, &ref, &first, {4, 0, 0});
        p.local = 0; // Rotate and Translate in world coordinates
        for (const auto& [op, v] : c.values) {
            transform_params_click(&p, op, true);
            for (int i = 0; i < 3; ++i)
                p.values[op][i] = v[i];
            if (op == TP_OP_SCALE) {
                const TransformParamsView view = transform_params_view(&p);
                EXPECT_TRUE(view.worldEnabled && view.localEnabled) << c.what;
                transform_params_choose_coords(&p, 1);
                if (c.worldScale) {
                    EXPECT_EQ(transform_params_choose_coords(&p, 0), 1) << c.what;
                }
                EXPECT_EQ(transform_params_view(&p).local, c.worldScale ? 0 : 1) << c.what;
            }
        }
        Transform tf;
        ASSERT_EQ(transform_params_build(&p, &tf), 1) << c.what;
        EXPECT_EQ(tf.axesOnly, 0) << c.what;
        const std::pair<Vector, Vector> points[] = {{Vector{11, 0, 0}, c.alongX},
                                                    {Vector{10, 1, 0}, c.alongY}};
        for (const auto& [from, to] : points) {
            Vector q = from;
            transform_point(&tf, &q, &q);
            EXPECT_NEAR(q.x, to.x, 1e-4) << c.what;
            EXPECT_NEAR(q.y, to.y, 1e-4) << c.what;
            EXPECT_NEAR(q.z, to.z, 1e-4) << c.what;
        }
    }
}

TEST(TransformParamsBuild, TheBoxMovesAxesOnlyOutsidePointsMode)
{
    FrameSize ref{identity_frame(), {1, 1, 1}};
    for (int mode : {1, 4}) {
        TransformParams p;
        transform_params_defaults(&p, &ref, nullptr, {mode, 0, 0});
        transform_params_click(&p, TP_OP_TRANSLATE, true);
        p.result |= TP_SEVENTH;
        Transform tf;
        ASSERT_EQ(transform_params_build(&p, &tf), 1);
        EXPECT_EQ(tf.axesOnly, mode == 4 ? 0 : 1) << mode;
    }
}

} // namespace
