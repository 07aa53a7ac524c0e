// The world box a project gives the tracer: what lies outside it is not
// traced, and the octree covers only the part of it the objects occupy, so
// a small scene in the default box (2048 across) gets the tree, and the
// frame, of the box taken from its objects.
#include "render/tracer/world_box.h"
#include "tests/render/tracer/tracer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A box of the given centre and extent on every axis; extent 0 takes the
// axis from the objects.
void set_box(CScene* scene, Vector centre, float extent)
{
    const float box[6] = {centre.x, extent, centre.y, extent, centre.z, extent};
    std::copy(box, box + 6, scene->globals.trace_bounds);
}

struct Traced {
    int result = 0;
    long nodes = 0; // of the octree the frame was traced with
    std::vector<uint8_t> pixels;
};

Traced trace(CScene* scene, int width, int height)
{
    TestFrame frame(width, height, {0.0f, -9.0f, 1.0f}, 0.9f);
    CRayTracer tracer;
    Traced out;
    if (!tracer.Begin(&frame.target, scene))
        return out;
    do {
        out.result = tracer.Step();
        if (tracer.tracePhase >= 4)
            out.nodes = std::max(out.nodes, tracer.octree.nodeCount);
    } while (out.result == STEP_MORE);
    tracer.End(scene);
    out.pixels = frame.Bytes();
    return out;
}

// A sheet of many triangles under the golden picture's scene, so that the
// tree splits far down.
void build_scene(CScene* scene)
{
    build_golden_scene(scene);
    Object* sheet = make_grid({0.0f, 2.0f, -0.9f}, 3.0f, 24, 180, 170, 60);
    add_object(scene, sheet);
}

Bounds bounds_of(Vector low, Vector high)
{
    Bounds b;
    bounds_add(&b, low);
    bounds_add(&b, high);
    return b;
}

// The root box on each axis: the objects' own box (grown by 1/256) within
// the world box, the world box's side where they cross it, and the whole
// world box when no object lies within it or there is none.
TEST(WorldBox, TheRootIsThePartOfTheWorldBoxTheObjectsOccupy)
{
    const float centre[3] = {0, 0, 0}, size[3] = {2048, 2048, 2048};
    const float none[3] = {0, 0, 0};
    const std::array<float, 6> world = {-1024, 1024, -1024, 1024, -1024, 1024};
    auto own = [&](const Bounds& b) {
        float c[3], s[3];
        trace_world_box(b, none, none, c, s);
        std::array<float, 6> box;
        for (int axis = 0; axis < 3; ++axis) {
            box[2 * axis] = c[axis] - s[axis] / 2.0f;
            box[2 * axis + 1] = c[axis] + s[axis] / 2.0f;
        }
        return box;
    };
    const Bounds inside = bounds_of({-2, 0, -1}, {3, 4, 1});
    const Bounds crossing = bounds_of({-2, 500, -1}, {3, 1500, 1});
    const Bounds outside = bounds_of({2000, 0, 0}, {2100, 1, 1});
    std::array<float, 6> crossing_box = own(crossing);
    crossing_box[3] = 1024; // cut at the world box's side in y
    const struct {
        const char* name;
        Bounds objects;
        std::array<float, 6> root;
    } cases[] = {
        {"inside", inside, own(inside)},
        {"crossing", crossing, crossing_box},
        {"outside", outside, world},
        {"none", Bounds{}, world},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<float, 6> root;
        octree_root_box(centre, size, c.objects, root.data());
        EXPECT_EQ(root, c.root);
    }
    // The world box of a frame without one is the objects' own.
    float c[3], s[3];
    trace_world_box(inside, none, none, c, s);
    EXPECT_FLOAT_EQ(c[1], 2.0f);
    EXPECT_FLOAT_EQ(s[1], 4.0f * 1.00390625f);
}

TEST(WorldBox, BoxesHoldingTheSceneGiveTheFrameAndTreeOfItsOwnBounds)
{
    CScene automatic;
    build_scene(&automatic);
    const Traced expected = trace(&automatic, 80, 60);
    ASSERT_EQ(expected.result, STEP_DONE);
    ASSERT_GT(expected.nodes, 100);
    const struct {
        Vector centre;
        float extent;
    } boxes[] = {
        {{0, 0, 0}, 2048.0f},       // the default box
        {{300, -200, 50}, 2048.0f}, // off centre, the scene well inside
        {{0, 1, 0}, 12.0f},         // just larger than the scene
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(testing::Message() << "box at " << b.centre.x << "," << b.centre.y << ","
                                        << b.centre.z << " of " << b.extent);
        CScene scene;
        build_scene(&scene);
        set_box(&scene, b.centre, b.extent);
        const Traced got = trace(&scene, 80, 60);
        ASSERT_EQ(got.result, STEP_DONE);
        EXPECT_EQ(got.nodes, expected.nodes);
        EXPECT_TRUE(got.pixels == expected.pixels);
    }
}

// An object beyond the box is left out of the frame, one inside it stays,
// however small the part of the box the objects take.
TEST(WorldBox, WhatLiesOutsideTheBoxIsNotTraced)
{
    auto scene_with = [](CScene* scene, bool outsider) {
        add_object(scene, make_box({-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}, 200, 60, 60));
        if (outsider)
            add_object(scene, make_box({3.0f, 1.0f, -1.0f}, {4.5f, 2.5f, 0.5f}, 60, 60, 200));
        add_object(scene, make_point_light({-4, -6, 6}, 200.0f, false));
        set_box(scene, {-1.0f, 0.0f, 0.0f}, 7.0f); // x up to 2.5: the second box outside
    };
    CScene alone, both, unbounded;
    scene_with(&alone, false);
    scene_with(&both, true);
    scene_with(&unbounded, true);
    set_box(&unbounded, {0, 0, 0}, 0.0f);
    const Traced a = trace(&alone, 60, 40);
    const Traced b = trace(&both, 60, 40);
    const Traced u = trace(&unbounded, 60, 40);
    ASSERT_EQ(a.result, STEP_DONE);
    ASSERT_EQ(b.result, STEP_DONE);
    ASSERT_EQ(u.result, STEP_DONE);
    EXPECT_TRUE(a.pixels == b.pixels);
    EXPECT_FALSE(u.pixels == b.pixels) << "the second box shows when the box is the objects'";
}

} // namespace
