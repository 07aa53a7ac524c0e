// The rules of the States commands without a window: the Tween To
// percentage and Import's refusals.
#include "core/model/state.h"
#include "core/model/state_store.h"
#include "editors/detail/detail_states_rules.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The table pins down tween_fraction's range: a zero percentage of either sign needs nothing done,
// any value from -100 to 200 inclusive applies as percent / 100 (50 gives 0.5, -100 gives -1.0),
// and anything beyond either end, such as 200.5, 1e9 or NaN, is illegal.
TEST(StateRules, TweenPercentage)
{
    struct Case {
        float percent;
        TweenAnswer answer;
        double fraction;
    } cases[] = {
        {0.0f, TWEEN_NOTHING, 0},     {-0.0f, TWEEN_NOTHING, 0},
        {100.0f, TWEEN_APPLY, 1.0},   {50.0f, TWEEN_APPLY, 0.5},
        {-100.0f, TWEEN_APPLY, -1.0}, {200.0f, TWEEN_APPLY, 2.0},
        {200.5f, TWEEN_ILLEGAL, 0},   {-100.5f, TWEEN_ILLEGAL, 0},
        {1e9f, TWEEN_ILLEGAL, 0},     {std::numeric_limits<float>::quiet_NaN(), TWEEN_ILLEGAL, 0},
    };
    for (const Case& c : cases) {
        // Seeded with -7 so each case can show that the fraction is written only when the answer
        // is TWEEN_APPLY.
        double fraction = -7;
        EXPECT_EQ(tween_fraction(c.percent, &fraction), c.answer) << c.percent;
        if (c.answer == TWEEN_APPLY)
            EXPECT_NEAR(fraction, c.fraction, 1e-7) << c.percent;
        else
            EXPECT_EQ(fraction, -7) << "fraction untouched for " << c.percent;
    }
    // Checked with exact equality rather than a tolerance, because 100 must map to exactly 1.0.
    double exact = 0;
    tween_fraction(100.0f, &exact);
    EXPECT_EQ(exact, 1.0) << "100 sets exactly";
}

// Three points, three edges and one face, with only the second point's x varying, so triangles of
// different sizes keep the same structure.
ObjectPtr triangle(double x)
{
    return make_mesh({Vector{0, 0, 0}, Vector{float(x), 0, 0}, Vector{0, 10, 0}},
                     {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
}

TEST(StateRules, ImportRefusals)
{
    ObjectPtr object = triangle(10), source = triangle(20), bare = triangle(5);
    ObjectPtr bigger =
        make_mesh({Vector{0, 0, 0}, Vector{10, 0, 0}, Vector{0, 10, 0}, Vector{9, 9, 0}},
                  {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
    // Every object except bare gets a DEFAULT state stored from itself; bare has none, which is
    // what yields the "no state data" refusal.
    for (Object* o : {object.get(), source.get(), bigger.get()})
        ASSERT_EQ(state_store(o, o, "DEFAULT", STATE_NEW | STATE_SHAPE, false), 1);
    struct Case {
        Object* source;
        const char* refusal;
    } cases[] = {
        {source.get(), nullptr},
        {bare.get(), "Source object has no state data"},
        {object.get(), "Error: source and destination objects cannot be the same"},
        {bigger.get(), "Error: Source and destination have different object or group structure"},
    };
    // import_refusal answers null when the import may go ahead, or otherwise the message text;
    // bigger has a fourth point, so its structure differs from object's.
    for (const Case& c : cases) {
        const char* got = import_refusal(object.get(), c.source, false);
        if (!c.refusal)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got, c.refusal);
    }
}

} // namespace
