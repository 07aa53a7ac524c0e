/*
 * Checks the rule functions behind the bar dialogs without any widgets. The read_ and write_ pairs
 * pack dialog choices into the option bits above a bar's type byte and read them back, and each
 * write must keep the type byte and any bits it does not own. split_light_colour and
 * merge_light_colour turn a light's three floats into colour bytes plus a signed intensity, and
 * turn those back into floats. The check_ functions report the first failing field with its
 * message, in the order the dialogs check; None with an empty message means accepted. The globals
 * rules cover star eases, star fields and colour bytes.
 */
#include "editors/stage/action/bar_rules.h"
#include "editors/stage/action/globals_rules.h"

#include "core/model/bar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BarFlags, CurveFlagsRoundTripForEveryCurvedType)
{
    // The object-file bar keeps its curve bits one place higher than the other three types.
    const struct {
        unsigned type;
        uint16_t spline, discontinuous;
    } types[] = {{BAR_OBJECT_FILE, 0x0200, 0x0400},
                 {BAR_POSITION, 0x0100, 0x0200},
                 {BAR_ALIGNMENT, 0x0100, 0x0200},
                 {BAR_SIZE, 0x0100, 0x0200}};
    for (const auto& t : types) {
        // 0x8000 is an option bit outside the curve flags, which every write must leave alone.
        const uint16_t base = uint16_t(t.type | 0x8000); // other bits are kept
        for (bool spline : {false, true}) {
            for (bool disc : {false, true}) {
                const uint16_t word = write_curve_flags(t.type, base, {spline, disc});
                const CurveFlags back = read_curve_flags(t.type, word);
                EXPECT_EQ(back.spline, spline) << t.type;
                // Discontinuous is stored only together with the spline, so asking for it alone
                // writes nothing.
                EXPECT_EQ(back.discontinuous, spline && disc) << t.type;
                // 0x80FF masks the type byte and the 0x8000 bit, and both must come through
                // unchanged.
                EXPECT_EQ(word & 0x80FF, base) << t.type;
                EXPECT_EQ(bool(word & t.spline), spline) << t.type;
            }
        }
        // Unchecking the spline clears a set discontinuous knot.
        const uint16_t both = uint16_t(base | t.spline | t.discontinuous);
        EXPECT_EQ(write_curve_flags(t.type, both, {false, true}), base) << t.type;
    }
}

TEST(BarFlags, AlignPathChoiceRoundTripsAndFirstBitWins)
{
    for (int choice = 0; choice <= 3; ++choice) {
        // Base 0x0700 starts with three option bits set, so each write has to replace them, not
        // add to them.
        const uint16_t word = write_align_path_choice(0x0700 | BAR_ALIGN_TO_PATH, choice);
        EXPECT_EQ(read_align_path_choice(word), choice);
        EXPECT_EQ(word & 0xFF, BAR_ALIGN_TO_PATH);
    }
    // With two bits set, the choice still reads as a single value: 0x0600 (bits 0x0200 and 0x0400)
    // reads as 2, and 0x0500 (0x0100 and 0x0400) reads as 1.
    EXPECT_EQ(read_align_path_choice(0x0600), 2);
    EXPECT_EQ(read_align_path_choice(0x0500), 1);
}

TEST(BarFlags, LightFlagsRoundTripEveryCombination)
{
    // 2 types × 3 shapes × 3 falloffs × 2 × 2 gives 72 words. The base 0xFF00 has every option bit
    // set, so each field reading back exactly shows the write clears what it does not set.
    for (int type = 0; type <= 1; ++type)
        for (int shape = 0; shape <= 2; ++shape)
            for (int falloff = 0; falloff <= 2; ++falloff)
                for (bool shadows : {false, true})
                    for (bool flare : {false, true}) {
                        const LightFlags flags{type, shape, falloff, shadows, flare};
                        const uint16_t word = write_light_flags(0xFF00 | BAR_LIGHT, flags);
                        EXPECT_EQ(word & 0xFF, BAR_LIGHT);
                        const LightFlags back = read_light_flags(word);
                        EXPECT_EQ(back.type, type);
                        EXPECT_EQ(back.shape, shape);
                        EXPECT_EQ(back.falloff, falloff);
                        EXPECT_EQ(back.shadows, shadows);
                        EXPECT_EQ(back.noLensFlare, flare);
                    }
    // Parallel rays, rectangular, controlled falloff, shadows, no flare.
    EXPECT_EQ(write_light_flags(BAR_LIGHT, {1, 2, 2, true, true}),
              0x0200 | 0x0800 | 0x4000 | 0x1000 | 0x8000 | BAR_LIGHT);
}

