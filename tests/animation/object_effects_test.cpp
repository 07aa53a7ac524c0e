// Object effects on actors through the effect host, with the test modules:
// the effect sees the placed object and its blocks, a failure drops the
// actor, a global effect is refused.
#include "tests/animation/stage_project.h"
#include "tests/support/message_recorder.h"

#include "core/model/object.h"
#include "render/modules/fx_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string module(const std::string& name)
{
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    return std::string(directory ? directory : "modules") + "/testmod_" + name + ".qfx";
}

class ObjectEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
        cube = project.AddActor("CUBE");
        project.ObjectFile(cube, 1, 10, "cube.qob");
    }
    // An effect bar of the module over the frames, on effect track `track`.
    Bar* Effect(const std::string& name, int start, int end, int track = 0)
    {
        FxModule fx;
        if (!fx_load_module(fx, module(name).c_str()))
            return nullptr;
        Bar* bar = fx_new_data_block(fx, module(name).c_str());
        fx_unload_module(fx);
        bar->start = uint16_t(start);
        bar->end = uint16_t(end);
        list_add_tail(&cube->bars[BARS_EFFECT + track], &bar->node);
        return bar;
    }
    const Object* At(int frame) { return project.At("CUBE", frame); }

    MessageRecorder messages;
    StageProject project{10};
    Actor* cube = nullptr;
};

} // namespace

TEST_F(ObjectEffects, AnEffectChangesThePlacedObjectInItsBar)
{
    ASSERT_TRUE(Effect("move", 3, 5)) << module("move");
    project.Position(cube, 1, 10, {100, 0, 0});
    // Default fields move by (1, 0.5, -1), after the tracks placed the cube.
    const Object* o = At(4);
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->points[7].x, 102.0f);
    EXPECT_FLOAT_EQ(o->points[7].y, 1.5f);
    EXPECT_FLOAT_EQ(o->points[7].z, 0.0f);
    EXPECT_FLOAT_EQ(At(6)->points[7].x, 101.0f); // outside the bar
    // No working block is left on the object.
    EXPECT_EQ(At(4)->frame_size_copy, nullptr);
    EXPECT_EQ(At(4)->frame_copy, nullptr);
}

TEST_F(ObjectEffects, AnEffectMayMoveTheTargetFrame)
{
    // This variant fails unless the transform block holds the object's axes.
    ASSERT_TRUE(Effect("fx_move_target", 1, 10));
    project.Alignment(cube, 1, 10, {0, 0, 90});
    const Object* o = At(2);
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->frame.origin.x, 1.0f);
    EXPECT_FLOAT_EQ(o->frame.origin.y, 0.5f);
}

TEST_F(ObjectEffects, FailuresDropTheActorAndGlobalEffectsAreRefused)
{
    project.evaluator.messageWindow = this;
    Bar* failing = Effect("move", 1, 10);
    ASSERT_TRUE(failing);
    fx_fields(failing)[8] = 0x01000000; // held big-endian: 1
    EXPECT_EQ(At(3), nullptr);
    EXPECT_NE(std::find(project.evaluator.warnings.begin(), project.evaluator.warnings.end(),
                        "FX module failed: " + module("move")),
              project.evaluator.warnings.end());

    free_bar_list(&cube->bars[BARS_EFFECT]);
    ASSERT_TRUE(Effect("invert", 1, 10, 1));
    EXPECT_EQ(At(3), nullptr);
    EXPECT_EQ(messages.last_text(), "Global FX applied to an object: " + module("invert"));

    // A module that cannot be loaded leaves the object as it is.
    free_bar_list(&cube->bars[BARS_EFFECT + 1]);
    Bar* missing = project.AddBar(cube, BARS_EFFECT + 3, BAR_EFFECT, 1, 10, "nowhere.qfx");
    (void)missing;
    EXPECT_TRUE(At(3));
}
