// The renderer base over a frame: objects taken from the scene and handed
// back, lights and grounds, particle objects, and an object with bad
// references read from a file.
#include "core/files/object_file.h"
#include "core/model/object_attachments.h"
#include "core/model/scene.h"
#include "render/output/frame_target.h"
#include "render/renderer/phong.h"
#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class RendererBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The zone starts at (2,3) and is 20 by 10 inside a 32 by 24 image.
        target.width = 32;
        target.height = 24;
        target.zoneX = 2;
        target.zoneY = 3;
        target.zoneWidth = 20;
        target.zoneHeight = 10;
    }
    Object* add(Object* o, const char* name)
    {
        set_name_field(o->name, name);
        list_add_tail(&scene.objects, &o->node);
        return o;
    }
    // Saves the object to a unique temp file, frees it, and returns the path for a particle
    // reference.
    std::string save_particle(const char* file, Object* o)
    {
        std::string path = unique_temp_path(file);
        EXPECT_EQ(save_object_file(path.c_str(), o, nullptr, 0), 1);
        free_object(o, nullptr);
        return path;
    }

    CScene scene;
    CFrameTarget target;
    CTestRenderer renderer;
};

TEST_F(RendererBaseTest, BeginTakesTheObjectsAndSettingsEndGivesThemBack)
{
    add(make_cube(), "A");
    add(make_cube(), "B");
    add(make_cube(), "C");
    scene.globals.fog[0] = 1.0f;
    scene.globals.fog[3] = 2.0f;
    scene.globals.horizon[0] = 0.5f;
    scene.globals.zenith[0] = 0.5f;
    scene.globals.nadir[2] = 1.0f;
    scene.globals.render_words[2] = 7;
    ASSERT_EQ(renderer.Begin(&target, &scene), 1);
    // Begin moves every object out of the scene, and End puts them back in their first order.
    EXPECT_TRUE(list_is_empty(&scene.objects));
    // The zone edges are inclusive: right = 2 + 20 - 1 = 21, bottom = 3 + 10 - 1 = 12.
    EXPECT_EQ(renderer.zoneRight, 21);
    EXPECT_EQ(renderer.zoneBottom, 12);
    EXPECT_EQ(renderer.fogOn, 1);
    EXPECT_EQ(renderer.skyGradient, 0);
    EXPECT_EQ(renderer.groundGradient, 0xFF);
    EXPECT_EQ(renderer.renderWords[2], 7u);
    renderer.End(&scene);
    const char* order[] = {"A", "B", "C"};
    int i = 0;
    // Walks to the end marker, the node whose next is null, checking names in order.
    for (Node* n = scene.objects.head; n->next; n = n->next, ++i)
        EXPECT_STREQ(node_object(n)->name, order[i]);
    EXPECT_EQ(i, 3);
}

TEST_F(RendererBaseTest, MissingGlobalBrushIsAskedAboutWithAWindowOnly)
{
    std::strcpy(scene.globals.global_brush, "/no/such/sky.bmp");
    ScriptedMessages messages;
    // No window is set, so the missing brush is passed over; with a window the question is asked,
    // and Yes makes Begin return 0.
    ASSERT_EQ(renderer.Begin(&target, &scene), 1); // quiet: goes on without it
    EXPECT_EQ(renderer.globalBrush, nullptr);
    renderer.End(&scene);
    renderer.messageWindow = test_window();
    messages.answers = {ANSWER_YES};
    EXPECT_EQ(renderer.Begin(&target, &scene), 0);
    bool asked = false;
    for (const MessageRequest& m : messages.seen) {
        if (m.text != "Error loading global brush.\n\nCancel ?")
            continue;
        asked = true;
        // Worded like the backdrop, texture and brush questions, Yes first
        // and the default; only "No lights" defaults to No.
        EXPECT_EQ(m.buttons, MESSAGE_YES_NO);
        EXPECT_EQ(m.default_button, 0);
    }
    EXPECT_TRUE(asked);
    renderer.End(&scene);
}

// Whether a light exists, whether a window is set, the scripted answer, the result expected from
// CollectLights, and whether the question is asked.
struct LightsCase {
    const char* what;
    bool light;
    bool window;
    int answer;
    int result;
    bool asked;
};

class CollectLightsTest : public RendererBaseTest,
                          public ::testing::WithParamInterface<LightsCase> {};

