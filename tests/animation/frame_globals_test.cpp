// The frame globals of the GLOBALS actor: the box, colours and their
// transitions, star travel, picture sequences and the global effects.
#include "animation/frame_globals.h"
#include "tests/animation/stage_project.h"

#include "core/model/bar.h"
#include "render/driver/render_output.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class FrameGlobals : public ::testing::Test {
protected:
    Bar* GlobalsBar(int start, int end)
    {
        return project.AddBar(project.Globals(), BARS_KIND, BAR_GLOBALS, start, end);
    }
    const SceneGlobals& At(int frame, int subFrame = 0)
    {
        EXPECT_EQ(project.Evaluate(frame, subFrame), 1);
        return project.scene.globals;
    }
    void SetBackdrop(Bar* bar, const char* name, int sequence)
    {
        char* field = reinterpret_cast<char*>(bar_data(bar)) + GLOBALS_BACKDROP_OFFSET - 16;
        std::strncpy(field, name, GLOBALS_BACKDROP_SIZE - 1);
        bar_set_word(bar, GLOBALS_BACKDROP_SEQUENCE, uint32_t(sequence));
    }

    StageProject project{30};
};

} // namespace

TEST_F(FrameGlobals, BoxExtentsAreTwiceTheSizeAndAtLeast128)
{
    struct Case {
        float size;
        float extent;
    };
    Bar* size = project.Size(project.Globals(), 1, 2, {});
    for (const Case& c :
         {Case{10, 128}, Case{0, 0}, Case{-300, 600}, Case{64, 128}, Case{65, 130}}) {
        const Vector v{c.size, c.size, c.size};
        bar_set_vector(size, 0, &v);
        EXPECT_FLOAT_EQ(At(5).trace_bounds[1], c.extent) << c.size;
        EXPECT_FLOAT_EQ(At(5).trace_bounds[5], c.extent) << c.size;
    }
    // Without size bars the box is 2048 across; the position is its centre.
    free_bar_list(&project.Globals()->bars[BARS_SIZE]);
    project.Position(project.Globals(), 1, 2, {5, 6, 7});
    const SceneGlobals& g = At(5);
    EXPECT_FLOAT_EQ(g.trace_bounds[0], 5.0f);
    EXPECT_FLOAT_EQ(g.trace_bounds[1], 2048.0f);
    EXPECT_FLOAT_EQ(g.trace_bounds[4], 7.0f);
    // Inside the bar the box moves linearly from the default.
    EXPECT_FLOAT_EQ(At(1).trace_bounds[0], 2.5f);
}

TEST_F(FrameGlobals, ColoursBlendOverATransition)
{
    Bar* first = GlobalsBar(1, 5);
    Bar* second = GlobalsBar(6, 20);
    const Vector dark{0, 0, 0}, light{192, 96, 48};
    bar_set_vector(first, GLOBALS_HORIZON, &dark);
    bar_set_vector(second, GLOBALS_HORIZON, &light);
    bar_set_float(second, GLOBALS_FOG_TOP, 60.0f);
    bar_set_float(second, GLOBALS_FOG_BOTTOM, 12.0f);
    bar_set_word(second, GLOBALS_TRANSITION, 5);
    // The bar's first frame shows a sixth of the new colours.
    EXPECT_FLOAT_EQ(At(6).horizon[0], 192.0f / 256.0f / 6.0f);
    EXPECT_FLOAT_EQ(At(10).horizon[1], 96.0f / 256.0f * 5.0f / 6.0f);
    const SceneGlobals& g = At(11);
    EXPECT_FLOAT_EQ(g.horizon[2], 48.0f / 256.0f);
    EXPECT_FLOAT_EQ(g.fog[1], 60.0f);
    EXPECT_FLOAT_EQ(g.fog[2], 12.0f);
    EXPECT_FLOAT_EQ(g.fog[3], 48.0f);
    // A stored -1 is no transition.
    bar_set_word(second, GLOBALS_TRANSITION, 0xffffffffu);
    EXPECT_FLOAT_EQ(At(6).horizon[0], 192.0f / 256.0f);
}

