#include "platform/ui/controls/num_char_rules.h"
#include "platform/ui/controls/num_edit_model.h"
#include "platform/ui/controls/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

CNumEditModel float_model(int min, int max, double offset, double scale)
{
    CNumEditModel m;
    m.SetFloatMode(true);
    m.SetScale(offset, scale);
    m.SetRange(min, max);
    return m;
}

TEST(NumEditModel, FloatPositionGivesScaledValue)
{
    // Ground size: positions 1..100, offset 10, scale 100.
    CNumEditModel m = float_model(1, 100, 10.0, 100.0);
    m.SetPos(1);
    EXPECT_DOUBLE_EQ(m.GetValue(), 110.0);
    m.SetPos(100);
    EXPECT_DOUBLE_EQ(m.GetValue(), 10010.0);
    EXPECT_EQ(m.Text(), "10010");
}

TEST(NumEditModel, ValueToPositionTable)
{
    struct Case {
        double value;
        double expectValue;
        int expectPos;
    };
    // Angles: positions 0..360, offset -180, scale 1.
    const Case cases[] = {
        {0.0, 0.0, 180},     {-180.0, -180.0, 0}, {180.0, 180.0, 360}, {200.0, 180.0, 360},
        {-500.0, -180.0, 0}, {10.4, 10.4, 190},   {10.5, 10.5, 191},   {-0.6, -0.6, 179},
    };
    for (const Case& c : cases) {
        CNumEditModel m = float_model(0, 360, -180.0, 1.0);
        m.SetValue(c.value);
        EXPECT_DOUBLE_EQ(m.GetValue(), c.expectValue) << c.value;
        EXPECT_EQ(m.GetPos(), c.expectPos) << c.value;
    }
}

// Values a damaged record or a wide range can hand the field: the result is
// always a defined position inside the range, and a value that is not a
// number leaves the field as it was.
TEST(NumEditModel, ValuesBeyondAnIntOrNotANumberAreSafe)
{
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        int min, max;
        double offset, scale;
        double value;
        double expectValue;
        int expectPos;
    };
    const Case cases[] = {
        // The field held 50 (value 50) before each of these.
        {"nan keeps the field", 0, 100, 0.0, 1.0, nan, 50.0, 50},
        {"negative nan keeps the field", 0, 100, 0.0, 1.0, -nan, 50.0, 50},
        {"infinity is the maximum", 0, 100, 0.0, 1.0, inf, 100.0, 100},
        {"minus infinity is the minimum", 0, 100, 0.0, 1.0, -inf, 0.0, 0},
        {"more steps than an int holds", lowest, highest, 0.0, 1.0, 2.0e9, 2.0e9, 2000000000},
        {"the whole int range, lowest", lowest, highest, 0.0, 1.0, -2147483648.0, -2147483648.0,
         lowest},
        {"the whole int range, highest", lowest, highest, 0.0, 1.0, 2147483647.0, 2147483647.0,
         highest},
        {"a very small step", 0, 100, 0.0, 1e-300, 5e-299, 5e-299, 50},
        {"an infinite scale", 0, 10, 0.0, inf, 5.0, 5.0, 0},
    };
    for (const Case& c : cases) {
        CNumEditModel m = float_model(c.min, c.max, c.offset, c.scale);
        m.SetScale(0.0, 1.0);
        m.SetRange(0, 100);
        m.SetValue(50.0);
        m.SetScale(c.offset, c.scale);
        m.SetRange(c.min, c.max);
        m.SetValue(c.value);
        EXPECT_EQ(m.GetValue(), c.expectValue) << c.what;
        EXPECT_EQ(m.GetPos(), c.expectPos) << c.what;
    }
}

TEST(NumEditModel, FloatBetweenStepsStaysAsTypedAndEdgesAreNotRewritten)
{
    CNumEditModel m = float_model(0, 100, 0.0, 0.01);
    EXPECT_FALSE(m.Commit("0.555"));
    EXPECT_DOUBLE_EQ(m.GetValue(), 0.555);
    EXPECT_EQ(m.GetPos(), 56);
    EXPECT_FALSE(m.Commit("1.0")); // exactly the maximum value
    EXPECT_FALSE(m.Commit("0"));   // exactly the minimum value
    EXPECT_TRUE(m.Commit("1.5"));
    EXPECT_EQ(m.Text(), "1");
}

// Numbers are read like the C library's " %f" in the C locale: a number too
// large for a double is infinite, one too small is zero.
TEST(NumberText, ReadsLikeTheCLibrary)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},
        {"  -2.25x", -2.25},
        {"+.5", 0.5},
        {"7.", 7.0},
        {"1e3", 1000.0},
        {"", 0.0},
        {"-", 0.0},
        {"abc", 0.0},
        {"1e400", HUGE_VAL},
        {"-1e400", -HUGE_VAL},
        {"1e-400", 0.0},
        {"-1e-400", 0.0},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         0.0},
        {"123456789e-500", 0.0},
        {"0.00001e400", HUGE_VAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_to_double(c.text), c.value) << c.text;
}

