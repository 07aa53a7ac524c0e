// The transform record: identities, frame-to-frame transforms (an object
// turns about its own origin), size ratios, grid snapping and the point
// records.
#include "core/model/object_cache.h"
#include "editors/common/transform.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Builds a frame turned about world Z by the given degrees: X becomes (cos a, sin a, 0) and Y
// becomes (-sin a, cos a, 0), while Z comes unchanged from identity_frame(). At 90 degrees X is
// (0, 1, 0) and Y is (-1, 0, 0).
AxisFrame turned_frame(double degrees, Vector origin)
{
    // Degrees times pi/180 gives the radians that std::cos and std::sin expect.
    double a = degrees * 0.017453292519943295;
    AxisFrame f = identity_frame();
    vset(&f.axes.X, std::cos(a), std::sin(a), 0);
    vset(&f.axes.Y, -std::sin(a), std::cos(a), 0);
    f.origin = origin;
    return f;
}

// The 1e-4 tolerance absorbs the rounding of the float components after sines, cosines and matrix
// products.
void expect_near(const Vector& v, double x, double y, double z)
{
    EXPECT_NEAR(v.x, x, 1e-4);
    EXPECT_NEAR(v.y, y, 1e-4);
    EXPECT_NEAR(v.z, z, 1e-4);
}

TEST(TransformRecord, ConstructAndIdentityKeepTheirOwnFields)
{
    Transform tf;
    EXPECT_EQ(tf.rotation, 0);
    EXPECT_EQ(tf.scaling, 0);
    EXPECT_EQ(tf.axesOnly, 0);
    EXPECT_EQ(tf.reference, nullptr);
    tf.axesOnly = 1;
    tf.rotation = 1;
    tf.t[0] = 5;
    tf.scale[3] = 2;
    // transform_identity clears the translation and sets every scale entry, including the uniform
    // scale[3], back to 1. It leaves axesOnly alone, so a caller's mode survives
    // re-initialisation.
    transform_identity(&tf);
    EXPECT_EQ(tf.axesOnly, 1); // re-initialising leaves the caller's fields
    EXPECT_EQ(tf.rotation, 0);
    EXPECT_EQ(tf.t[0], 0.0);
    EXPECT_EQ(tf.scale[3], 1.0);
}

TEST(TransformFromFrames, IdenticalFramesGiveTheIdentity)
{
    const AxisFrame frames[] = {identity_frame(), turned_frame(30, {5, -7, 2}),
                                turned_frame(-120, {0, 0, 0})};
    for (const AxisFrame& f : frames) {
        Transform tf;
        // The equal-frame checks use exact equality, not a tolerance. The flags must therefore
        // come out 0 and transform_point must leave the point bit for bit. A nearly-identity
        // matrix built from rounded sines would fail here.
        transform_from_frames(&tf, &f, &f);
        EXPECT_EQ(tf.rotation, 0);
        EXPECT_EQ(tf.scaling, 0);
        Vector p{1.5f, -2.25f, 3.0f}, q;
        transform_point(&tf, &q, &p);
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
        EXPECT_EQ(q.z, p.z);
    }
}

TEST(TransformFromFrames, TurnKeepsTheOriginInPlace)
{
    // Both frames stand at (10, 0, 0): the object turns about its own
    // origin and does not jump towards the world origin.
    AxisFrame from = turned_frame(0, {10, 0, 0});
    AxisFrame to = turned_frame(90, {10, 0, 0});
    Transform tf;
    transform_from_frames(&tf, &from, &to);
    EXPECT_EQ(tf.rotation, 1);
    Vector o = from.origin, p{11, 0, 0};
    // The origin maps onto itself. The point one unit along from.X, at (11, 0, 0), lands one unit
    // along to.X, at (10, 1, 0).
    transform_point(&tf, &o, &o);
    transform_point(&tf, &p, &p);
    expect_near(o, 10, 0, 0);
    expect_near(p, 10, 1, 0);
    Vector x = from.axes.X;
    // transform_axis applies only the turn, without the translation, so X = (1, 0, 0) becomes (0,
    // 1, 0).
    transform_axis(&tf, &x, &x);
    expect_near(x, 0, 1, 0);
}

TEST(TransformFromFrames, PureMoveTranslatesOnly)
{
    AxisFrame from = turned_frame(45, {1, 2, 3});
    AxisFrame to = turned_frame(45, {4, 6, 3});
    Transform tf;
    transform_from_frames(&tf, &from, &to);
    // Equal axes with origins (1,2,3) and (4,6,3) give no rotation. A direction keeps its value,
    // and the world origin moves by the difference (3, 4, 0).
    EXPECT_EQ(tf.rotation, 0);
    Vector d{0, 1, 0};
    transform_axis(&tf, &d, &d);
    expect_near(d, 0, 1, 0);
    Vector p{0, 0, 0};
    transform_point(&tf, &p, &p);
    expect_near(p, 3, 4, 0);
}

