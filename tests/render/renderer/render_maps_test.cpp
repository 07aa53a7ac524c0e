// Render-side brushes and textures: inheritance from parents, subgroup
// limits, disabled entries, subgroup numbers, load failures and the states
// that tacking maps follow.
#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "core/model/state_store.h"
#include "render/renderer/map_subgroups.h"
#include "tests/render/renderer/renderer_fixtures.h"
#include "tests/render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every pixel of the brush is the same mid grey; only the file's loading matters to these tests.
TestPixel grey(int, int, void*)
{
    return TestPixel{100, 100, 100};
}

class RenderMapsTest : public ::testing::Test {
protected:
    // Each test gets a fresh 4 x 4 24-bit brush file at a unique temp path. It also gets the fake
    // loader as the renderer's texture modules, which records loads and unloads and fails the
    // names it is told to fail.
    void SetUp() override
    {
        list_new(&objects);
        brushFile = unique_temp_path("brush.bmp");
        ASSERT_TRUE(write_bmp24(brushFile, 4, 4, grey));
        renderer.textureModules = &loader;
    }
    void TearDown() override
    {
        // TexturesShareTheirModuleAndTakeItsModeBit calls End itself first, so in that test End
        // runs twice.
        renderer.End(nullptr);
        free_object_list(&objects, nullptr);
        std::remove(brushFile.c_str());
    }

    // Hands the objects to the renderer and builds their maps.
    int build_maps()
    {
        list_append_all(&renderer.objects, &objects);
        return build_render_maps(renderer);
    }

    static int map_count(Object* o)
    {
        int n = 0;
        // Counts nodes until the one whose next is null, the list's end marker; an empty list's
        // head is already that marker, giving 0.
        for (Node* m = object_render_maps(o)->head; m->next; m = m->next)
            ++n;
        return n;
    }

    List objects;
    std::string brushFile;
    CFakeTextureLoader loader;
    CTestRenderer renderer;
};

// A parent's map entry, brush or texture, with its flags, and whether child and grandchild should
// both receive it.
struct Inheritance {
    const char* what;
    bool brush;
    uint16_t flags;
    bool childGetsIt;
};

class MapInheritanceTest : public RenderMapsTest,
                           public ::testing::WithParamInterface<Inheritance> {};

TEST_P(MapInheritanceTest, ParentEntryReachesChildOnlyWhenInherited)
{
    const Inheritance& c = GetParam();
    Object* parent = make_cube();
    Object* child = make_cube();
    Object* grandchild = make_cube();
    adopt(&objects, parent);
    adopt(&objects, child, parent);
    adopt(&objects, grandchild, child);
    // A brush must name the real file written in SetUp, because brushes are read from disk; a
    // texture name goes to the fake loader.
    add_map(parent, c.brush, c.brush ? brushFile.c_str() : "wood.qtx", c.flags);
    ASSERT_EQ(build_maps(), STEP_DONE) << c.what;
    EXPECT_EQ(map_count(parent), 1) << c.what;
    EXPECT_EQ(map_count(child), c.childGetsIt ? 1 : 0) << c.what;
    EXPECT_EQ(map_count(grandchild), c.childGetsIt ? 1 : 0) << c.what;
}

// Per the case names, 0x0001 hands a texture down and 0x0004 a brush, and it reaches the
// grandchild too. 0x0002 on a texture stops the handing down even with 0x0001 set, and the owner
// keeps its map in every case.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapInheritanceTest,
    ::testing::Values(Inheritance{"texture, apply to children", false, 0x0001, true},
                      Inheritance{"texture, children and module bit", false, 0x0003, false},
                      Inheritance{"texture, module bit only", false, 0x0002, false},
                      Inheritance{"texture, own object only", false, 0x0000, false},
                      Inheritance{"brush, apply to children", true, 0x0004, true},
                      Inheritance{"brush, repeat and mirror only", true, 0x0018, false}));