TEST(BarFlags, LightTypeBitsReadAsTheChoiceMinusOne)
{
    struct Case {
        uint16_t bits;
        int choice;
    } cases[] = {
        {0x0000, -1}, // no choice shown
        {0x0100, 0},  // Point Source
        {0x0200, 1},  // Parallel Rays
        {0x0300, 2},  // no button either
    };
    for (const Case& c : cases) {
        // The 0x1000 bit rides along. Writing the read flags back must reproduce the word, so type
        // bits 3, which no choice names, are kept.
        const uint16_t word = uint16_t(BAR_LIGHT | 0x1000 | c.bits);
        const LightFlags flags = read_light_flags(word);
        EXPECT_EQ(flags.type, c.choice) << c.bits;
        EXPECT_EQ(write_light_flags(word, flags), word) << c.bits; // unchanged back
    }
}

TEST(BarFlags, CameraFlagsSetExactlyOneBitOfEachPair)
{
    for (int y = 0; y <= 1; ++y)
        for (int a = 0; a <= 1; ++a)
            for (int e = 0; e <= 1; ++e) {
                // Base 0x3F00 sets both bits of every pair, and each write must leave exactly the
                // one for the chosen value.
                const uint16_t word = write_camera_flags(0x3F00 | BAR_CAMERA, {y, a, e});
                EXPECT_EQ(word & 0x0300, y ? 0x0200 : 0x0100);
                EXPECT_EQ(word & 0x0C00, a ? 0x0800 : 0x0400);
                EXPECT_EQ(word & 0x3000, e ? 0x2000 : 0x1000);
                const CameraFlags back = read_camera_flags(word);
                EXPECT_EQ(back.ySize, y);
                EXPECT_EQ(back.aperture, a);
                EXPECT_EQ(back.eyeSeparation, e);
            }
    // Neither bit of a pair: the first choice, written back with its bit.
    const CameraFlags none = read_camera_flags(BAR_CAMERA);
    EXPECT_EQ(write_camera_flags(BAR_CAMERA, none), 0x0100 | 0x0400 | 0x1000 | BAR_CAMERA);
}

