// The shredder dialog's rules without a window, and shredder.qfx as the
// program sees it: its descriptor and a run through the effect host.
#include "core/model/bar.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/shredder/shredder_rules.h"
#include "platform/base/shared_library.h"
#include "render/modules/fx_host.h"
#include "tests/modules/shredder/shredder_test_scene.h"

#include <cstring>
#include <set>

namespace {

using namespace shredder;

TEST(ShredderRules, FlagsBecomeTheRadiosAndSwitchesAndBack)
{
    struct Case {
        uint32_t flags;
        int pieces, bounding;
        bool bounce, flip;
        uint32_t written;
    };
    // Flags in, the expected radio indices and switches, and the flags written back. Where several
    // piece or bounding bits are set, 0x01 wins among the pieces and 0x80 among the bounding bits,
    // and only the winners come back (0x07 | 0xe0 becomes 0x81).
    const Case cases[] = {
        {0x9c, 2, 3, true, true, 0x9c},          {0x01, 0, 0, false, false, 0x01},
        {0x02 | 0x20, 1, 1, false, false, 0x22}, {0x04 | 0x40 | 0x08, 2, 2, true, false, 0x4c},
        {0x00, 2, 0, false, false, 0x04}, // no piece bit: patches, as Go Crazy
        {0x07 | 0xe0, 0, 3, false, false, 0x81},
    };
    for (const Case& c : cases) {
        int32_t fields[FIELD_COUNT];
        // A fresh copy for every case, so the check below proves that the round trip leaves every
        // field as it was.
        std::memcpy(fields, defaults, sizeof fields);
        // 2 and 8 are the start and end, which settings_to must hand back unchanged.
        const Settings s = settings_from(fields, c.flags, 2, 8);
        EXPECT_EQ(s.pieces, c.pieces) << c.flags;
        EXPECT_EQ(s.bounding, c.bounding) << c.flags;
        EXPECT_EQ(s.bounce, c.bounce) << c.flags;
        EXPECT_EQ(s.flip, c.flip) << c.flags;
        uint32_t flags = 0, start = 0, end = 0;
        settings_to(s, fields, &flags, &start, &end);
        EXPECT_EQ(flags, c.written) << c.flags;
        EXPECT_EQ(start, 2u);
        EXPECT_EQ(end, 8u);
        EXPECT_EQ(0, std::memcmp(fields, defaults, sizeof fields)) << c.flags;
    }
}

TEST(ShredderRules, TheSeedAndTheCountsAreIntegersTheRestNumbers)
{
    int32_t fields[FIELD_COUNT];
    std::memcpy(fields, defaults, sizeof fields);
    // The seed and the hold frame are stored as plain integers, not scaled by 65536.
    fields[SEED] = 99;
    fields[HOLD_FRAME] = 12;
    Settings s = settings_from(fields, 0x9c, 1, 100);
    EXPECT_EQ(s.seed, 99);
    EXPECT_EQ(s.hold_frame, 12);
    EXPECT_EQ(s.max_faces, 10);
    // Number fields are read as fixed point divided by 65536.
    EXPECT_DOUBLE_EQ(s.values[GRAVITY], -642253 / 65536.0);
    EXPECT_DOUBLE_EQ(s.values[GROUND_Z], -100);
    s.values[TIMING_DELAY] = 12.34567;
    s.seed = 5;
    uint32_t flags, start, end;
    settings_to(s, fields, &flags, &start, &end);
    EXPECT_EQ(fields[SEED], 5); // not 5 x 65536
    // Writing back truncates value * 65536 through int32_t.
    EXPECT_EQ(fields[TIMING_DELAY], int32_t(12.34567 * 65536));
    EXPECT_EQ(fields[GRAVITY], -642253);
}

TEST(ShredderRules, EveryNumberFieldHasOneControl)
{
    // Each number control claims its own field, and none of them sits on the general page.
    std::set<int> seen;
    for (int i = 0; i < number_control_count; ++i) {
        EXPECT_TRUE(seen.insert(number_controls[i].field).second) << number_controls[i].label;
        EXPECT_NE(number_controls[i].page, GENERAL_PAGE);
    }
    for (int f = 0; f < FIELD_COUNT; ++f) {
        // Every fixed-point field except the seed must have a control.
        if (codes[f] == FX_CODE_FIXED && f != SEED) {
            EXPECT_TRUE(seen.count(f)) << f;
        }
    }
}

TEST(ShredderRules, GravityMustPointDown)
{
    // Zero is refused: gravity must be strictly negative.
    const std::pair<double, bool> cases[] = {{-9.8, true}, {-0.0001, true}, {0, false}, {3, false}};
    for (const auto& [value, valid] : cases)
        EXPECT_EQ(gravity_valid(value), valid) << value;
}

TEST(ShredderModule, DescriptorListsEveryFieldWithItsCodeAndDefault)
{
    FxModule module;
    // fx_load_module returns 1 when the module loads.
    ASSERT_EQ(fx_load_module(module, effect_module_file("shredder").c_str()), 1);
    EXPECT_EQ(module.kind, FX_KIND_OBJECT);
    EXPECT_NE(module.edit, nullptr);
    EXPECT_EQ(module.initial_flags, 0x9c);
    ASSERT_EQ(module.field_count, 24u);
    struct Row {
        uint8_t code;
        int32_t value;
    };
    // clang-format off
    const Row rows[24] = {
        {1, 10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 65536}, {2, 10 * 65536},
        {1, 0}, {2, -100 * 65536}, {2, 5 * 65536}, {2, 15 * 65536}, {2, 2 * 65536},
        {2, 5 * 65536}, {2, 0}, {2, 3 * 65536}, {2, 0}, {2, 45 * 65536}, {2, 65536},
        {2, 65536}, {2, -642253}, {2, 100 * 65536}, {2, 0}};
    // clang-format on
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(module.codes[i], rows[i].code) << i;
        EXPECT_EQ(module.defaults[i], rows[i].value) << i;
    }
    fx_unload_module(module);