TEST_F(RenderMapsTest, SubgroupLimitedMapSkipsObjectsWithoutTheSubgroup)
{
    Object* parent = make_cube();
    Object* withGroup = make_cube();
    Object* without = make_cube();
    adopt(&objects, parent);
    adopt(&objects, withGroup, parent);
    adopt(&objects, without, parent);
    add_subgroup(withGroup, "TOP", {0, 1, 11});
    add_subgroup(without, "OTHER", {2});
    // The map is limited to TOP. Its owner has no TOP, so even the parent gets no render map; only
    // the child holding TOP receives one.
    add_map(parent, false, "wood.qtx", 0x0001, "TOP");
    ASSERT_EQ(build_maps(), STEP_DONE);
    EXPECT_EQ(map_count(parent), 0);
    EXPECT_EQ(map_count(withGroup), 1);
    EXPECT_EQ(map_count(without), 0);
    // One representation: the map and the kept subgroup hold the same number,
    // and the subgroup's faces are a bit set.
    RenderMap* map = node_render_map(object_render_maps(withGroup)->head);
    ASSERT_NE(map->subgroup, 0);
    Subgroup* subgroup = find_subgroup_by_index(withGroup, map->subgroup);
    ASSERT_NE(subgroup, nullptr);
    EXPECT_EQ(subgroup->face_count, 1); // (12 + 15) / 16 words
    for (int f = 0; f < 12; ++f)
        EXPECT_EQ(subgroup_has_face(subgroup, f), f == 0 || f == 1 || f == 11) << f;
    // A subgroup no map and no particle uses is dropped.
    EXPECT_TRUE(list_is_empty(&without->subgroups));
}

TEST_F(RenderMapsTest, SubgroupNumbersFollowTheSortedNames)
{
    Object* o = make_cube();
    adopt(&objects, o);
    add_subgroup(o, "ZED", {0});
    add_subgroup(o, "ALPHA", {1});
    Subgroup* particles = add_subgroup(o, "MIDDLE", {2});
    particles->words[0] = 3; // octahedra
    // The map's name is lower case, yet it still finds ZED.
    MapEntry* z = add_map(o, false, "a.qtx", 0, "zed");
    MapEntry* a = add_map(o, false, "b.qtx", 0, "ALPHA");
    ASSERT_EQ(build_maps(), STEP_DONE);
    // Subgroup numbers count from 1 in sorted name order: ALPHA 1, MIDDLE 2, ZED 3.
    EXPECT_EQ(map_subgroup_index(a), 1);
    EXPECT_EQ(map_subgroup_index(z), 3);              // names compared without regard to case
    EXPECT_NE(find_subgroup_by_index(o, 2), nullptr); // kept for its particles
    EXPECT_EQ(find_subgroup_by_index(o, 2)->words[0], 3);
}

TEST_F(RenderMapsTest, IgnoreSubgroupsMakesEveryMapActOnTheWholeObject)
{
    Object* o = make_cube();
    adopt(&objects, o);
    add_map(o, false, "a.qtx", 0, "MISSING");
    // With subgroups ignored, a map naming a subgroup the object lacks still acts on the whole
    // object.
    renderer.ignoreSubgroups = 1;
    ASSERT_EQ(build_maps(), STEP_DONE);
    EXPECT_EQ(map_count(o), 1);
}

// One map entry with its flags and mix value, and whether it survives build_render_maps.
struct Disabled {
    const char* what;
    bool brush;
    uint16_t flags;
    float mix;
    bool kept;
};

class DisabledMapTest : public RenderMapsTest, public ::testing::WithParamInterface<Disabled> {};

TEST_P(DisabledMapTest, DisabledEntriesAreRemoved)
{
    const Disabled& c = GetParam();
    Object* o = make_cube();
    adopt(&objects, o);
    MapEntry* entry = add_map(o, c.brush, c.brush ? brushFile.c_str() : "a.qtx", c.flags);
    (c.brush ? entry->brush.mix : entry->texture.mix) = c.mix;
    ASSERT_EQ(build_maps(), STEP_DONE);
    Object* kept = first_object(&renderer.objects);
    // A disabled entry leaves the object's own map list as well, not only its render maps.
    EXPECT_EQ(list_is_empty(&kept->maps), !c.kept) << c.what;
    EXPECT_EQ(map_count(kept), c.kept ? 1 : 0) << c.what;
}

// A texture is dropped for bit 0x0004 or a mix of 0 or below, and a brush for bit 0x0080 or a mix
// of 0. The same 0x0004 leaves a brush enabled.
INSTANTIATE_TEST_SUITE_P(Cases, DisabledMapTest,
                         ::testing::Values(Disabled{"texture enabled", false, 0x0000, 0.5f, true},
                                           Disabled{"texture bit 2", false, 0x0004, 1.0f, false},
                                           Disabled{"texture mix 0", false, 0x0000, 0.0f, false},
                                           Disabled{"texture mix negative", false, 0x0000, -1.0f,
                                                    false},
                                           Disabled{"brush enabled", true, 0x0004, 1.0f, true},
                                           Disabled{"brush bit 7", true, 0x0080, 1.0f, false},
                                           Disabled{"brush mix 0", true, 0x0000, 0.0f, false}));

