/*
 * Checks the shape deformations point by point against expected positions: each case turns a
 * DeformParams into a DeformSetup with deform_setup, or into one from a drag with
 * interactive_deform_setup, and then moves a copied point with deform_world_point. Every test uses
 * the identity frame and a 10 × 10 × 100 size, so the deformed range is the length axis from 0 to
 * 100 unless begin_end narrows it. Further tests cover a range of no length, a moved reference
 * frame, the pick modes of deform_objects and the values each dialog opens with.
 */
#include "geometry/mesh/deform.h"

#include "geometry/mesh/deform_objects.h"
#include "tests/geometry/mesh/shaping_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const AxisFrame kIdentity = identity_frame();
const Vector kSize{10, 10, 100}; // L = 100 on the default length axis Z

struct DeformCase {
    const char* name;
    DeformParams params;
    Vector before;
    Vector after;
};

// Starts from the kind's defaults and forces DEFORM_ENTIRE_AXIS, so the range is the whole length
// [0, L] whatever the default limits are; shear's default limits and smooth both differ from the
// other kinds.
DeformParams with(int kind, double amount, int axis = 0, int smooth = 0)
{
    DeformParams p = deform_defaults(kind);
    p.amount = amount;
    p.axis = axis;
    p.smooth = smooth;
    p.limits = DEFORM_ENTIRE_AXIS;
    return p;
}

// Switches to an explicit range; the "30..10" cases show that a begin above the end still gives
// the range [10, 30].
DeformParams begin_end(DeformParams p, double begin, double end)
{
    p.limits = DEFORM_BEGIN_END;
    p.begin = begin;
    p.end = end;
    return p;
}

// The default length axis is 2 (Z), as DeformDefaults checks, so this is the only way the cases
// deform along X.
DeformParams length_x(DeformParams p)
{
    p.length_axis = 0;
    return p;
}

constexpr float R = 0.70710678f; // cos 45°