TEST_P(CollectLightsTest, NoLightsIsAskedOnlyWithAWindow)
{
    const LightsCase& c = GetParam();
    Object* parent = add(make_cube(), "P");
    Object* lamp = new_object();
    lamp->lamp = c.light ? 0x0081 : 0;
    // The lamp is a child of P, not a top-level scene object, so lights are searched for among
    // children too.
    adopt(nullptr, lamp, parent);
    Object* ground = add(new_object(), "G");
    ground->type = SHAPE_GROUND;
    renderer.messageWindow = c.window ? test_window() : nullptr;
    ASSERT_EQ(renderer.Begin(&target, &scene), 1);
    ScriptedMessages messages;
    messages.answers = {c.answer};
    EXPECT_EQ(renderer.CollectLights(), c.result) << c.what;
    // lightsSize is in bytes: one Object pointer per light found.
    EXPECT_EQ(renderer.lightsSize, c.light ? static_cast<int>(sizeof(Object*)) : 0);
    if (c.light) {
        EXPECT_EQ(renderer.lights[0], lamp);
    }
    ASSERT_EQ(messages.seen.empty(), !c.asked) << c.what;
    if (c.asked) {
        EXPECT_EQ(messages.seen[0].text, "No lights.  Cancel ?");
        EXPECT_EQ(messages.seen[0].default_button, 1); // No
    }
    // Grounds are collected whatever the lights answer was.
    EXPECT_EQ(renderer.CollectGrounds(), 1);
    ASSERT_EQ(renderer.groundsSize, static_cast<int>(sizeof(Object*)));
    EXPECT_EQ(renderer.grounds[0], ground);
    renderer.End(&scene);
}

// A light means nothing is asked. Without a window the lack of a light is accepted. With a window
// No goes on with 1 and Yes stops with 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectLightsTest,
    ::testing::Values(LightsCase{"a light", true, true, ANSWER_YES, 1, false},
                      LightsCase{"quiet, no light", false, false, ANSWER_YES, 1, false},
                      LightsCase{"No goes on", false, true, ANSWER_NO, 1, true},
                      LightsCase{"Yes stops", false, true, ANSWER_YES, 0, true}));

TEST_F(RendererBaseTest, ObjectsNamingTheSameParticleFileShareOneObject)
{
    Object* tetra = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                              {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}});
    // The subgroup and map saved here are stripped from the loaded particle, as checked below.
    add_subgroup(tetra, "JUNK", {0});
    add_map(tetra, false, "a.qtx", 0);
    std::string path = save_particle("shared_particle.qob", tetra);

    Object* a = add(make_cube(), "A");
    Object* b = add(make_cube(), "B");
    a->particle_file = str_dup(path.c_str());
    a->particle_kind = 9;
    // B names the same file through a subgroup's text, and A through its particle_file; both are
    // beside kind 9.
    Subgroup* sub = add_subgroup(b, "SOME", {1});
    sub->text = str_dup(path.c_str());
    sub->words[0] = 9;
    Object* stale = add(make_cube(), "C"); // a name beside another kind is not loaded
    stale->particle_file = str_dup("/no/such/particle.qob");
    stale->particle_kind = 3;
    ASSERT_EQ(renderer.Begin(&target, &scene), 1);
    int steps = 0;
    int result = renderer.LoadParticlesStep(1);
    while (result == STEP_MORE) {
        result = renderer.LoadParticlesStep(0);
        ++steps;
    }
    EXPECT_EQ(result, STEP_DONE);
    EXPECT_EQ(steps, 2); // both names were visited
    int loaded = 0;
    for (Node* n = renderer.particles.head; n->next; n = n->next)
        ++loaded;
    // The one path named twice is loaded into a single shared particle object.
    EXPECT_EQ(loaded, 1);
    Object* particle = renderer.FindParticleObject(path.c_str());
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(list_is_empty(&particle->subgroups));
    EXPECT_TRUE(list_is_empty(&particle->maps));
    EXPECT_EQ(particle->face_colors, nullptr);
    // Its faces are point triples now.
    EXPECT_EQ(particle->faces[0].e[0], 0);
    EXPECT_EQ(particle->faces[0].e[1], 1);
    EXPECT_EQ(particle->faces[0].e[2], 2);
    // Every face of A becomes the four faces of the particle.
    ASSERT_EQ(renderer.PrepareMapSubgroups(&renderer.objects), 1);
    CRenderer::ConvertFacesToPoints(a);
    int count = 0;
    ASSERT_EQ(renderer.PrepareFaces(a, &count, 1, nullptr), 1);
    // 12 cube faces times the particle's 4 faces gives 48 render faces, and the last, index 47, is
    // a particle face.
    EXPECT_EQ(count, 12 * 4);
    EXPECT_EQ(object_render_faces(a)[47].kind, RFACE_PARTICLE);
    renderer.End(&scene);
    std::remove(path.c_str());
}

struct ParticleFailure {
    const char* what;
    int kind; // 0 missing file, 1 a file of spheres
    const char* message;
};

class ParticleFailureTest : public RendererBaseTest,
                            public ::testing::WithParamInterface<ParticleFailure> {};

