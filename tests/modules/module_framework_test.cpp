// The module side's helpers: the entry answers, field conversions, the
// services as a module calls them.
#include "modules/api/texture_module.h"
#include "modules/effects/framework/fx_entry.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

// Declared with C linkage, so the name is looked up unmangled.
extern "C" int api_c_check_type_ids(void);

namespace {

TEST(ModuleFramework, HeadersCompileAsC)
{
    EXPECT_EQ(api_c_check_type_ids(), 1);
}

TEST(ModuleFramework, TypeIdsCompareAsBytes)
{
    const char light[4] = {'L', 'T', 'X', 'T'};
    EXPECT_TRUE(module_type_id_is(light, TEXTURE_TYPE_LIGHT));
    EXPECT_FALSE(module_type_id_is(light, TEXTURE_TYPE_SURFACE));
    const char blank[4] = {'G', 'F', 'X', '\0'};
    // The global id is "GFX " (checked below), so a NUL in place of its final blank must not
    // match.
    EXPECT_FALSE(module_type_id_is(blank, FX_TYPE_GLOBAL)); // the blank counts
}

TEST(ModuleFramework, InquireFxAnswersVersion64Only)
{
    const uint8_t codes[1] = {FX_CODE_INT};
    const int32_t defaults[1] = {5};
    const FxModuleInfo info = make_object_fx_info(nullptr, nullptr, 1, codes, defaults, 0x81);
    // Neighbouring versions, a negative one and 6400 must all give null; only 64 is answered.
    for (int32_t version : {0, 63, 65, -64, 6400})
        EXPECT_EQ(fx_inquire(&info, version), nullptr) << version;
    EXPECT_EQ(fx_inquire(&info, 64), &info);
    // Repeated inquiries return the same pointer.
    EXPECT_EQ(fx_inquire(&info, 64), fx_inquire(&info, 64));
    EXPECT_EQ(0, std::memcmp(info.type_id, "QFX2", 4));
    EXPECT_EQ(info.initial_flags, 0x81u);
    const FxModuleInfo global =
        make_global_fx_info(nullptr, nullptr, nullptr, nullptr, 1, codes, defaults, 0);
    EXPECT_EQ(0, std::memcmp(global.type_id, "GFX ", 4));
}

TEST(ModuleFramework, FixedPointTruncatesTowardZero)
{
    struct Case {
        double value;
        int32_t fixed;
    };
    // Values are 16.16 fixed point and truncate toward zero. 1.00001 × 65536 = 65536.66 gives
    // 0x10000, and 32767.99998 × 65536 = 2147483646.69 gives 0x7ffffffe rather than rounding up.
    // 40000 is beyond the range and clamps to INT32_MAX or INT32_MIN.
    const Case cases[] = {
        {1.0, 0x10000},
        {0.5, 0x8000},
        {-1.0, -0x10000},
        {1.00001, 0x10000},
        {-1.00001, -0x10000},
        {1e-6, 0},
        {-1e-6, 0},
        {40000.0, INT32_MAX},
        {-40000.0, INT32_MIN},
        {32767.99998, 0x7ffffffe},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx_to_fixed(c.value), c.fixed) << c.value;
    // NaN maps to 0.
    EXPECT_EQ(fx_to_fixed(std::nan("")), 0);
    // -0x18000 is -98304, and -98304 / 65536 = -1.5.
    EXPECT_DOUBLE_EQ(fx_from_fixed(-0x18000), -1.5);
}

TEST(ModuleFramework, TextSpreadOverRawFields)
{
    int32_t fields[5];
    std::memset(fields, 'x', sizeof fields); // no terminator at all
    char text[32];
    // Five fields hold 20 bytes. With no terminator among them the text stops at 19 characters,
    // one byte short of the fields.
    fx_get_text(fields, 5, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(19, 'x'));
    // Four bytes copies "Arm" together with its terminator.
    std::memcpy(fields, "Arm", 4);
    fx_get_text(fields, 5, text, sizeof text);
    EXPECT_STREQ(text, "Arm");
    char small[3];
    // A 3-byte buffer receives two characters and the terminator.
    fx_get_text(fields, 5, small, sizeof small);
    EXPECT_STREQ(small, "Ar");
}

TEST(ModuleFramework, ServicesToleratesMissingTable)
{
    // Each service must accept a null table: allocation and subgroup picking give null, and
    // freeing and reporting do nothing.
    EXPECT_EQ(fx_alloc(nullptr, 4, true), nullptr);
    fx_free(nullptr, nullptr, 0);
    fx_report(nullptr, "nobody listens");
    EXPECT_EQ(fx_pick_subgroup(nullptr), nullptr);
}

} // namespace
