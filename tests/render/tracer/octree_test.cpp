// The octree's nearest hits against a brute-force test of every item, on
// random scenes, with the default budget, a budget too small for more than
// the root, and depth 1; the overlap tests against exact references; a tree
// whose nodes lie in an arena.
#include "core/model/object.h"
#include "render/renderer/render_arena.h"
#include "render/tracer/leaf_bounds.h"
#include "render/tracer/octree.h"
#include "render/tracer/ray_tests.h"
#include "tests/render/tracer/random_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

void build(Octree* tree, RandomScene& scene, int depth, long budgetKb)
{
    ASSERT_TRUE(build_random_tree(tree, scene, depth, budgetKb));
}

WalkRay brute_force(std::vector<RenderFace>& faces, const Vector& o, const Vector& d)
{
    WalkRay ray{};
    ray.origin = o;
    ray.direction = d;
    for (RenderFace& f : faces) {
        if (f.kind == RFACE_SPHERE)
            ray_sphere(&ray, &f);
        else
            ray_face(&ray, &f);
        f.kind &= 0x3fff;
    }
    return ray;
}

long count_leaves(const OctreeNode* node, int depth, int* maxDepth)
{
    if (!node)
        return 0;
    if (node->items) {
        *maxDepth = std::max(*maxDepth, depth);
        return 1;
    }
    long n = 0;
    for (const OctreeNode* c : node->child)
        n += count_leaves(c, depth + 1, maxDepth);
    return n;
}

struct BuildCase {
    const char* name;
    int depth;
    long budgetKb;
};

class OctreeNearestHit : public testing::TestWithParam<BuildCase> {};

TEST_P(OctreeNearestHit, EqualsBruteForceOnRandomScenes)
{
    const BuildCase& c = GetParam();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        RandomScene scene(300, 40, seed);
        Octree tree;
        build(&tree, scene, c.depth, c.budgetKb);
        std::mt19937 rng(std::mt19937::result_type{seed} * 77);
        std::uniform_real_distribution<float> pos(-1.6f, 1.6f);
        int hits = 0;
        for (int r = 0; r < 1500; ++r) {
            Vector o{pos(rng), pos(rng), pos(rng)};
            Vector target{pos(rng) * 0.6f, pos(rng) * 0.6f, pos(rng) * 0.6f};
            WalkRay ray{};
            ray_from_points(&ray, o, target);
            octree_walk(&tree, &ray, nullptr, 0, nullptr, 0);
            WalkRay ref = brute_force(scene.faces, ray.origin, ray.direction);
            ASSERT_EQ(ray.item, ref.item) << c.name << " seed " << seed << " ray " << r;
            if (ref.item) {
                ++hits;
                EXPECT_NEAR(ray.t, ref.t, 1e-5 * std::fabs(ref.t));
            }
            for (RenderFace& f : scene.faces)
                ASSERT_EQ(f.kind & 0xc000, 0) << "marks are cleared after the walk";
        }
        EXPECT_GT(hits, 300);
        int maxDepth = 0;
        long leaves = count_leaves(tree.root, 0, &maxDepth);
        if (c.budgetKb == 3) {
            EXPECT_EQ(leaves, 1) << "the root stays the one leaf";
            EXPECT_EQ(tree.root->count, 340);
        } else if (c.budgetKb == 12) {
            EXPECT_GT(leaves, 8);
            EXPECT_LE(tree.used, 12 * 1024);
        } else if (c.depth == 1) {
            EXPECT_EQ(leaves, 8) << "only the root is split";
            EXPECT_EQ(maxDepth, 1);
        } else {
            EXPECT_GT(leaves, 8);
            EXPECT_LE(maxDepth, c.depth);
        }
        octree_release(&tree);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, OctreeNearestHit,
    testing::Values(BuildCase{"default", 6, 5120}, BuildCase{"root only", 6, 3},
                    BuildCase{"depth 1", 1, 5120}, BuildCase{"budget runs out midway", 6, 12}),
    [](const testing::TestParamInfo<BuildCase>& info) { return std::to_string(info.index); });