TEST(LightColour, SplitAndMerge)
{
    // In the third row, 50 is half the intensity 100, and half of 255 is 127.5, stored as byte
    // 128; merging gives 128 / 255 × 100 ≈ 50.2 back, while -50 becomes the byte 0. An all-zero
    // colour gives a white swatch with intensity 0.
    const struct {
        float r, g, b;
        uint8_t sr, sg, sb;
        float intensity;
        float mr, mg, mb;
    } cases[] = {
        {255, 127.5f, 0, 255, 128, 0, 255, 255, 128, 0},
        {-40, -40, -40, 255, 255, 255, -40, -40, -40, -40},
        {100, -50, 50, 255, 0, 128, 100, 100, 0, 50.2f},    // negatives dropped
        {0, -100, -50, 0, 255, 128, -100, 0, -100, -50.2f}, // sign kept in intensity
        {0, 0, 0, 255, 255, 255, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const LightColour split = split_light_colour(c.r, c.g, c.b);
        EXPECT_EQ(split.red, c.sr) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(split.green, c.sg) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(split.blue, c.sb) << c.r << " " << c.g << " " << c.b;
        EXPECT_FLOAT_EQ(split.intensity, c.intensity);
        float r = 0, g = 0, b = 0;
        merge_light_colour(split, &r, &g, &b);
        EXPECT_NEAR(r, c.mr, 0.01f);
        EXPECT_NEAR(g, c.mg, 0.01f);
        EXPECT_NEAR(b, c.mb, 0.01f);
    }
}

TEST(BarChecks, FramesInDialogOrder)
{
    const struct {
        int start, end, lo, hi;
        BarField field;
        const char* message;
    } cases[] = {
        {12, 15, 9, 29, BarField::None, ""},
        {15, 15, 9, 29, BarField::None, ""},
        {8, 15, 9, 29, BarField::Start, "Please enter an integer between 9 and 29."},
        {12, 30, 9, 29, BarField::End, "Please enter an integer between 9 and 29."},
        {15, 14, 9, 29, BarField::Start, "Start Frame can't be greater than End Frame"},
        {8, 7, 9, 29, BarField::Start, "Please enter an integer between 9 and 29."},
    };
    for (const auto& c : cases) {
        const BarCheck check = check_bar_frames(c.start, c.end, c.lo, c.hi);
        EXPECT_EQ(check.field, c.field) << c.start << ".." << c.end;
        EXPECT_EQ(check.message, c.message) << c.start << ".." << c.end;
    }
}

TEST(BarChecks, TransitionsAndFollowPathEases)
{
    // The ten frames of 1..10 allow nine transition frames, and the one frame of 5..5 allows zero.
    EXPECT_TRUE(check_transition_frames(1, 10, 9).ok());
    EXPECT_EQ(check_transition_frames(1, 10, 10).message, "Too many transition frames");
    EXPECT_TRUE(check_transition_frames(5, 5, 0).ok());
    EXPECT_EQ(check_transition_frames(5, 5, -1).field, BarField::Transition); // refused
    // 10..19 is ten frames: eases 4 + 6 fit, 5 + 6 do not, and each ease alone must lie in 0..10.
    EXPECT_TRUE(check_follow_path_eases(10, 19, 4, 6).ok());
    EXPECT_EQ(check_follow_path_eases(10, 19, 5, 6).message,
              "Too Many Acceleration/Deceleration Frames");
    EXPECT_EQ(check_follow_path_eases(10, 19, 11, 0).message,
              "Please enter an integer between 0 and 10.");
    EXPECT_EQ(check_follow_path_eases(10, 19, 0, -1).field, BarField::EaseOut);
}

TEST(BarChecks, NamesAndActorInfo)
{
    EXPECT_TRUE(check_name_length(std::string(17, 'A'), BAR_NAME_LENGTH).ok());
    EXPECT_FALSE(check_name_length(std::string(18, 'A'), BAR_NAME_LENGTH).ok());
    EXPECT_TRUE(check_name_length(std::string(255, 'A'), BAR_PATH_LENGTH).ok());
    // The third argument reports the name as used. With the second and fifth set as well (both
    // locked), an empty name and layer 100 still pass.
    EXPECT_TRUE(check_actor_info("BOX", false, false, 3, false).ok());
    EXPECT_EQ(check_actor_info("BOX", false, true, 3, false).message, "That name is already used");
    EXPECT_EQ(check_actor_info("", false, false, 3, false).field, BarField::Name);
    EXPECT_EQ(check_actor_info("BOX", false, false, 100, false).field, BarField::Layer);
    EXPECT_TRUE(check_actor_info("", true, true, 100, true).ok()); // both locked
}

TEST(GlobalsRules, StarEasesReducedInProportion)
{
    const struct {
        int start, end, in, out;
        bool reduced;
        int newIn, newOut;
    } cases[] = {
        {1, 10, 6, 6, true, 5, 5},  {1, 10, 10, 2, true, 8, 2}, // stays within the frames
        {1, 10, 4, 6, false, 4, 6}, {1, 10, 30, 0, true, 10, 0}, {1, 1, 1, 1, true, 1, 0},
    };
    for (const auto& c : cases) {
        int in = c.in, out = c.out;
        EXPECT_EQ(reduce_star_eases(c.start, c.end, &in, &out), c.reduced) << c.in << "," << c.out;
        EXPECT_EQ(in, c.newIn) << c.in << "," << c.out;
        EXPECT_EQ(out, c.newOut) << c.in << "," << c.out;
        EXPECT_LE(in + out, c.end - c.start + 1);
        EXPECT_GE(out, 0);
    }
}

TEST(GlobalsRules, GeneralAndStarsChecks)
{
    EXPECT_EQ(check_globals_general(10, 5, 1, 100, 0).message,
              "Start Frame can't be greater than End Frame");
    EXPECT_EQ(check_globals_general(1, 10, 1, 100, 10).message, "Too many transition frames");
    EXPECT_TRUE(check_globals_general(1, 10, 1, 100, 9).ok());
    EXPECT_FALSE(check_globals_general(1, 10, 1, 100, -1).ok());

    const struct {
        StarFields stars;
        StarField field;
    } cases[] = {
        {{0.5f, 2, 0.5f, 0.5f, 3, 3}, StarField::None},
        {{0.5f, 2, 0.5f, 0.5f, -1, 3}, StarField::EaseIn},
        {{0.5f, 2, 0.5f, 0.5f, 7, 4}, StarField::EaseIn},
        {{0.5f, 2, 0.5f, 0.5f, 4, 7}, StarField::EaseOut},
        {{1.5f, 2, 0.5f, 0.5f, 0, 0}, StarField::Density},
        {{0.5f, 0.5f, 0.5f, 0.5f, 0, 0}, StarField::MaxSize},
        {{0.5f, 2, -0.1f, 0.5f, 0, 0}, StarField::Saturation},
        {{0.5f, 2, 0.5f, NAN, 0, 0}, StarField::Speed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_globals_stars(c.stars, 1, 10).field, c.field)
            << c.stars.easeIn << " " << c.stars.easeOut << " " << c.stars.density;
}

TEST(GlobalsRules, ColourBytesTruncateAndClamp)
{
    const struct {
        float value;
        uint8_t byte;
    } cases[] = {{0, 0}, {127.9f, 127}, {255, 255}, {300, 255}, {-5, 0}, {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(globals_colour_byte(c.value), c.byte) << c.value;
}

} // namespace