TEST_F(FrameGlobals, StarsTravelBySpeedAndHoldAfterTheBar)
{
    Bar* bar = GlobalsBar(1, 10);
    bar_set_float(bar, GLOBALS_STAR_SPEED, 0.01f);
    bar_set_float(bar, GLOBALS_STAR_DENSITY, 0.5f);
    for (int f = 1; f <= 10; ++f)
        EXPECT_NEAR(At(f).star_travel, 0.01 * (f - 1), 1e-6) << f;
    // After the bar the travel holds (every completed bar counted once).
    const double end = At(11).star_travel;
    EXPECT_NEAR(end, 0.1, 1e-6);
    EXPECT_NEAR(At(20).star_travel, end, 1e-7);
    // The sub-frames of the bar's last frame lie between its frames.
    const double late = At(10, 255).star_travel;
    EXPECT_GT(late, At(10).star_travel);
    EXPECT_LT(late, end);
    EXPECT_FLOAT_EQ(At(5).star_density, 0.5f);
}

TEST(StarTravel, EasesInAndOut)
{
    List bars;
    list_new(&bars);
    Bar* bar = new_bar(BAR_GLOBALS | BAR_NAMED, nullptr);
    bar->start = 1;
    bar->end = 10;
    bar_set_float(bar, GLOBALS_STAR_SPEED, 1.0f);
    bar_set_word(bar, GLOBALS_EASE_IN, 2);
    bar_set_word(bar, GLOBALS_EASE_OUT, 4);
    list_add_tail(&bars, &bar->node);
    struct Case {
        int frame;
        double travel;
    };
    // length 10: easing in over 2 (travel tau^2/4), cruising, easing out over 4.
    for (const Case& c : {Case{1, 0}, Case{2, 0.25}, Case{3, 1}, Case{6, 4}, Case{7, 5},
                          Case{9, 7 - 4.0 / 8}, Case{11, 10 - 3}, Case{15, 7}})
        EXPECT_NEAR(star_travel(&bars, c.frame, 0), c.travel, 1e-9) << c.frame;
    free_bar_list(&bars);
}

TEST_F(FrameGlobals, BackdropSequencesKeepTheirDigitWidth)
{
    Bar* bar = GlobalsBar(1, 10);
    SetBackdrop(bar, "b001.tga", 10);
    for (int f = 1; f <= 10; ++f) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "b%03d.tga", f);
        const SceneGlobals& g = At(f);
        EXPECT_STREQ(g.backdrop, expected) << f;
        EXPECT_EQ(g.backdrop_frame, 0u);
    }
    // A render's settings take the frame's backdrop and stars.
    RenderOutputSettings settings;
    project.evaluator.settings = &settings;
    bar_set_float(bar, GLOBALS_STAR_DENSITY, 0.5f);
    At(3);
    EXPECT_EQ(settings.backdropName, "b003.tga");
    EXPECT_EQ(settings.backdropFrame, 1);
    EXPECT_DOUBLE_EQ(settings.starDensity, 0.5);
    project.evaluator.settings = nullptr;
    // The global brush counts the same way.
    str_free(bar->name);
    bar->name = str_dup("sky1.bmp");
    bar_set_word(bar, GLOBALS_BRUSH_SEQUENCE, 5);
    EXPECT_STREQ(At(10).global_brush, "sky5.bmp");
}

TEST_F(FrameGlobals, AnUnreadableVideoCountsAsOneFrame)
{
    Bar* bar = GlobalsBar(1, 10);
    SetBackdrop(bar, "nowhere/clip.AVI", 0);
    const SceneGlobals& g = At(4);
    EXPECT_STREQ(g.backdrop, "nowhere/clip.AVI");
    EXPECT_EQ(g.backdrop_frame, 1u);
    EXPECT_EQ(bar_word(bar, GLOBALS_BACKDROP_SEQUENCE), 1u);
}

TEST_F(FrameGlobals, GlobalEffectsAndResets)
{
    Bar* effect = project.AddBar(project.Globals(), BARS_EFFECT + 2, BAR_EFFECT, 3, 6);
    Bar* bar = GlobalsBar(1, 5);
    const Vector grey{128, 128, 128};
    bar_set_vector(bar, GLOBALS_AMBIENT, &grey);
    const SceneGlobals& g = At(4);
    EXPECT_EQ(project.scene.global_bars[2], effect);
    EXPECT_EQ(project.scene.global_bars[0], nullptr);
    EXPECT_FLOAT_EQ(g.ambient[1], 0.5f);
    for (uint32_t word : g.render_words)
        EXPECT_EQ(word, 1u);
    EXPECT_EQ(g.frame, 4u);
    // The bar holds after it ends; with no globals bar at all the colours go.
    EXPECT_FLOAT_EQ(At(8).ambient[0], 0.5f);
    EXPECT_EQ(project.scene.global_bars[2], nullptr);
    free_bar_list(&project.Globals()->bars[BARS_KIND]);
    EXPECT_FLOAT_EQ(At(8).ambient[0], 0.0f);
}
