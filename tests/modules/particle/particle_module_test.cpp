// particle.qfx as the program sees it: its descriptor, and the effect run
// through the effect host on an effect entry.
#include "core/model/bar.h"
#include "modules/effects/particle/particle_fields.h"
#include "platform/base/shared_library.h"
#include "render/modules/fx_host.h"
#include "tests/modules/particle/particle_test_scene.h"

#include <cstring>

namespace {

// Loads the module through the host and checks the descriptor: object kind, both callbacks,
// initial flags 0x04 and, per field, its code and 16.16 default, the same values particle_defaults
// uses.
TEST(ParticleModule, DescriptorListsEveryFieldWithItsCodeAndDefault)
{
    FxModule module;
    ASSERT_EQ(fx_load_module(module, effect_module_file("particle").c_str()), 1);
    EXPECT_EQ(module.kind, FX_KIND_OBJECT);
    EXPECT_NE(module.edit, nullptr);
    EXPECT_NE(module.apply, nullptr);
    EXPECT_EQ(module.initial_flags, 0x04);
    ASSERT_EQ(module.field_count, 26u);
    struct Row {
        uint8_t code;
        int32_t value;
    };
    // clang-format off
    const Row rows[26] = {
        {2, 100 * 65536}, {2, 65536}, {2, 0}, {2, 0}, {2, 0}, {2, 2 * 65536}, {2, 65536},
        {1, 0}, {2, 50 * 65536}, {2, 2 * 65536}, {2, 0}, {2, 32768}, {2, 0}, {2, 90 * 65536},
        {2, -180 * 65536}, {2, 180 * 65536}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 5 * 65536},
        {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    // clang-format on
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(module.codes[i], rows[i].code) << i;
        EXPECT_EQ(module.defaults[i], rows[i].value) << i;
    }
    fx_unload_module(module);
}

// Looks the entry point up directly: it answers only version 64, with null for neighbouring and
// other versions, and that answer's type id starts with QFX2.
TEST(ParticleModule, AnswersOnlyVersion64)
{
    SharedLibrary library;
    ASSERT_TRUE(library.load(effect_module_file("particle"))) << library.error();
    const auto inquire = reinterpret_cast<InquireFxFn>(library.symbol(FX_ENTRY_NAME));
    ASSERT_NE(inquire, nullptr);
    for (int32_t version : {0, 63, 65, 112})
        EXPECT_EQ(inquire(version), nullptr) << version;
    const FxModuleInfo* info = inquire(64);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(0, std::memcmp(info->type_id, "QFX2", 4));
}

TEST(ParticleModule, TheHostRunsItOnAnEffectEntryAtAFrame)
{
    FxModule module;
    ASSERT_EQ(fx_load_module(module, effect_module_file("particle").c_str()), 1);
    // The module is unloaded right after making the entry, and the apply below is given only the
    // entry and the object.
    Bar* entry = fx_new_data_block(module, effect_module_file("particle").c_str());
    fx_unload_module(module);
    ASSERT_NE(entry, nullptr);
    entry->start = 1;
    entry->end = 30;

    Object* object = square_mesh(10, 0, 30);
    const auto before = face_positions(object);
    // Frame 10, sub-frame 0 of an entry spanning 1 to 30 match ParticleCase's defaults, so with
    // the initial flag 0x04 the reference case needs only its flags set.
    Object* result = fx_apply_object(nullptr, object, entry, 10, 0);
    ASSERT_EQ(result, object);
    ParticleCase c = particle_defaults();
    c.flags = 0x04;
    expect_as_computed(c, before, result, "through the host");
    // The entry's fields are back in their stored order.
    EXPECT_EQ(fx_fields(entry)[0], int32_t(0x00006400)); // 100.0 big-endian
    // The result is the same object passed in, so freeing it also frees that object.
    free_object(result, nullptr);
    free_bar(entry);
}

} // namespace