TEST(Deformations, MovePointsAsTheFormulasSay)
{
    // Worked numbers: stretch maps z = 100 to 50 + 1.5·50 = 125. Smooth taper at a quarter gives
    // 2·(1 − 0.5·0.1464466) = 1.8535534, where 0.1464466 = (1 − cos 45°)/2 replaces the linear
    // 0.25. Pinch measures from the nearer end over L/2, so z = 12.5 takes the same smoothed
    // fraction. Bend rises linearly from 0 at both ends to the full amount in the middle.
    const DeformCase cases[] = {
        // Stretch k = 1.5 about the middle of [0, 100]; beyond the range the
        // points shift by (k - 1)·L/2.
        {"stretch middle", with(DEFORM_STRETCH, 1.5), {1, 2, 50}, {1, 2, 50}},
        {"stretch end", with(DEFORM_STRETCH, 1.5), {0, 0, 100}, {0, 0, 125}},
        {"stretch start", with(DEFORM_STRETCH, 1.5), {0, 0, 0}, {0, 0, -25}},
        {"stretch above", with(DEFORM_STRETCH, 1.5), {0, 0, 120}, {0, 0, 145}},
        {"stretch below", with(DEFORM_STRETCH, 1.5), {0, 0, -10}, {0, 0, -35}},
        {"stretch by 1", with(DEFORM_STRETCH, 1.0), {3, 4, 70}, {3, 4, 70}},
        // Begin 30, End 10: the range is [10, 30] from the reference origin.
        {"stretch 30..10 top",
         begin_end(with(DEFORM_STRETCH, 1.5), 30, 10),
         {0, 0, 30},
         {0, 0, 35}},
        {"stretch 30..10 low", begin_end(with(DEFORM_STRETCH, 1.5), 30, 10), {0, 0, 10}, {0, 0, 5}},
        {"stretch 30..10 mid",
         begin_end(with(DEFORM_STRETCH, 1.5), 30, 10),
         {0, 0, 20},
         {0, 0, 20}},
        // Twist 90°: -45° at c = 0, +45° at c = L, none in the middle.
        {"twist start", with(DEFORM_TWIST, 90), {1, 0, 0}, {R, -R, 0}},
        {"twist end", with(DEFORM_TWIST, 90), {1, 0, 100}, {R, R, 100}},
        {"twist middle", with(DEFORM_TWIST, 90), {1, 0, 50}, {1, 0, 50}},
        {"twist beyond", with(DEFORM_TWIST, 90), {1, 0, 200}, {R, R, 200}},
        {"twist below", with(DEFORM_TWIST, 90), {1, 0, -50}, {R, -R, -50}},
        // Taper k = 0.5: untouched below, linear inside, the full factor beyond.
        {"taper below", with(DEFORM_TAPER, 0.5, 2), {2, 2, -5}, {2, 2, -5}},
        {"taper middle", with(DEFORM_TAPER, 0.5, 2), {2, 2, 50}, {1.5f, 1.5f, 50}},
        {"taper end", with(DEFORM_TAPER, 0.5, 2), {2, 2, 100}, {1, 1, 100}},
        {"taper beyond", with(DEFORM_TAPER, 0.5, 2), {2, 2, 150}, {1, 1, 150}},
        {"taper x only", with(DEFORM_TAPER, 0.5, 0), {2, 2, 50}, {1.5f, 2, 50}},
        {"taper y only", with(DEFORM_TAPER, 0.5, 1), {2, 2, 50}, {2, 1.5f, 50}},
        {"taper smooth quarter",
         with(DEFORM_TAPER, 0.5, 2, 1),
         {2, 2, 25},
         {1.8535534f, 1.8535534f, 25}},
        // Length axis X: the other axes are Y, then Z.
        {"taper along x", length_x(with(DEFORM_TAPER, 0.5, 0)), {5, 2, 2}, {5, 1.5f, 2}},
        // Pinch k = 0.5: k in the middle, 1 at both ends, nothing outside.
        {"pinch middle", with(DEFORM_PINCH, 0.5, 2), {2, 2, 50}, {1, 1, 50}},
        {"pinch quarter", with(DEFORM_PINCH, 0.5, 2), {2, 2, 25}, {1.5f, 1.5f, 25}},
        {"pinch end", with(DEFORM_PINCH, 0.5, 2), {2, 2, 100}, {2, 2, 100}},
        {"pinch outside", with(DEFORM_PINCH, 0.5, 2), {2, 2, 101}, {2, 2, 101}},
        {"pinch smooth eighth",
         with(DEFORM_PINCH, 0.5, 2, 1),
         {2, 2, 12.5f},
         {1.8535534f, 1.8535534f, 12.5f}},
        // Bend 50 along the second other axis (Y for length Z).
        {"bend middle", with(DEFORM_BEND, 50, 1), {1, 1, 50}, {1, 51, 50}},
        {"bend quarter", with(DEFORM_BEND, 50, 1), {1, 1, 25}, {1, 26, 25}},
        {"bend end", with(DEFORM_BEND, 50, 1), {1, 1, 100}, {1, 1, 100}},
        {"bend outside", with(DEFORM_BEND, 50, 1), {1, 1, -1}, {1, 1, -1}},
        {"bend along x", with(DEFORM_BEND, 50, 0), {1, 1, 50}, {51, 1, 50}},
        // Shear 20 along X: -w/2 below, +w/2 above, linear or cosine between.
        {"shear start", with(DEFORM_SHEAR, 20, 0), {0, 0, 0}, {-10, 0, 0}},
        {"shear end", with(DEFORM_SHEAR, 20, 0), {0, 0, 100}, {10, 0, 100}},
        {"shear middle", with(DEFORM_SHEAR, 20, 0), {0, 0, 50}, {0, 0, 50}},
        {"shear below", with(DEFORM_SHEAR, 20, 0), {0, 0, -10}, {-10, 0, -10}},
        {"shear above", with(DEFORM_SHEAR, 20, 0), {0, 0, 200}, {10, 0, 200}},
        {"shear smooth quarter", with(DEFORM_SHEAR, 20, 0, 1), {0, 0, 25}, {-7.0710678f, 0, 25}},
    };
    // Each case gets its own setup, and the position is compared per coordinate to 1e-4 because
    // the expected values are rounded floats.
    for (const DeformCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeformSetup setup = deform_setup(c.params, kIdentity, kSize);
        Vector p = c.before;
        deform_world_point(setup, &p);
        EXPECT_NEAR(p.x, c.after.x, 1e-4);
        EXPECT_NEAR(p.y, c.after.y, 1e-4);
        EXPECT_NEAR(p.z, c.after.z, 1e-4);
    }
}