    SharedLibrary library;
    ASSERT_TRUE(library.load(effect_module_file("shredder"))) << library.error();
    // The entry function is looked up directly, to check that it refuses the versions 0, 63 and
    // 65.
    const auto inquire = reinterpret_cast<InquireFxFn>(library.symbol(FX_ENTRY_NAME));
    ASSERT_NE(inquire, nullptr);
    for (int32_t version : {0, 63, 65})
        EXPECT_EQ(inquire(version), nullptr) << version;
}

TEST(ShredderModule, TheHostRunsItOnAnEffectEntry)
{
    FxModule module;
    ASSERT_EQ(fx_load_module(module, effect_module_file("shredder").c_str()), 1);
    // The data block outlives the module unloaded next; only the entry is given to the host run.
    Bar* entry = fx_new_data_block(module, effect_module_file("shredder").c_str());
    fx_unload_module(module);
    ASSERT_NE(entry, nullptr);
    entry->start = 1;
    entry->end = 30;
    // The high byte of type holds the flags; 0x01 alone is Whole Objects with no bounce.
    entry->type = uint16_t((entry->type & 0xff) | (0x01 << 8)); // Whole Objects, no bounce

    Object* object = box_mesh(30, 10, 40);
    object->frame.origin = {0, 0, 0};
    ShredderCase c = shredder_defaults();
    c.flags = 0x01;
    // The reference uses the same flags and the same frame 10 and sub 0 as the host call below.
    const auto expected = expected_points(c, {points_of(object)});
    Object* result = fx_apply_object(nullptr, object, entry, 10, 0);
    // The host hands back the object it was given, its points moved in place.
    ASSERT_EQ(result, object);
    expect_points(expected[0], result, "through the host");
    free_object(result, nullptr);
    free_bar(entry);
}

} // namespace
