// The camera, light and axis actors.
#include "tests/animation/stage_project.h"

#include "core/model/object.h"

#include <gtest/gtest.h>

namespace {

class SceneActors : public ::testing::Test {
protected:
    // Each call evaluates the frame again, so a bar changed between calls takes effect on the next
    // one; null means the frame failed or the actor built nothing.
    const Object* At(const char* actor, int frame, int subFrame = 0)
    {
        return project.At(actor, frame, subFrame);
    }

    StageProject project{30};
};

} // namespace

TEST_F(SceneActors, ACameraWithoutBarsHasTheDefaultLens)
{
    const Object* camera = At("CAMERA", 3);
    ASSERT_TRUE(camera);
    // CAMERA is made by the project with no bars at all, so these values come from the evaluator's
    // defaults.
    EXPECT_EQ(camera->type, 0x0800);
    EXPECT_EQ(camera->lamp, 100);
    EXPECT_FLOAT_EQ(camera->intensity.x, 1.0f);
    EXPECT_FLOAT_EQ(camera->intensity.y, 0.0f);
    EXPECT_FLOAT_EQ(camera->intensity.z, 0.25f);
    EXPECT_STREQ(camera->name, "CAMERA");
}

TEST_F(SceneActors, CameraBarsBlendOverTheirTransitionAndHoldAfter)
{
    Bar* first = project.AddBar(project.Camera(), BARS_KIND, BAR_CAMERA, 1, 5);
    Bar* second = project.AddBar(project.Camera(), BARS_KIND, BAR_CAMERA, 6, 10);
    const Vector a{1, 0, 0.25f}, b{3, 2, 0.5f};
    bar_set_vector(first, 0, &a);
    bar_set_vector(second, 0, &b);
    // Word 3 is the transition length, and the expectations blend by (frame - 5) / (3 + 1): frame
    // 6 gives 1 + 2·1/4 = 1.5 in x, frame 8 gives 2·3/4 = 1.5 in y, and frame 9 reaches b.
    bar_set_word(second, 3, 3);
    second->type = uint16_t(BAR_CAMERA | 0x0200 | 0x0800);
    EXPECT_FLOAT_EQ(At("CAMERA", 6)->intensity.x, 1.0f + 2.0f / 4.0f);
    EXPECT_FLOAT_EQ(At("CAMERA", 8)->intensity.y, 2.0f * 3.0f / 4.0f);
    const Object* camera = At("CAMERA", 9);
    EXPECT_FLOAT_EQ(camera->intensity.x, 3.0f);
    // The option bits 0x0200|0x0800 make 0x0A00, and shifted right by six they give a lamp value
    // of 40.
    EXPECT_EQ(camera->lamp, (0x0200 | 0x0800) >> 6);
    // After the last bar its values hold, without a blend.
    EXPECT_FLOAT_EQ(At("CAMERA", 20)->intensity.z, 0.5f);
}

TEST_F(SceneActors, LightsTakeTheirKindFromTheBarAndExistOnlyInIt)
{
    Actor* lamp = project.AddActor("LAMP", ACTOR_LIGHT);
    Bar* bar = project.AddBar(lamp, BARS_KIND, BAR_LIGHT, 5, 10);
    struct Case {
        uint16_t options;
        uint16_t type;
        uint16_t lamp;
    };
    // Each row rewrites the high option bits of the same bar, keeping BAR_LIGHT in the low bits,
    // and checks the type and lamp words the light gets at frame 7, inside the bar.
    const Case cases[] = {
        {0x0100, 0x0100, 0x01},                 // point source
        {0x0000, 0x0500, 0x00},                 // parallel rays
        {0x0100 | 0x0400, 0x0200, 0x05},        // round
        {0x0200 | 0x0800, 0x0700, 0x0a},        // parallel, rectangular
        {0x0100 | 0x1000, 0x0100, 0x01 | 0x80}, // casts shadows
        {0x0100 | 0x8000, 0x0100, 0x01 | 0x10}, // no lens flare
        {0x0100 | 0x6000, 0x0100, 0x01 | 0x60}, // falloff
    };
    for (const Case& c : cases) {
        bar->type = uint16_t(BAR_LIGHT | c.options);
        const Object* light = At("LAMP", 7);
        ASSERT_TRUE(light) << c.options;
        EXPECT_EQ(light->type, c.type) << std::hex << c.options;
        EXPECT_EQ(light->lamp, c.lamp) << std::hex << c.options;
    }
    // Frames 4 and 11 lie just outside the bar's 5..10, where the light has no object at all.
    EXPECT_EQ(At("LAMP", 4), nullptr);
    EXPECT_EQ(At("LAMP", 11), nullptr);
}

TEST_F(SceneActors, ALightFollowingAnotherBlendsItsColourOverTheTransition)
{
    Actor* lamp = project.AddActor("LAMP", ACTOR_LIGHT);
    Bar* red = project.AddBar(lamp, BARS_KIND, BAR_LIGHT, 1, 5);
    Bar* blue = project.AddBar(lamp, BARS_KIND, BAR_LIGHT, 6, 15);
    const Vector r{255, 0, 0}, b{0, 0, 255};
    bar_set_vector(red, 0, &r);
    bar_set_vector(blue, 0, &b);
    // A transition of 4 divides by 5: frame 6 gives 255·1/5 = 51, frame 9 gives 204, and frame 10
    // is fully blue.
    bar_set_word(blue, 3, 4);
    for (int f = 6; f <= 9; ++f)
        EXPECT_FLOAT_EQ(At("LAMP", f)->intensity.z, 255.0f * (f - 5) / 5.0f) << f;
    EXPECT_FLOAT_EQ(At("LAMP", 10)->intensity.z, 255.0f);
    // With a gap between the bars there is no blend.
    blue->start = 7;
    EXPECT_FLOAT_EQ(At("LAMP", 7)->intensity.z, 255.0f);
}

TEST_F(SceneActors, AxesExistOnlyInTheirBars)
{
    Actor* axis = project.AddActor("AXIS", ACTOR_AXIS);
    project.AddBar(axis, BARS_KIND, BAR_AXIS, 3, 4);
    // The position bar covers all 30 frames, yet only the bar's frames 3..4 give an object.
    project.Position(axis, 1, 30, {1, 2, 3});
    EXPECT_EQ(At("AXIS", 2), nullptr);
    const Object* o = At("AXIS", 3);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->type, SHAPE_PLAIN);
    EXPECT_FLOAT_EQ(o->frame.origin.y, 2.0f);
}
