/*
 * Checks, without widgets, the rules behind the DXF dialogs: which save edits a pair of radio
 * modes enables, and how settling load options clears the three new-object flags in every mode
 * except DXF_CUSTOMIZE while leaving the other options alone.
 */
#include "app/dialogs/dxf_options_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(DxfOptionsRules, SaveEnablesFollowTheRadioGroups)
{
    struct Case {
        int layer_mode, color_mode;
        DxfSaveEnables expected;
    };
    // Only mode 2 turns a flag on, and each flag depends on its own group alone: the first on the
    // layer mode, the second on the colour mode.
    const Case cases[] = {
        {0, 0, {false, false}}, {1, 1, {false, false}}, {2, 0, {true, false}},
        {0, 2, {false, true}},  {2, 2, {true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxf_save_enables(c.layer_mode, c.color_mode), c.expected)
            << c.layer_mode << c.color_mode;
}

TEST(DxfOptionsRules, OnlyCustomizeKeepsTheNewObjectBoxes)
{
    for (int mode = 0; mode < 4; mode++) {
        DxfLoadOptions options;
        options.object_mode = mode;
        // All three flags start true, so any flag that ends false was cleared by dxf_load_settle.
        options.new_entity_object = options.new_layer_object = options.new_color_object = true;
        dxf_load_settle(options);
        const bool kept = mode == DXF_CUSTOMIZE;
        EXPECT_EQ(dxf_load_custom_enabled(mode), kept);
        EXPECT_EQ(options.new_entity_object, kept);
        EXPECT_EQ(options.new_layer_object, kept);
        EXPECT_EQ(options.new_color_object, kept);
        EXPECT_TRUE(options.ignore_2d); // the other options stay
    }
}

} // namespace
