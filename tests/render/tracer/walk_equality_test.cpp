// The tracer's walk against the reference walk, on random scenes with a fan
// of faces that share edges, with and without the leaves' search boxes:
// primary rays, rays aimed at the fan's shared edges and corner, rays that
// start on the face they hit, shadow rays past fog faces, and a ground
// plane. Both walks must give the same nearest item
// (so ties go the same way) at bit for bit the same distance and face
// coordinates.
#include "render/tracer/leaf_bounds.h"
#include "render/tracer/ray_tests.h"
#include "tests/render/tracer/random_scene.h"
#include "tests/render/tracer/reference_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct WalkCase {
    const char* name;
    int depth;
    long budgetKb;
    bool searchBoxes; // asked for
    bool boxedLeaves; // and leaves have them
    bool groups;      // and some leaves are large enough for group boxes
    int rays;         // per scene
    int minHits;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

class WalkEquality : public testing::TestWithParam<WalkCase> {};

// Leaves with search boxes, and with at least minItems items.
long boxed_leaves(const OctreeNode* node, int32_t minItems = 0)
{
    if (!node)
        return 0;
    if (node->items)
        return node->searchBoxes && node->count >= minItems ? 1 : 0;
    long n = 0;
    for (const OctreeNode* c : node->child)
        n += boxed_leaves(c, minItems);
    return n;
}

void expect_same_hit(const WalkRay& ref, const WalkRay& got, const char* what, int ray)
{
    ASSERT_EQ(got.item, ref.item) << what << " ray " << ray;
    if (!ref.item)
        return;
    EXPECT_EQ(got.kind, ref.kind) << what << " ray " << ray;
    EXPECT_EQ(got.t, ref.t) << what << " ray " << ray;
    if ((ref.kind & ITEM_KIND_MASK) != ITEM_SPHERE) {
        EXPECT_EQ(got.a, ref.a) << what << " ray " << ray;
        EXPECT_EQ(got.b, ref.b) << what << " ray " << ray;
    }
}

TEST_P(WalkEquality, SameNearestHitsAsTheReferenceWalk)
{
    const WalkCase& c = GetParam();
    constexpr int FAN = 24;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        RandomScene scene(400, 30, seed, FAN, 2000);
        // Every third face belongs to an object with fog: shadow rays pass it.
        Object* fog = new_object();
        fog->fog_length = 1.0f;
        for (size_t i = 0; i < scene.faces.size(); i += 3)
            scene.faces[i].object = fog;
        Octree tree;
        ASSERT_TRUE(build_random_tree(&tree, scene, c.depth, c.budgetKb, c.searchBoxes));
        EXPECT_EQ(boxed_leaves(tree.root) > 0, c.boxedLeaves);
        EXPECT_EQ(boxed_leaves(tree.root, LEAF_GROUPS_MIN_ITEMS) > 0, c.groups);
        // A root that stays a leaf lists the items where other trees keep
        // the walk's marked items: its list must come out of every walk whole.
        std::vector<OctreeItem*> rootList;
        if (tree.root->items)
            rootList.assign(tree.root->items, tree.root->items + tree.root->count);
        RenderFace ground{};
        ground.kind = ITEM_GROUND;
        ground.p[0] = Vector{0, 0, -0.9f};
        OctreeItem* grounds[1] = {&ground};

        std::mt19937 rng(seed * 31);
        std::uniform_real_distribution<float> pos(-1.6f, 1.6f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        int hits = 0;
        for (int r = 0; r < c.rays; ++r) {
            const Vector origin{pos(rng), pos(rng), pos(rng)};
            Vector target{pos(rng) * 0.6f, pos(rng) * 0.6f, pos(rng) * 0.6f};
            if (r % 3 == 1) {
                // On an edge two fan faces share, or on their common corner.
                const Vector& c0 = scene.fanCentre;
                const Vector& rim = scene.fanRim[r % FAN];
                const float s = r % 9 == 1 ? 0.0f : unit(rng);
                target = Vector{c0.x + s * (rim.x - c0.x), c0.y + s * (rim.y - c0.y),
                                c0.z + s * (rim.z - c0.z)};
            }
            WalkRay ref{}, got{};
            ray_from_points(&ref, origin, target);
            got = ref;
            const int groundCount = r % 2;
            reference_walk(&tree, &ref, nullptr, 0, grounds, groundCount);
            octree_walk(&tree, &got, nullptr, 0, grounds, groundCount);
            expect_same_hit(ref, got, "primary", r);
            if (!ref.item || (ref.kind & ITEM_KIND_MASK) == ITEM_GROUND)
                continue;
            ++hits;

            // On from the hit, starting on the item hit, as reflected,
            // refracted and shadow rays do.
            Vector at = ref.origin;
            vaddscaled(&at, &at, ref.t, &ref.direction);
            WalkRay ref2{}, got2{};
            ray_from_points(&ref2, at, Vector{pos(rng), pos(rng), pos(rng)});
            ref2.shadow = r % 4 == 0;
            got2 = ref2;
            const uint16_t word =
                r % 5 == 0 ? uint16_t((ref.kind & ~ITEM_OUTSIDE) | ITEM_MARKED) : ref.kind;
            const WalkMark start{ref.item, word};
            reference_walk(&tree, &ref2, &start, 1, grounds, 1);
            octree_walk(&tree, &got2, &start, 1, grounds, 1);
            expect_same_hit(ref2, got2, "continued", r);
            for (const RenderFace& f : scene.faces)
                ASSERT_EQ(f.kind & 0xc000, 0) << "marks are cleared after the walk";
        }
        EXPECT_GT(hits, c.minHits);
        if (!rootList.empty()) {
            EXPECT_TRUE(std::equal(rootList.begin(), rootList.end(), tree.root->items));
        }
        octree_release(&tree);
        for (RenderFace& f : scene.faces)
            f.object = &scene.mesh;
        free_object(fog, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, WalkEquality,
    testing::Values(WalkCase{"Default", 6, 5120, true, true, false, 3000, 600},
                    WalkCase{"NoSearchBoxes", 6, 5120, false, false, false, 3000, 600},
                    WalkCase{"Depth3", 3, 5120, true, true, true, 3000, 600},
                    // Leaves of hundreds of items: the walk looks into groups.
                    WalkCase{"Depth1", 1, 5120, true, true, true, 3000, 600},
                    // A budget that keeps the root a leaf.
                    WalkCase{"RootOnly", 6, 36, true, false, false, 600, 120},
                    WalkCase{"BudgetRunsOut", 6, 48, true, false, false, 3000, 600}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

} // namespace
