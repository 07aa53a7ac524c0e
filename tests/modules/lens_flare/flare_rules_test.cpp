// The rules of the lens flare dialog as plain functions: the field table,
// the flags byte, the values shown and written back, the frame limits.
#include "modules/api/fx_module.h"
#include "modules/effects/lens_flare/flare_dialog_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each of the FLARE_FIELD_LIMIT rows must match in order; only the seed uses a slider and only the
// star count starts above 0, at 3.
TEST(FlareRules, FieldTableHasTheLabelsAndLimitsOfTheDialog)
{
    struct Row {
        std::string label;
        int code, min_step, max_step;
        double scale;
        FlareControl control;
    };
    const Row rows[FLARE_FIELD_LIMIT] = {
        {"# of &Round Lens", FX_CODE_INT, 0, 100, 1.0, FLARE_SPIN},
        {"# of O&ctagonal Lens", FX_CODE_INT, 0, 100, 1.0, FLARE_SPIN},
        {"Min F&lare Intensity", FX_CODE_FIXED, 0, 100, 0.01, FLARE_SPIN},
        {"Ma&x Flare Intensity", FX_CODE_FIXED, 0, 100, 0.01, FLARE_SPIN},
        {"Min Flare S&ize", FX_CODE_FIXED, 0, 100, 0.01, FLARE_SPIN},
        {"Max Flare Si&ze", FX_CODE_FIXED, 0, 100, 0.01, FLARE_SPIN},
        {"Fl&are Spacing", FX_CODE_FIXED, 0, 1000, 0.1, FLARE_SPIN},
        {"Fraction w/o E&dges", FX_CODE_FIXED, 0, 100, 0.01, FLARE_SPIN},
        {"Rando&m Seed", FX_CODE_INT, 0, 32767, 1.0, FLARE_SLIDER},
        {"Star &point count", FX_CODE_INT, 3, 36, 1.0, FLARE_SPIN},
    };
    const FlareFieldSpec* specs = flare_field_specs();
    for (int i = 0; i < FLARE_FIELD_LIMIT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(specs[i].label, rows[i].label);
        EXPECT_EQ(specs[i].code, rows[i].code);
        EXPECT_EQ(specs[i].min_step, rows[i].min_step);
        EXPECT_EQ(specs[i].max_step, rows[i].max_step);
        EXPECT_DOUBLE_EQ(specs[i].scale, rows[i].scale);
        EXPECT_EQ(specs[i].control, rows[i].control);
        // The flat code and default arrays must agree with the spec table row by row, so the two
        // views of the same fields cannot drift apart.
        EXPECT_EQ(flare_field_codes()[i], rows[i].code);
        EXPECT_EQ(flare_field_defaults()[i], specs[i].default_value);
    }
    // The two variants differ only in field count, star switch and title: the nine-field one has
    // no star field at index 9.
    EXPECT_EQ(SUNGLARE_VARIANT.field_count, 9u);
    EXPECT_FALSE(SUNGLARE_VARIANT.star);
    EXPECT_STREQ(SUNGLARE_VARIANT.title, "Global Lens Flare Controls");
    EXPECT_EQ(STARGLARE_VARIANT.field_count, 10u);
    EXPECT_TRUE(STARGLARE_VARIANT.star);
    EXPECT_STREQ(STARGLARE_VARIANT.title, "Global Lens Flare (2) Controls");
}

// Only bits 0x02 and 0x04 pick the side: 0x02 alone is far, 0x04 alone is near, both or neither
// mean both sides. Halo 0x01, star 0x08 and the high nibble are ignored, so 0x0b (0x08|0x02|0x01)
// still reads as far.
TEST(FlareRules, SideComesFromTheFlagsAndFlagsFromTheControls)
{
    const struct {
        uint32_t flags;
        FlareSide side;
    } sides[] = {
        {0x00, FLARE_BOTH_SIDES},     {0x01, FLARE_BOTH_SIDES}, {0x02, FLARE_FAR_SIDE_ONLY},
        {0x04, FLARE_NEAR_SIDE_ONLY}, {0x06, FLARE_BOTH_SIDES}, {0x0b, FLARE_FAR_SIDE_ONLY},
        {0x0d, FLARE_NEAR_SIDE_ONLY}, {0xf0, FLARE_BOTH_SIDES},
    };
    for (const auto& c : sides)
        EXPECT_EQ(flare_side(c.flags), c.side) << c.flags;

    // Building the byte sets halo 0x01, far 0x02, near 0x04 and star 0x08, and both sides sets no
    // side bit; far with star is 0x02|0x08 = 0x0a, near with halo and star is 0x04|0x01|0x08 =
    // 0x0d.
    const struct {
        FlareSide side;
        bool halo, star;
        uint8_t flags;
    } builds[] = {
        {FLARE_BOTH_SIDES, false, false, 0x00},     {FLARE_BOTH_SIDES, true, false, 0x01},
        {FLARE_FAR_SIDE_ONLY, false, true, 0x0a},   {FLARE_NEAR_SIDE_ONLY, true, true, 0x0d},
        {FLARE_NEAR_SIDE_ONLY, false, false, 0x04},
    };
    for (const auto& c : builds)
        EXPECT_EQ(flare_flags(c.side, c.halo, c.star), c.flags) << int(c.flags);
}