// With begin equal to end every kind must leave points exactly unchanged, including the point at
// 40 and points outside the range, so these checks compare with EXPECT_EQ and not NEAR.
TEST(Deformations, ARangeOfNoLengthMovesNothing)
{
    // Relies on the kind constants running contiguously from DEFORM_STRETCH to DEFORM_SHEAR.
    for (int kind = DEFORM_STRETCH; kind <= DEFORM_SHEAR; ++kind) {
        SCOPED_TRACE(kind);
        // Twist gets 90 degrees; every other kind gets 2.0, a stretch or taper factor large enough
        // to move points if the empty range were ignored.
        DeformParams p = begin_end(with(kind, kind == DEFORM_TWIST ? 90 : 2.0, 2), 40, 40);
        DeformSetup setup = deform_setup(p, kIdentity, kSize);
        for (Vector v : {Vector{1, 2, 40}, Vector{1, 2, 0}, Vector{3, 3, 80}}) {
            Vector moved = v;
            deform_world_point(setup, &moved);
            EXPECT_EQ(moved.x, v.x);
            EXPECT_EQ(moved.y, v.y);
            EXPECT_EQ(moved.z, v.z);
        }
    }
}

TEST(Deformations, WorkInTheReferenceFrame)
{
    // Reference at (10, 0, 0) with its Z along world X: a stretch along
    // local Z stretches along world X from x = 10.
    AxisFrame frame{{10, 0, 0}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
    // World x = 110 is local z = 110 − 10 = 100, which the stretch moves to 125, that is, back to
    // world x = 10 + 125 = 135.
    DeformSetup setup = deform_setup(with(DEFORM_STRETCH, 1.5), frame, kSize);
    Vector p{110, 3, 4};
    deform_world_point(setup, &p);
    EXPECT_NEAR(p.x, 135, 1e-4);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(p.z, 4, 1e-5);
}

TEST(InteractiveDeformations, AmountsFromTheDrag)
{
    // Same frame and size as the formula cases, so each drag case expects the same result as the
    // matching dialog case.
    const FrameSize reference{kIdentity, kSize};
    struct Case {
        const char* name;
        InteractiveDeform in;
        Vector before, after;
    };
    // A drag of 160·ln 1.5 gives e^(a/160) = 1.5, the stretch factor that moves z = 100 to 125;
    // likewise −160·ln 2 below gives a factor of 0.5 for taper and pinch.
    const double ln15 = 160.0 * std::log(1.5);
    const Case cases[] = {
        {"twist 150 px is 90°", {4, 150, {0, 0, 0}, 1, 1, 0}, {1, 0, 100}, {R, R, 100}},
        {"stretch e^(a/160)", {8, ln15, {0, 0, 0}, 1, 1, 0}, {0, 0, 100}, {0, 0, 125}},
        {"taper x flag only",
         {5, -160 * std::log(2.0), {0, 0, 0}, 1, 0, 0},
         {2, 2, 100},
         {1, 2, 100}},
        {"pinch both", {6, -160 * std::log(2.0), {0, 0, 0}, 1, 1, 0}, {2, 2, 50}, {1, 1, 50}},
        {"bend by the drag on Y", {7, 0, {5, 30, 0}, 0, 1, 0}, {0, 0, 50}, {0, 30, 50}},
        {"bend by the drag on X and Y", {7, 0, {5, 30, 0}, 1, 1, 0}, {0, 0, 50}, {5, 30, 50}},
        {"shear by the drag", {9, 0, {20, 0, 7}, 1, 0, 0}, {0, 0, 100}, {10, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drag setup feeds the same deform_world_point as dialog setups do.
        DeformSetup setup = interactive_deform_setup(c.in, reference);
        Vector p = c.before;
        deform_world_point(setup, &p);
        EXPECT_NEAR(p.x, c.after.x, 1e-4);
        EXPECT_NEAR(p.y, c.after.y, 1e-4);
        EXPECT_NEAR(p.z, c.after.z, 1e-4);
    }
    // A reference of no Z size: nothing moves.
    DeformSetup flat =
        interactive_deform_setup({4, 150, {0, 0, 0}, 1, 1, 0}, FrameSize{kIdentity, {10, 10, 0}});
    // A twist of 150 px, which gave 90° above, does nothing once the reference has no Z size; only
    // x and y are compared because a twist moves only those.
    Vector p{1, 0, 0};
    deform_world_point(flat, &p);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 0.0f);
}

TEST(DeformObjects, PointsModeMovesOnlyPickedPointsAndGroupsTakesDescendants)
{
    // The parent's size is set below so the range is [0, 100]; the child's size is left as
    // make_points makes it.
    auto parent = make_points({{0, 0, 100}, {0, 0, 0}});
    auto child = make_points({{0, 0, 100}});
    parent->size = kSize;
    // The child hangs under the parent (freed with it, so released here).
    Object* c = child.release();
    list_add_tail(&parent->children, &c->node);
    c->parent = parent.get();
    parent->point_marks[1] |= OBJ_PICKED;

    // The same stretch is applied three times, so each check below follows from the values the
    // earlier calls left.
    DeformParams stretch = with(DEFORM_STRETCH, 1.5);
    {
        PickList picks{parent.get()};
        // In mode 4 only the picked point 1 moves (0 to −25), and the count returned is one
        // object.
        EXPECT_EQ(deform_objects(&picks.list, 4, stretch, nullptr), 1);
    }
    EXPECT_FLOAT_EQ(parent->points[0].z, 100); // not picked
    EXPECT_FLOAT_EQ(parent->points[1].z, -25);
    {
        PickList picks{parent.get()};
        // Mode 0 also reaches the child and returns 2; the child's point goes from 100 to 125, the
        // same as the parent's point 0.
        EXPECT_EQ(deform_objects(&picks.list, 0, stretch, nullptr), 2);
    }
    EXPECT_FLOAT_EQ(parent->points[0].z, 125);
    EXPECT_FLOAT_EQ(c->points[0].z, 125);
    {
        PickList picks{parent.get()};
        // Mode 1 counts one object and leaves the child's point where the previous call put it.
        EXPECT_EQ(deform_objects(&picks.list, 1, stretch, nullptr), 1);
    }
    EXPECT_FLOAT_EQ(c->points[0].z, 125); // Object mode leaves children alone
}

TEST(DeformDefaults, AsTheDialogsOpen)
{
    struct Row {
        int kind;
        double amount;
        int axis, length_axis, limits, smooth;
    };
    // All kinds open with begin 0, end 100 and length axis Z; only shear has a zero amount, limits
    // 1 and smooth on.
    const Row rows[] = {
        {DEFORM_STRETCH, 1.5, 0, 2, 0, 0}, {DEFORM_TWIST, 90, 0, 2, 0, 0},
        {DEFORM_TAPER, 0.5, 2, 2, 0, 0},   {DEFORM_PINCH, 0.5, 2, 2, 0, 0},
        {DEFORM_BEND, 50, 1, 2, 0, 0},     {DEFORM_SHEAR, 0, 0, 2, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        DeformParams p = deform_defaults(r.kind);
        EXPECT_EQ(p.amount, r.amount);
        EXPECT_EQ(p.begin, 0.0);
        EXPECT_EQ(p.end, 100.0);
        EXPECT_EQ(p.axis, r.axis);
        EXPECT_EQ(p.length_axis, r.length_axis);
        EXPECT_EQ(p.limits, r.limits);
        EXPECT_EQ(p.smooth, r.smooth);
    }
}

} // namespace