TEST_P(ParticleFailureTest, StopsTheRenderEvenWhenQuiet)
{
    const ParticleFailure& c = GetParam();
    std::string path = unique_temp_path("missing_particle.qob");
    if (c.kind == 1) {
        Object* sphere = new_object();
        sphere->type = SHAPE_SPHERE;
        path = save_particle("sphere_particle.qob", sphere);
    }
    Object* a = add(make_cube(), "A");
    a->particle_file = str_dup(path.c_str());
    a->particle_kind = 9;
    ScriptedMessages messages;
    // The same run goes without and then with a window. A particle failure stops it either way and
    // returns the phase to idle, so the next Begin can start again.
    for (void* window : {static_cast<void*>(nullptr), test_window()}) {
        renderer.messageWindow = window;
        ASSERT_EQ(renderer.Begin(&target, &scene), 1);
        ASSERT_EQ(renderer.LoadParticlesStep(1), STEP_MORE);
        EXPECT_EQ(renderer.LoadParticlesStep(0), STEP_FAILED) << c.what;
        EXPECT_EQ(renderer.phase, PHASE_IDLE);
        renderer.End(&scene);
    }
    ASSERT_FALSE(messages.seen.empty()) << c.what;
    // The last message is the case's prefix, then the path, then a newline.
    EXPECT_EQ(messages.seen.back().text, std::string(c.message) + path + "\n") << c.what;
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleFailureTest,
    ::testing::Values(ParticleFailure{"no file", 0, "Can't load particle object: "},
                      ParticleFailure{"not a plain object", 1,
                                      "Illegal particle object type in file: "}));

TEST_F(RendererBaseTest, ParticleStepsKeepTheirPhases)
{
    add(make_cube(), "A");
    ASSERT_EQ(renderer.Begin(&target, &scene), 1);
    EXPECT_EQ(renderer.LoadParticlesStep(0), STEP_WRONG_PHASE);
    // With no particle names, starting completes at once and leaves the phase idle.
    EXPECT_EQ(renderer.LoadParticlesStep(1), STEP_DONE); // no names
    EXPECT_EQ(renderer.phase, PHASE_IDLE);
    renderer.End(&scene);
}

TEST_F(RendererBaseTest, ObjectWithBadReferencesFromAFileRendersItsGoodFaces)
{
    Object* cube = make_cube();
    cube->properties[PROPERTY_PHONG] = 1;
    cube->faces[2].e[0] = 700; // no such edge
    uint16_t spoiled = cube->faces[5].e[1];
    cube->edges[spoiled].p[1] = 9000;          // no such point
    cube->faces[7].e[2] = cube->faces[7].e[1]; // the same edge twice
    // Counts the faces that must end up unusable: face 2 with its missing edge, face 7 with its
    // repeated edge, and each face using the edge whose point is out of range.
    int bad = 0;
    for (int f = 0; f < cube->face_count; ++f) {
        bool uses = false;
        for (uint16_t e : cube->faces[f].e)
            uses |= e == spoiled;
        bad += f == 2 || f == 7 || uses;
    }
    // Face 400 is outside the cube's 12 faces.
    Subgroup* sub = add_subgroup(cube, "WILD", {1, 400, 3});
    sub->words[0] = 1;
    std::string path = unique_temp_path("bad_references.qob");
    // The bad references go through a saved file and are loaded back, so the renderer meets them
    // as read from disk.
    ASSERT_EQ(save_object_file(path.c_str(), cube, nullptr, 0), 1);
    free_object(cube, nullptr);

    ASSERT_EQ(load_object_file(path.c_str(), &scene.objects, nullptr, 0), 1);
    std::remove(path.c_str());
    renderer.messageWindow = test_window();
    ScriptedMessages messages;
    ASSERT_EQ(renderer.Begin(&target, &scene), 1);
    ASSERT_EQ(renderer.PrepareMapSubgroups(&renderer.objects), 1);
    Object* o = first_object(&renderer.objects);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(setup_phongs(o, renderer.messageWindow), 1);
    CRenderer::ConvertFacesToPoints(o);
    BoundsPair box;
    int count = 0;
    ASSERT_EQ(renderer.PrepareFaces(o, &count, 1, &box), 1);
    orient_corner_normals(o);
    renderer.PrepareFaceEdges(o, 1);
    // The bad references are reported in at least one message instead of stopping the render.
    EXPECT_FALSE(messages.seen.empty());

    const RenderFace* faces = object_render_faces(o);
    int drawn = 0, left = 0;
    for (int i = 0; i < object_render_face_count(o); ++i) {
        drawn += faces[i].kind == RFACE_TRIANGLE || faces[i].kind == RFACE_PARTICLE;
        left += faces[i].kind == RFACE_NONE;
    }
    // Exactly the spoiled faces become RFACE_NONE; the others are still drawn, each triangle with
    // a unit normal.
    EXPECT_EQ(left, bad);
    EXPECT_GT(drawn, 0);
    for (int i = 0; i < object_render_face_count(o); ++i)
        if (faces[i].kind == RFACE_TRIANGLE) {
            EXPECT_NEAR(vlength(&faces[i].normal), 1.0, 1e-6);
        }
    renderer.End(&scene);
}

} // namespace
