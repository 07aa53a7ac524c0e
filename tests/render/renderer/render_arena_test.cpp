// The blocks of a frame's render faces and corner normals, with huge pages
// and without: aligned pieces, blocks kept from one frame to the next, a request larger than a
// block, a failure told as "Not enough memory", and faces prepared outside a frame left to their
// object.
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/output/frame_target.h"
#include "render/renderer/phong.h"
#include "render/renderer/render_arena.h"
#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr size_t MB = size_t{1} << 20;

bool aligned(const void* p, size_t to)
{
    return reinterpret_cast<uintptr_t>(p) % to == 0;
}

// With huge pages asked for and without: the pieces and blocks behave alike.
class RenderArenaTest : public ::testing::TestWithParam<bool> {
protected:
    RenderArena make() const
    {
        RenderArena arena;
        arena.hugePages = GetParam();
        return arena;
    }
};

TEST_P(RenderArenaTest, PiecesAreAlignedApartAndWritable)
{
    RenderArena arena = make();
    auto* a = static_cast<uint8_t*>(arena_alloc(&arena, 80));
    auto* b = static_cast<uint8_t*>(arena_alloc(&arena, 3));
    auto* c = static_cast<uint8_t*>(arena_alloc(&arena, 0));
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(aligned(a, 64) && aligned(b, 64) && aligned(c, 64));
    EXPECT_GE(b, a + 80);
    EXPECT_GT(c, b);
    std::memset(a, 0xAB, 80);
    std::memset(b, 0xCD, 3);
    EXPECT_EQ(a[79], 0xAB);
    EXPECT_TRUE(arena_owns(&arena, a) && arena_owns(&arena, b + 2));
    int outside = 0;
    EXPECT_FALSE(arena_owns(&arena, &outside));
    EXPECT_FALSE(arena_owns(&arena, nullptr));
    // Blocks start on a huge-page boundary whether or not huge pages back them.
    EXPECT_TRUE(aligned(arena.blocks[0].base, 2 * MB));
    arena_release(&arena);
    EXPECT_EQ(arena.blockCount, 0);
    EXPECT_FALSE(arena_owns(&arena, a));
}

TEST_P(RenderArenaTest, ResetHandsTheSameBlocksToTheNextFrame)
{
    RenderArena arena = make();
    void* first = arena_alloc(&arena, 1000);
    void* big = arena_alloc(&arena, 40 * MB); // beyond the first block
    ASSERT_TRUE(first && big);
    const int blocks = arena.blockCount;
    EXPECT_EQ(blocks, 2);
    arena_reset(&arena);
    EXPECT_EQ(arena_alloc(&arena, 1000), first);
    EXPECT_NE(arena_alloc(&arena, 40 * MB), nullptr);
    EXPECT_EQ(arena.blockCount, blocks);
    arena_release(&arena);
}

TEST_P(RenderArenaTest, RequestsBeyondTheLimitFail)
{
    RenderArena arena = make();
    arena.mapLimit = 4 * MB;
    // Smaller blocks than usual fit under the limit.
    void* a = arena_alloc(&arena, 3 * MB);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(arena_alloc(&arena, 2 * MB), nullptr);
    EXPECT_EQ(arena_alloc(&arena, SIZE_MAX - 10), nullptr);
    // What fits in the block's rest still comes.
    EXPECT_NE(arena_alloc(&arena, MB / 2), nullptr);
    arena_release(&arena);
    EXPECT_EQ(arena.mapLimit, 4 * MB);
    EXPECT_EQ(arena.hugePages, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pages, RenderArenaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Huge") : std::string("Ordinary");
                         });

class FrameArenaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target.width = 32;
        target.height = 24;
        target.zoneWidth = 32;
        target.zoneHeight = 24;
    }
    Object* add_cube()
    {
        Object* o = make_cube();
        o->properties[PROPERTY_PHONG] = 1;
        list_add_tail(&scene.objects, &o->node);
        return o;
    }
    // Begins a frame and prepares the object as a renderer does.
    int prepare(Object* o)
    {
        if (!renderer.Begin(&target, &scene))
            return -1;
        if (!setup_phongs(o, renderer.messageWindow, &renderer.phongScratch, renderer.FrameArena()))
            return 0;
        CRenderer::ConvertFacesToPoints(o);
        int count = 0;
        return renderer.PrepareFaces(o, &count, 1, nullptr);
    }

    CScene scene;
    CFrameTarget target;
    CTestRenderer renderer;
};

TEST_F(FrameArenaTest, FacesOfAFrameLieInTheArenaAndItsBlocksServeTheNext)
{
    Object* o = add_cube();
    ASSERT_EQ(prepare(o), 1);
    const RenderFace* faces = object_render_faces(o);
    const CornerNormals* normals = object_corner_normals(o);
    EXPECT_TRUE(arena_owns(&renderer.faceArena, faces));
    EXPECT_TRUE(arena_owns(&renderer.faceArena, normals));
    EXPECT_EQ(object_render_faces(o)[11].kind, RFACE_TRIANGLE);
    renderer.End(&scene);
    EXPECT_EQ(object_render_faces(o), nullptr);
    EXPECT_EQ(object_corner_normals(o), nullptr);
    EXPECT_EQ(renderer.FrameArena(), nullptr);

    // The next frame (its object made afresh, as each frame's are) writes
    // the same bytes again.
    while (Node* n = list_rem_head(&scene.objects))
        free_object(reinterpret_cast<Object*>(n), nullptr);
    o = add_cube();
    ASSERT_EQ(prepare(o), 1);
    EXPECT_EQ(object_render_faces(o), faces);
    EXPECT_EQ(object_corner_normals(o), normals);
    EXPECT_EQ(object_render_faces(o)[11].kind, RFACE_TRIANGLE);
    renderer.End(&scene);
}

TEST_F(FrameArenaTest, FacesPreparedOutsideAFrameAreTheObjectsOwn)
{
    Object* o = make_cube();
    CRenderer::ConvertFacesToPoints(o);
    int count = 0;
    ASSERT_EQ(renderer.PrepareFaces(o, &count, 0, nullptr), 1);
    EXPECT_FALSE(arena_owns(&renderer.faceArena, object_render_faces(o)));
    free_object(o, nullptr); // frees them with the object
}

struct ArenaFailure {
    const char* what;
    bool smooth; // corner normals are made first, then the render faces
};

class FrameArenaFailureTest : public FrameArenaTest,
                              public ::testing::WithParamInterface<ArenaFailure> {};

TEST_P(FrameArenaFailureTest, NoBlockIsToldAsNotEnoughMemory)
{
    const ArenaFailure& c = GetParam();
    renderer.faceArena.mapLimit = 0;
    renderer.messageWindow = test_window();
    Object* o = add_cube();
    o->properties[PROPERTY_PHONG] = c.smooth ? 1 : 0;
    ScriptedMessages messages;
    EXPECT_EQ(prepare(o), 0) << c.what;
    ASSERT_EQ(messages.seen.size(), 1u) << c.what;
    EXPECT_EQ(messages.seen[0].text, "Not enough memory") << c.what;
    renderer.End(&scene);
    EXPECT_EQ(object_render_faces(o), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameArenaFailureTest,
                         ::testing::Values(ArenaFailure{"no block for the corner normals", true},
                                           ArenaFailure{"no block for the render faces", false}));

} // namespace