TEST(NumEditModel, TinyNumbersCountAsZero)
{
    CNumEditModel m = float_model(0, 100, 0.0, 0.01);
    m.SetPos(50);
    EXPECT_FALSE(m.Commit("1e-400"));
    EXPECT_EQ(m.GetPos(), 0);
    EXPECT_DOUBLE_EQ(m.GetValue(), 0.0);
    EXPECT_TRUE(m.Commit("1e400"));
    EXPECT_EQ(m.GetPos(), 100);
}

TEST(NumEditModel, IntegerClampsOnlyWhenCommitted)
{
    CNumEditModel m;
    m.SetRange(6, 24);
    m.SetPos(8);
    // Typing "12" passes through "1", which is below the minimum: the model
    // follows with the minimum but the text is not forced yet.
    m.Typed("1");
    EXPECT_EQ(m.GetPos(), 6);
    m.Typed("12");
    EXPECT_EQ(m.GetPos(), 12);
    EXPECT_FALSE(m.Commit("12"));
    EXPECT_EQ(m.GetPos(), 12);

    struct Case {
        const char* text;
        bool rewrite;
        int pos;
    };
    const Case cases[] = {{"30", true, 24}, {"2", true, 6},   {"", true, 6},    {"-", true, 6},
                          {"abc", true, 6}, {" 7", false, 7}, {"+9", false, 9}, {"15x", false, 15}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.Commit(c.text), c.rewrite) << c.text;
        EXPECT_EQ(m.GetPos(), c.pos) << c.text;
    }
}

TEST(NumEditModel, EmptyTextCountsAsZeroInsideTheRange)
{
    CNumEditModel m;
    m.SetRange(0, 100);
    m.SetPos(40);
    EXPECT_FALSE(m.Commit(""));
    EXPECT_EQ(m.GetPos(), 0);
}

// Holding an arrow key with the spin button's default table: steps of 1 for
// two seconds, then 5 snapped to multiples of 5, after five seconds 20
// snapped to multiples of 20.
TEST(NumEditModel, ArrowKeysAccelerateWithTheClock)
{
    uint32_t now = 1000;
    CNumEditModel m([&now] { return now; });
    m.SetRange(0, 1000);
    m.SetAccel(default_spin_accel());
    m.SetPos(3);

    EXPECT_TRUE(m.ArrowKey(true));
    EXPECT_EQ(m.GetPos(), 4);
    now += 1999;
    m.ArrowKey(true);
    EXPECT_EQ(m.GetPos(), 5);
    now += 1; // two seconds held
    m.ArrowKey(true);
    EXPECT_EQ(m.GetPos(), 10);
    m.ArrowKey(true);
    EXPECT_EQ(m.GetPos(), 15);
    now += 3000; // five seconds held
    m.ArrowKey(true);
    EXPECT_EQ(m.GetPos(), 20);
    m.ArrowKey(true);
    EXPECT_EQ(m.GetPos(), 40);

    // Releasing starts a new hold with steps of 1 again.
    m.KeyReleased();
    m.SetPos(47);
    m.ArrowKey(false);
    EXPECT_EQ(m.GetPos(), 46);
    now += 6000;
    m.ArrowKey(false);
    EXPECT_EQ(m.GetPos(), 40);
    m.ArrowKey(false);
    EXPECT_EQ(m.GetPos(), 20);
}

TEST(NumEditModel, ArrowKeysStopAtTheLimits)
{
    uint32_t now = 0;
    CNumEditModel m([&now] { return now; });
    m.SetRange(0, 30);
    m.SetAccel(default_spin_accel());
    m.SetPos(30);
    EXPECT_FALSE(m.ArrowKey(true));
    EXPECT_EQ(m.GetPos(), 30);
    EXPECT_FALSE(m.IsHolding());

    m.SetPos(25);
    m.ArrowKey(true);
    now += 10000;
    m.ArrowKey(true); // 20 would pass the maximum: the maximum it is
    EXPECT_EQ(m.GetPos(), 30);

    m.SetPos(12);
    m.ArrowKey(false); // a step of 20 from 12 reaches the minimum
    EXPECT_EQ(m.GetPos(), 0);
}

TEST(NumEditModel, WithoutSpinButtonStepsStayOne)
{
    uint32_t now = 0;
    CNumEditModel m([&now] { return now; });
    m.SetRange(0, 100);
    m.SetPos(50);
    m.ArrowKey(true);
    now += 10000;
    m.ArrowKey(true);
    EXPECT_EQ(m.GetPos(), 52);
}

TEST(NumEditModel, ZeroStepDoesNothing)
{
    CNumEditModel m([] { return 0u; });
    m.SetRange(0, 100);
    m.SetAccel({{0, 0}});
    m.SetPos(50);
    EXPECT_FALSE(m.ArrowKey(true));
    EXPECT_EQ(m.GetPos(), 50);
}