// scale[3] is the cube root of the product of the three size ratios. Each of scale[0..2] is its
// ratio divided by that root. For the second row, ratios 8, 1, 1 give product 8 and root 2, so the
// entries are 4, 0.5, 0.5. When a ratio is 0 the product is 0, so scale[3] stays 1 and the raw
// ratios remain.
TEST(TransformFromFrameSizes, RatiosAndTheirCubeRoot)
{
    struct Case {
        Vector from, to;
        double x, y, z, uniform;
    };
    const Case cases[] = {
        {{1, 1, 1}, {2, 2, 2}, 1, 1, 1, 2},
        {{1, 2, 4}, {8, 2, 4}, 4, 0.5, 0.5, 2},
        {{0, 2, 2},
         {5, 4, 4},
         1 / std::cbrt(4.0),
         2 / std::cbrt(4.0),
         2 / std::cbrt(4.0),
         std::cbrt(4.0)},                   // a zero size gives the ratio 1.0
        {{1, 1, 1}, {0, 1, 1}, 0, 1, 1, 1}, // a size made zero: no cube root to share
    };
    for (const Case& c : cases) {
        FrameSize from{identity_frame(), c.from}, to{identity_frame(), c.to};
        Transform tf;
        transform_from_frame_sizes(&tf, &from, &to);
        EXPECT_EQ(tf.scaling, 1);
        EXPECT_NEAR(tf.scale[0], c.x, 1e-9);
        EXPECT_NEAR(tf.scale[1], c.y, 1e-9);
        EXPECT_NEAR(tf.scale[2], c.z, 1e-9);
        EXPECT_NEAR(tf.scale[3], c.uniform, 1e-9);
    }
}

TEST(TransformFromFrameSizes, ScalesAlongTheObjectAxesAboutItsOrigin)
{
    // The frame is turned 90 degrees at (5,5,0), so the object's X axis is world Y. Tripling size
    // X stretches only along world Y, about (5,5,0).
    FrameSize from{turned_frame(90, {5, 5, 0}), {1, 1, 1}};
    FrameSize to = from;
    to.size = {3, 1, 1};
    Transform tf;
    transform_from_frame_sizes(&tf, &from, &to);
    Vector p{5, 6, 0}; // one unit along the object's X axis (world Y)
    transform_point(&tf, &p, &p);
    // The point starts one unit from the origin along the object's X axis. After a ratio of 3 it
    // is three units away, so (5,6,0) becomes (5,8,0).
    expect_near(p, 5, 8, 0);
    Vector o{5, 5, 0};
    transform_point(&tf, &o, &o);
    expect_near(o, 5, 5, 0);
}

TEST(TransformRotation, AboutACentre)
{
    Vector axis{0, 0, 1}, centre{1, 1, 0};
    Transform tf;
    // A quarter turn about Z through (1,1,0): the offset (1,0,0) of p becomes (0,1,0), which puts
    // p at (1,2,0).
    transform_rotation(&tf, &axis, M_PI / 2, &centre);
    Vector p{2, 1, 0};
    transform_point(&tf, &p, &p);
    expect_near(p, 1, 2, 0);
}

TEST(TransformOrthonormalize, RowsBecomeUnitAndOrthogonal)
{
    Transform tf;
    tf.A[0][0] = 2;
    tf.A[1][0] = 1;
    tf.A[1][1] = 1;
    tf.A[2][2] = 3;
    Transform out;
    // The first row (2,0,0) is normalised to (1,0,0). The second row (1,1,0) loses its part along
    // the first, leaving (0,1,0). The third row (0,0,3) is scaled to unit length.
    transform_orthonormalize(&tf, &out);
    EXPECT_NEAR(out.A[0][0], 1, 1e-12);
    EXPECT_NEAR(out.A[1][0], 0, 1e-12);
    EXPECT_NEAR(out.A[1][1], 1, 1e-12);
    EXPECT_NEAR(out.A[2][2], 1, 1e-12);
}

TEST(SnapToGrid, RoundsHalvesAwayFromZero)
{
    struct Case {
        float in;
        double grid;
        float out;
    };
    // Each point is rounded to the nearest multiple of the grid, with halves going away from zero.
    // For example, 29/20 = 1.45 gives 20 and 31/20 = 1.55 gives 40, while 10/20 = 0.5 gives 20 and
    // -10 gives -20. The case 0.26/0.5 = 0.52 gives 0.5.
    const Case cases[] = {
        {0, 20, 0},         {9.9f, 20, 0},  {10, 20, 20}, {-10, 20, -20},
        {-9.9f, 20, 0},     {29, 20, 20},   {31, 20, 40}, {-31, 20, -40},
        {2.5f, 5, 5},       {-2.5f, 5, -5}, {7, 0, 7},    {7, -5, 7}, // grid <= 0: unchanged
        {0.26f, 0.5, 0.5f},
    };
    for (const Case& c : cases) {
        // z takes the negated input, so each case checks both signs in the same call.
        Vector p{c.in, c.in, -c.in};
        snap_to_grid(&p, c.grid);
        EXPECT_FLOAT_EQ(p.x, c.out) << c.in << " grid " << c.grid;
        EXPECT_FLOAT_EQ(p.z, -c.out) << c.in << " grid " << c.grid;
    }
}

TEST(PointRecords, SetMarksStaleAndCopyIsExact)
{
    CachePoint a{}, b{};
    Vector v{1, 2, 3};
    set_point(&a, &v);
    // set_point stores the world position and marks the record stale for the cache.
    EXPECT_TRUE(cache_point_is_stale(&a));
    EXPECT_EQ(a.world.y, 2.0f);
    a.depth = 7;
    copy_rec32(&b, &a);
    // The records are value-initialised, so the byte comparison over the whole record also covers
    // the field set by hand after set_point.
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
}

} // namespace