TEST_F(RenderMapsTest, TexturesShareTheirModuleAndTakeItsModeBit)
{
    Object* a = make_cube();
    Object* b = make_cube();
    adopt(&objects, a);
    adopt(&objects, b);
    // Three entries name two modules: light.qtx from both objects, plain.qtx from b only.
    add_map(a, false, "light.qtx", 0x0000);
    add_map(b, false, "light.qtx", 0x0002);
    add_map(b, false, "plain.qtx", 0x0002);
    loader.light = {"light.qtx"};
    // light.qtx is loaded once for both objects. Mode bit 2 on a map follows the module, not the
    // entry: a's light map has it though its entry has 0x0000, while b's plain map lacks it though
    // its entry has 0x0002.
    ASSERT_EQ(build_maps(), STEP_DONE);
    EXPECT_EQ(loader.loads["light.qtx"], 1);
    RenderMap* first = node_render_map(object_render_maps(a)->head);
    EXPECT_EQ(first->flags & 2, 2);
    // Entries go from the last to the first, each to the head: list order kept.
    RenderMap* second = node_render_map(object_render_maps(b)->head);
    RenderMap* third = node_render_map(second->node.next);
    EXPECT_EQ(second->flags & 2, 2);
    EXPECT_EQ(third->flags & 2, 0);
    EXPECT_EQ(second->module, first->module);
    renderer.End(nullptr);
    // One unload per module loaded: light.qtx and plain.qtx.
    EXPECT_EQ(loader.unloads, 2);
}

TEST_F(RenderMapsTest, AxesAreCarriedToTheWorldByTheOwnersFrame)
{
    Object* parent = make_cube();
    Object* child = make_cube();
    adopt(&objects, parent);
    adopt(&objects, child, parent);
    parent->frame.origin = Vector{10, 0, 0};
    MapEntry* entry = add_map(parent, false, "a.qtx", 0x0001);
    entry->axes.frame.origin = Vector{0, 5, 0};
    // The entry's origin (0,5,0), in the frame of the parent at (10,0,0), reaches the child as
    // (10,5,0) in the world. No tacking state is named, so the map carries no points.
    ASSERT_EQ(build_maps(), STEP_DONE);
    RenderMap* map = node_render_map(object_render_maps(child)->head);
    EXPECT_FLOAT_EQ(map->axes.frame.origin.x, 10.0f);
    EXPECT_FLOAT_EQ(map->axes.frame.origin.y, 5.0f);
    EXPECT_FLOAT_EQ(map->axes.size.x, 32.0f);
    EXPECT_EQ(map->points, nullptr);
}

// Whether a message window is set, the answer scripted for each question, the result expected from
// build_render_maps, and how many Yes/No questions are asked.
struct LoadFailure {
    const char* what;
    bool window;
    int answer;
    int result;
    int questions;
};

class MapLoadFailureTest : public RenderMapsTest,
                           public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(MapLoadFailureTest, AskedOnlyWithAWindow)
{
    const LoadFailure& c = GetParam();
    Object* o = make_cube();
    adopt(&objects, o);
    add_map(o, false, "broken.qtx", 0);
    // Two failures per case: a texture the fake loader refuses, and a brush file that does not
    // exist.
    add_map(o, true, "/no/such/brush.bmp", 0);
    loader.failing = {"broken.qtx"};
    renderer.messageWindow = c.window ? test_window() : nullptr;
    ScriptedMessages messages;
    messages.answers = {c.answer, c.answer};
    EXPECT_EQ(build_maps(), c.result) << c.what;
    int questions = 0;
    for (const MessageRequest& m : messages.seen) {
        questions += m.buttons == MESSAGE_YES_NO;
        EXPECT_EQ(m.default_button, 0) << m.text; // Yes, the first button
    }
    EXPECT_EQ(questions, c.questions) << c.what;
    EXPECT_EQ(map_count(first_object(&renderer.objects)), 0) << c.what;
    if (c.window && c.answer == ANSWER_NO) {
        EXPECT_EQ(messages.seen.back().text, "Error loading texture.\n\nCancel ?");
    }
}

// Without a window nothing is asked and both maps are dropped. With a window, No to each failure
// drops that map and goes on, so there are two questions. Yes to the first stops the build at
// once, so the brush is never asked about.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapLoadFailureTest,
    ::testing::Values(LoadFailure{"quiet render goes on", false, ANSWER_YES, STEP_DONE, 0},
                      LoadFailure{"No goes on without the maps", true, ANSWER_NO, STEP_DONE, 2},
                      LoadFailure{"Yes stops", true, ANSWER_YES, STEP_FAILED, 1}));