TEST(NumCharRules, CharacterFilter)
{
    const struct {
        unsigned int c;
        bool accepted;
    } cases[] = {{'0', true},  {'9', true},  {'-', true},  {'+', true},   {'.', true},
                 {' ', true},  {'\b', true}, {'a', false}, {'E', false},  {',', false},
                 {'/', false}, {'(', false}, {200, true},  {0x20ac, true}};
    for (const auto& c : cases)
        EXPECT_EQ(num_char_accepts(c.c), c.accepted) << c.c;
}

TEST(NumCharRules, ReformatAsRealNumber)
{
    EXPECT_EQ(num_char_reformat("1.5"), " 1.5");
    EXPECT_EQ(num_char_reformat(""), " 0");
    EXPECT_EQ(num_char_reformat("-2"), " -2");
    EXPECT_EQ(num_char_reformat("x"), " 0");
    EXPECT_EQ(num_char_reformat(" +3.25junk"), " 3.25");
    EXPECT_EQ(num_char_reformat("-0"), " 0");
    EXPECT_EQ(num_char_reformat("0.1"), " 0.1");
    EXPECT_EQ(num_char_reformat("-0.0000001"), " 0");
}

} // namespace

namespace {

// A 16.16 fixed-point field that truncates what it reads, as effect fields do.
double kept_as_fixed(double value)
{
    return std::trunc(value * 65536.0) / 65536.0;
}

struct ShownCase {
    const char* what;
    double value;
    int limit;
    KeptValue kept;
    const char* fixed;   // at most `limit` decimals
    const char* general; // at most `limit` significant digits
};

// A field shows the shortest decimal, within its digits, that reads back to
// the value it stores, and zero without a sign.
TEST(NumberText, ShortestTextThatReadsBack)
{
    const ShownCase cases[] = {
        {"0.1f", 0.1f, 6, kept_as_float, "0.1", "0.1"},
        {"0.3f", 0.3f, 6, kept_as_float, "0.3", "0.3"},
        {"0.02f", 0.02f, 6, kept_as_float, "0.02", "0.02"},
        {"0.2f", 0.2f, 6, kept_as_float, "0.2", "0.2"},
        {"1.22 from double arithmetic", 1.0 + 0.01 * 22, 6, kept_as_float, "1.22", "1.22"},
        {"negative zero", -0.0f, 6, kept_as_float, "0", "0"},
        {"zero", 0.0, 6, kept_as_float, "0", "0"},
        {"a whole number", -180.0, 6, kept_as_float, "-180", "-180"},
        {"all six decimals", 0.123457f, 6, kept_as_float, "0.123457", "0.123457"},
        {"one third, cut at the limit", 1.0f / 3.0f, 6, kept_as_float, "0.333333", "0.333333"},
        {"more digits than the limit", 123456.79f, 6, kept_as_float, "123456.79", "123457"},
        {"a large float", 1e10f, 6, kept_as_float, "10000000000", "1e+10"},
        {"a tiny float", 1e-7f, 6, kept_as_float, "0", "1e-07"},
        {"a tiny negative float", -1e-7f, 6, kept_as_float, "0", "-1e-07"},
        {"one millionth", 1e-6f, 6, kept_as_float, "0.000001", "1e-06"},
        {"a tighter limit", 0.126f, 2, kept_as_float, "0.13", "0.13"},
        {"a whole number at a tighter limit", 180.0f, 2, kept_as_float, "180", "1.8e+02"},
        {"a double", 0.1, 15, kept_as_double, "0.1", "0.1"},
        {"a float as a double", double(0.1f), 15, kept_as_double, "0.100000001490116",
         "0.100000001490116"},
        // Effect fields hold 16.16 fixed point: 0.1 is kept as 6553 / 65536.
        {"fixed 0.1", 6553 / 65536.0, 6, kept_as_fixed, "0.1", "0.1"},
        {"fixed 0.3", 19660 / 65536.0, 6, kept_as_fixed, "0.3", "0.3"},
        {"fixed 0.02", 1310 / 65536.0, 6, kept_as_fixed, "0.02", "0.02"},
        {"fixed 0.2", 13107 / 65536.0, 6, kept_as_fixed, "0.2", "0.2"},
        {"fixed 0.1 read as a float", 6553 / 65536.0, 6, kept_as_float, "0.099991", "0.0999908"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(format_shortest_fixed(c.value, c.limit, c.kept), c.fixed);
        EXPECT_EQ(format_shortest_general(c.value, c.limit, c.kept), c.general);
    }
}

// The float field shows its value that way; a field that stores its value
// otherwise says how.
TEST(NumEditModel, FloatTextIsTheShortestThatReadsBack)
{
    CNumEditModel m = float_model(0, 100, 0.0, 0.01);
    m.SetValue(0.2f);
    EXPECT_EQ(m.Text(), "0.2");
    m.SetValue(6553 / 65536.0);
    EXPECT_EQ(m.Text(), "0.099991");
    m.SetKept(kept_as_fixed);
    EXPECT_EQ(m.Text(), "0.1");
    CNumEditModel angle = float_model(0, 360, -180.0, 1.0);
    angle.SetValue(-0.0);
    EXPECT_EQ(angle.Text(), "0");
}

} // namespace