TEST(OctreeBuild, EachStepTestsAtMost64Items)
{
    RandomScene scene(300, 40, 3);
    Octree tree;
    const float centre[3] = {0, 0, 0};
    const float size[3] = {2.6f, 2.6f, 2.6f};
    ASSERT_EQ(octree_init(&tree, nullptr, 0, &scene.objects, 340, 1, 5120, centre, size), 1);
    int steps = 0;
    while (octree_build_step(&tree) == 1)
        ++steps;
    // Start and split, then ceil(340 / 8) = 43 steps of eight items against
    // the eight octants, the last of which ends the build.
    EXPECT_EQ(steps, 2 + 43 - 1);
    octree_release(&tree);
}

// A tree in an arena, frame after frame on the same blocks, is the tree made
// in ordinary memory.
TEST(OctreeBuild, TreeInAnArenaIsTheSameTree)
{
    // The build leaves the faces in their hit-test form: each tree gets
    // the scene afresh.
    RandomScene scene(300, 40, 3);
    Octree own;
    build(&own, scene, 6, 5120);
    int ownDepth = 0;
    const long ownLeaves = count_leaves(own.root, 0, &ownDepth);
    RenderArena arena;
    const void* firstRoot = nullptr;
    for (int frame = 0; frame < 2; ++frame) {
        RandomScene again(300, 40, 3);
        Octree tree;
        tree.arena = &arena;
        build(&tree, again, 6, 5120);
        int depth = 0;
        EXPECT_EQ(count_leaves(tree.root, 0, &depth), ownLeaves);
        EXPECT_EQ(depth, ownDepth);
        EXPECT_EQ(tree.nodeCount, own.nodeCount);
        EXPECT_EQ(tree.used, own.used);
        EXPECT_TRUE(arena_owns(&arena, tree.root));
        EXPECT_TRUE(arena_owns(&arena, tree.items));
        EXPECT_TRUE(arena_owns(&arena, tree.masks));
        if (frame == 0)
            firstRoot = tree.root;
        else
            EXPECT_EQ(tree.root, firstRoot);
        octree_release(&tree);
        arena_reset(&arena);
    }
    octree_release(&own);
    arena_release(&arena);
}

// Every node of both trees holds the same items in the same order (as
// places in their scenes) and the same search boxes.
void expect_same_lists(const OctreeNode* a, const RenderFace* aFaces, const OctreeNode* b,
                       const RenderFace* bFaces)
{
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    ASSERT_EQ(a->count, b->count);
    ASSERT_EQ(a->items == nullptr, b->items == nullptr);
    for (int32_t i = 0; a->items && i < a->count; ++i)
        ASSERT_EQ(a->items[i] - aFaces, b->items[i] - bFaces) << "item " << i;
    ASSERT_EQ(a->searchBoxes, b->searchBoxes);
    if (a->searchBoxes) {
        const long bytes = leaf_bounds_bytes(a->count);
        const uint8_t* boxesA = leaf_search_boxes(a);
        const uint8_t* boxesB = leaf_search_boxes(b);
        ASSERT_TRUE(std::equal(boxesA, boxesA + bytes, boxesB));
    }
    for (int k = 0; k < 8; ++k)
        expect_same_lists(a->child[k], aFaces, b->child[k], bFaces);
}

// In an arena the lists of split nodes are cut up for the lists of the
// levels below: the trees are those built in memory of their own, frame
// after frame, also when the budget stops the splitting on the way.
TEST(OctreeBuild, ArenaTreeReusesListsAndListsTheSameItems)
{
    for (const long budgetKb : {5120L, 160L}) {
        RandomScene scene(1500, 40, 7, 24, 1500);
        Octree own;
        build(&own, scene, 6, budgetKb);
        RenderArena arena;
        size_t firstFrameBytes = 0;
        for (int frame = 0; frame < 3; ++frame) {
            RandomScene again(1500, 40, 7, 24, 1500);
            Octree tree;
            tree.arena = &arena;
            build(&tree, again, 6, budgetKb);
            EXPECT_EQ(tree.nodeCount, own.nodeCount) << budgetKb;
            EXPECT_EQ(tree.used, own.used) << budgetKb;
            expect_same_lists(own.root, scene.faces.data(), tree.root, again.faces.data());
            size_t bytes = 0;
            for (int i = 0; i < arena.blockCount; ++i)
                bytes += arena.blocks[i].used;
            if (frame == 0)
                firstFrameBytes = bytes;
            else
                EXPECT_EQ(bytes, firstFrameBytes) << "frame " << frame;
            octree_release(&tree);
            arena_reset(&arena);
        }
        octree_release(&own);
        arena_release(&arena);
    }
}

} // namespace
