// The particle dialog's rules without a window: the settings read from and
// written back to the fields and flags, the control table, the checks.
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/particle/particle_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using namespace particle;

// settings_from turns flags into one mode and four switches, and settings_to writes them back. The
// cases show the precedence between mode bits and that bits with no setting, like 0x80, are
// dropped. flags starts at 0xffff to show it is overwritten, not or-ed, and start and end pass
// through unchanged.
TEST(ParticleRules, FlagsBecomeTheModeRadioAndSwitchesAndBack)
{
    struct Case {
        uint32_t flags;
        int mode;
        bool bounce, taper, return_home, reverse;
        uint32_t written; // the flags written back
    };
    const Case cases[] = {
        {0x00, 0, false, false, false, false, 0x00},
        {0x04, 0, true, false, false, false, 0x04},
        {0x01, 1, false, false, false, false, 0x01},
        {0x02 | 0x08, 2, false, true, false, false, 0x0a},
        {0x10 | 0x20, 3, false, false, true, false, 0x30},
        {0x40 | 0x04, 0, true, false, false, true, 0x44},
        {0x11, 3, false, false, false, false, 0x10}, // Emission wins
        {0x03, 1, false, false, false, false, 0x01}, // Delayed over Rain
        {0x80 | 0x04, 0, true, false, false, false, 0x04},
    };
    for (const Case& c : cases) {
        int32_t fields[FIELD_COUNT];
        // Each case starts from fresh defaults, since settings_to writes into fields.
        std::memcpy(fields, defaults, sizeof fields);
        const Settings s = settings_from(fields, c.flags, 3, 9);
        EXPECT_EQ(s.mode, c.mode) << c.flags;
        EXPECT_EQ(s.bounce, c.bounce) << c.flags;
        EXPECT_EQ(s.taper, c.taper) << c.flags;
        EXPECT_EQ(s.return_home, c.return_home) << c.flags;
        EXPECT_EQ(s.reverse, c.reverse) << c.flags;
        uint32_t flags = 0xffff, start = 0, end = 0;
        settings_to(s, fields, &flags, &start, &end);
        EXPECT_EQ(flags, c.written) << c.flags;
        EXPECT_EQ(start, 3u);
        EXPECT_EQ(end, 9u);
    }
}

// Values are the fields divided by 65536, and writing back truncates toward zero: 0.1 gives
// 6553.6, stored as 6553, and -2.00001 gives about -131072.66, stored as -131072, which is
// -0x20000.
TEST(ParticleRules, NumbersAreShownAsValuesAndStoredTruncated)
{
    int32_t fields[FIELD_COUNT];
    std::memcpy(fields, defaults, sizeof fields);
    fields[SEED] = 1234;
    // The subgroup name is stored as text packed into SUBGROUP_FIELDS consecutive fields.
    fx_set_text(fields + SUBGROUP, SUBGROUP_FIELDS, "Wings");
    Settings s = settings_from(fields, 0x04, 1, 100);
    EXPECT_DOUBLE_EQ(s.values[TRAVEL], 100.0);
    EXPECT_DOUBLE_EQ(s.values[SPEED_FACTOR], 0.5);
    EXPECT_DOUBLE_EQ(s.values[MIN_ANGLE_X], -180.0);
    EXPECT_EQ(s.seed, 1234);
    EXPECT_STREQ(s.subgroup, "Wings");

    s.values[GRAVITY] = 0.1; // 6553.6
    s.values[WIND_SPEED] = -2.00001;
    s.seed = 7;
    // A 17-character name still fits; the sheet test shows a longer one cut to 17.
    std::strcpy(s.subgroup, "Seventeen chars..");
    uint32_t flags, start, end;
    settings_to(s, fields, &flags, &start, &end);
    EXPECT_EQ(fields[GRAVITY], 6553);
    EXPECT_EQ(fields[WIND_SPEED], -0x20000);
    EXPECT_EQ(fields[SEED], 7);
    char name[20];
    fx_get_text(fields + SUBGROUP, SUBGROUP_FIELDS, name, sizeof name);
    EXPECT_STREQ(name, "Seventeen chars..");
}

// Each control maps to a distinct field, only fixed-point fields get controls, and every
// fixed-point field has one.
TEST(ParticleRules, EveryNumberFieldHasOneControlOnItsPage)
{
    std::set<int> seen;
    for (int i = 0; i < number_control_count; ++i) {
        const NumberControl& c = number_controls[i];
        EXPECT_TRUE(seen.insert(c.field).second) << c.label;
        EXPECT_EQ(codes[c.field], FX_CODE_FIXED) << c.label;
    }
    for (int f = 0; f < FIELD_COUNT; ++f) {
        if (codes[f] == FX_CODE_FIXED) {
            EXPECT_TRUE(seen.count(f)) << f;
        }
    }
}

// A slider's range in shown units is its first and last step plus its offset, so 0..720 steps with
// an offset of -360 cover -360 to 360.
TEST(ParticleRules, SlidersCoverTheirFieldsRanges)
{
    struct Case {
        int field;
        double lowest, highest;
    };
    const Case cases[] = {
        {ELASTICITY, 0, 100},    {EMISSION, 0, 100},       {MIN_ANGLE_Z, 0, 180},
        {MAX_ANGLE_Z, 0, 180},   {MIN_ANGLE_X, -360, 360}, {MAX_ANGLE_X, -360, 360},
        {WIND_ANGLE, -360, 360},
    };
    for (const Case& c : cases) {
        const NumberControl* control = nullptr;
        for (int i = 0; i < number_control_count; ++i)
            if (number_controls[i].field == c.field)
                control = &number_controls[i];
        ASSERT_NE(control, nullptr) << c.field;
        ASSERT_TRUE(control->slider) << control->label;
        EXPECT_EQ(control->first_step + control->offset, c.lowest) << control->label;
        EXPECT_EQ(control->last_step + control->offset, c.highest) << control->label;
    }
}

// Zero, negative zero and negatives are rejected; any positive value, however small, passes.
TEST(ParticleRules, ScalingMustBeAboveZero)
{
    const std::pair<double, bool> cases[] = {
        {1.0, true}, {0.0001, true}, {0.0, false}, {-1.0, false}, {-0.0, false}};
    for (const auto& [value, valid] : cases)
        EXPECT_EQ(scaling_valid(value), valid) << value;
}

} // namespace