TEST_F(RenderMapsTest, MapStepsKeepTheirPhases)
{
    // A step call with 0 continues and with 1 starts, so continuing before any start is the wrong
    // phase.
    EXPECT_EQ(renderer.LoadMapsStep(0), STEP_WRONG_PHASE);
    EXPECT_EQ(renderer.LoadMapsStep(1), STEP_DONE); // nothing to build
    Object* o = make_cube();
    adopt(&objects, o);
    add_map(o, false, "a.qtx", 0);
    list_append_all(&renderer.objects, &objects);
    ASSERT_EQ(renderer.PrepareMapSubgroups(&renderer.objects), 1);
    // With one map to load the first step returns MORE and the phase stays busy. Another start of
    // maps or particles is then refused until continuing returns DONE and the phase goes back to
    // idle.
    EXPECT_EQ(renderer.LoadMapsStep(1), STEP_MORE);
    EXPECT_EQ(renderer.LoadMapsStep(1), STEP_WRONG_PHASE);
    EXPECT_EQ(renderer.LoadParticlesStep(1), STEP_WRONG_PHASE);
    EXPECT_EQ(renderer.LoadMapsStep(0), STEP_DONE);
    EXPECT_EQ(renderer.phase, PHASE_IDLE);
}

TEST_F(RenderMapsTest, TackingStatesKeepOnlyWhatTheirMapsNeed)
{
    Object* parent = make_cube();
    Object* child = make_cube();
    adopt(&objects, parent);
    adopt(&objects, child, parent);
    // REST holds grouping, shape, properties and maps for the tree; UNUSED holds only the shape,
    // and no map tacks to it.
    ASSERT_EQ(state_store_tree(parent, parent, "REST",
                               STATE_GROUPING | STATE_SHAPE | STATE_PROPS | STATE_MAPS | STATE_NEW),
              1);
    ASSERT_EQ(state_store_tree(parent, parent, "UNUSED", STATE_SHAPE | STATE_NEW), 1);
    // An entry switched off for this render, stored before the tacking one.
    add_map(child, false, "off.qtx", TEXTURE_DISABLED);
    MapEntry* entry = add_map(child, false, "a.qtx", 0);
    std::strcpy(entry->texture.tacking_state, "REST");
    // Stored after the entry exists, so the state holds the entry's axes.
    ASSERT_EQ(state_store(child, child, "REST", STATE_MAPS, false), 1);
    entry->axes.frame.origin = Vector{50, 50, 50}; // moved since the store

    list_append_all(&renderer.objects, &objects);
    ASSERT_EQ(renderer.PrepareMapSubgroups(&renderer.objects), 1);
    // Trims states to what tacking maps need. UNUSED goes from both objects. The child's REST
    // keeps its points but loses size and properties, and the parent's REST keeps only its frame,
    // with no points.
    renderer.PrepareTackingStates(&renderer.objects);
    EXPECT_EQ(find_state(parent, "UNUSED"), nullptr);
    EXPECT_EQ(find_state(child, "UNUSED"), nullptr);
    State* own = find_state(child, "REST");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(find_state_block(own, KIND_POINTS), nullptr);
    EXPECT_EQ(find_state_block(own, KIND_SIZE), nullptr);
    EXPECT_EQ(find_state_block(own, KIND_PROPS), nullptr);
    State* above = find_state(parent, "REST");
    ASSERT_NE(above, nullptr);
    EXPECT_NE(find_state_block(above, KIND_FRAME), nullptr);
    EXPECT_EQ(find_state_block(above, KIND_POINTS), nullptr);

    // Starts with 1, then continues with 0 until the steps stop returning MORE.
    int result = renderer.LoadMapsStep(1);
    while (result == STEP_MORE)
        result = renderer.LoadMapsStep(0);
    ASSERT_EQ(result, STEP_DONE);
    RenderMap* map = node_render_map(object_render_maps(child)->head);
    ASSERT_NE(map->points, nullptr);
    // The cube's 8 points come from the stored state, not from the object as it is now.
    EXPECT_EQ(map->point_count, 8);
    // The stored axes, in the object's own coordinates of the stored points.
    EXPECT_FLOAT_EQ(map->axes.frame.origin.x, 0.0f);
}

} // namespace