// Fixed-point fields show as values and go back as value x 65536 truncated;
// integers go back as they are.
TEST(FlareRules, DialogValuesGoBackAsStoredFields)
{
    // Fixed values truncate rather than round: 0.1 x 65536 = 6553.6 stores 6553, 0.3 gives 19660.8
    // and stores 19660, and 0.02 gives 1310.72 and stores 1310.
    const struct {
        int field;
        double value;
        int32_t stored;
    } cases[] = {
        {FLARE_MIN_INTENSITY, 0.1, 6553},   {FLARE_MAX_INTENSITY, 0.3, 19660},
        {FLARE_MIN_SIZE, 0.02, 1310},       {FLARE_MAX_SIZE, 0.25, 16384},
        {FLARE_SPACING, 5.0, 327680},       {FLARE_SPACING, 100.0, 6553600},
        {FLARE_PLAIN_FRACTION, 1.0, 65536}, {FLARE_ROUND_COUNT, 7.0, 7},
        {FLARE_SEED, 32767.0, 32767},       {FLARE_STAR_POINTS, 36.0, 36},
    };
    for (const auto& c : cases) {
        // Each case starts from fresh defaults so that only the one edited field can differ.
        int32_t fields[FLARE_FIELD_LIMIT];
        std::copy(flare_field_defaults(), flare_field_defaults() + FLARE_FIELD_LIMIT, fields);
        uint32_t flags = 0, start = 0, end = 0;
        // The last three arguments are the flags byte and the start and end frames, as the
        // untouched-values test below shows with 0x0d, 3 and 40.
        FlareDialogValues values = flare_dialog_values(STARGLARE_VARIANT, fields, 0, 1, 2);
        values.fields[c.field] = c.value;
        flare_store_dialog_values(STARGLARE_VARIANT, values, fields, &flags, &start, &end);
        EXPECT_EQ(fields[c.field], c.stored) << c.field << " " << c.value;
    }
}

// Reading fields into dialog values and storing them back with no edit must reproduce every stored
// field exactly, even one that sits between two dialog steps.
TEST(FlareRules, UntouchedValuesGoBackUnchanged)
{
    for (const FlareVariant* variant : {&SUNGLARE_VARIANT, &STARGLARE_VARIANT}) {
        int32_t fields[FLARE_FIELD_LIMIT];
        std::copy(flare_field_defaults(), flare_field_defaults() + FLARE_FIELD_LIMIT, fields);
        fields[FLARE_MIN_SIZE] = 1311; // not a whole step
        if (!variant->star)
            fields[FLARE_STAR_POINTS] = -77; // not the first version's: never touched
        int32_t before[FLARE_FIELD_LIMIT];
        std::copy(fields, fields + FLARE_FIELD_LIMIT, before);
        // The flags 0x0d hold near side, halo and star, so the read values show near side only
        // with halo on.
        const FlareDialogValues values = flare_dialog_values(*variant, fields, 0x0d, 3, 40);
        EXPECT_EQ(values.side, FLARE_NEAR_SIDE_ONLY);
        EXPECT_TRUE(values.halo);
        EXPECT_EQ(values.star, variant->star);
        EXPECT_EQ(values.start, 3);
        EXPECT_EQ(values.end, 40);
        uint32_t flags = 0, start = 0, end = 0;
        flare_store_dialog_values(*variant, values, fields, &flags, &start, &end);
        EXPECT_EQ(std::vector<int32_t>(fields, fields + FLARE_FIELD_LIMIT),
                  std::vector<int32_t>(before, before + FLARE_FIELD_LIMIT));
        // The first version never sets the star bit.
        EXPECT_EQ(flags, variant->star ? 0x0du : 0x05u);
        EXPECT_EQ(start, 3u);
        EXPECT_EQ(end, 40u);
    }
}

// The start frame may run over the whole min..max range, while the end frame runs from the chosen
// start up to max, so a start of 50 in 1..100 gives an end range of 50..100, and a start at the
// highest frame leaves the end only that frame.
TEST(FlareRules, EndFrameLiesFromTheStartToTheHighestFrame)
{
    const struct {
        int start, min, max;
        FlareFrameLimits limits;
    } cases[] = {
        {1, 1, 9999, {1, 9999, 1, 9999}},
        {50, 1, 100, {1, 100, 50, 100}},
        {100, 1, 100, {1, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        const FlareFrameLimits l = flare_frame_limits(c.start, c.min, c.max);
        EXPECT_EQ(l.start_min, c.limits.start_min);
        EXPECT_EQ(l.start_max, c.limits.start_max);
        EXPECT_EQ(l.end_min, c.limits.end_min);
        EXPECT_EQ(l.end_max, c.limits.end_max);
    }
}

} // namespace
