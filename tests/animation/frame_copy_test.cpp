// Frame copies, cycle phases and stepping a cycle object, alone and through
// an object-file bar; carrying objects into a target frame.
#include "animation/frame_copy.h"
#include "animation/frame_map.h"
#include "tests/animation/stage_project.h"

#include "core/kernel/memory.h"
#include "core/kernel/rotation.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void add_cell(Object* o, uint32_t id, Vector origin, float size = 1.0f)
{
    auto* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
    cell->id = id;
    cell->frame = identity_frame();
    cell->frame.origin = origin;
    cell->size = Vector{size, size, size};
    list_add_tail(&o->key_cells, &cell->node);
}

// A cube with key cells at ids 0, 2 and 4 walking along x.
Object* walker()
{
    Object* cube = cube_object("WALKER");
    add_cell(cube, 0, {0, 0, 0});
    add_cell(cube, 2, {20, 0, 0}, 2.0f);
    add_cell(cube, 4, {40, 0, 0});
    return cube;
}

} // namespace

TEST(CyclePhase, WrapsIntoOneCycle)
{
    struct Case {
        double phase, expected;
    };
    for (const Case& c : {Case{0.25, 0.25}, Case{2.25, 0.25}, Case{-0.25, 0.75}, Case{-2.0, 0.0},
                          Case{1.0, 1.0}, Case{-1.75, 0.25}, Case{NAN, 0.0}})
        EXPECT_DOUBLE_EQ(cycle_phase(c.phase), c.expected) << c.phase;
    // Within 0.001 of a key cell's id the key position is that id.
    EXPECT_DOUBLE_EQ(key_position(4.0, 2.9995 / 4.0), 3.0);
    EXPECT_NEAR(key_position(4.0, 2.99 / 4.0), 2.99, 1e-12);
}

TEST(StepCycle, PosesFromTheFrameCopies)
{
    Object* cube = walker();
    EXPECT_DOUBLE_EQ(cycle_length(cube), 4.0);
    ASSERT_EQ(save_frame_copy_tree(cube), 1);
    ASSERT_TRUE(cube->frame_points);
    ASSERT_TRUE(cube->frame_size_copy);

    step_cycle_object(cube, 0.25); // key position 1: between cells 0 and 2
    EXPECT_FLOAT_EQ(cube->frame.origin.x, 10.0f);
    EXPECT_FLOAT_EQ(cube->size.x, 1.5f);
    EXPECT_FLOAT_EQ(cube->points[7].x, 10.0f + 1.5f);
    // Stepping again starts from the copies, not from the last pose.
    step_cycle_object(cube, 2.5); // key position 2: the middle cell exactly
    EXPECT_FLOAT_EQ(cube->frame.origin.x, 20.0f);
    EXPECT_FLOAT_EQ(cube->points[0].x, 20.0f - 2.0f);
    step_cycle_object(cube, -0.25); // as 0.75: key position 3
    EXPECT_FLOAT_EQ(cube->frame.origin.x, 30.0f);
    free_frame_transform_tree(cube);
    EXPECT_EQ(cube->frame_points, nullptr);
    EXPECT_EQ(cube->frame_size_copy, nullptr);
    free_object(cube, nullptr);
}

TEST(StepCycle, AFailedCopyLeavesNothingBehind)
{
    Object* cube = walker();
    for (int n = 1;; ++n) {
        mem_fail_nth(n);
        const int ok = save_frame_copy_tree(cube);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        free_frame_transform_tree(cube);
        if (ok)
            break;
        EXPECT_FALSE(pending) << n;
    }
    free_object(cube, nullptr);
}

TEST(StepCycle, ABarStepsTheCycleAndDropsTheKeyCells)
{
    StageProject project{20};
    project.AddFile("walker.qob", walker);
    Actor* actor = project.AddActor("WALKER");
    Bar* bar = project.ObjectFile(actor, 1, 8, "walker.qob");
    bar_set_float(bar, 1, 1.0f); // one cycle over the bar
    ASSERT_EQ(project.Evaluate(3), 1);
    const Object* o = project.Built("WALKER");
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->frame.origin.x, 10.0f); // phase 2/8 of 4 key positions
    EXPECT_TRUE(list_is_empty(&o->key_cells));
    EXPECT_EQ(o->frame_points, nullptr);
    // Backwards: phase -2/8 steps to 0.75.
    bar->type |= 0x0100;
    ASSERT_EQ(project.Evaluate(3), 1);
    EXPECT_FLOAT_EQ(project.Built("WALKER")->frame.origin.x, 30.0f);
    // With neither count nor offset the cells are only dropped.
    bar_set_float(bar, 1, 0.0f);
    ASSERT_EQ(project.Evaluate(3), 1);
    EXPECT_FLOAT_EQ(project.Built("WALKER")->frame.origin.x, 0.0f);
    EXPECT_TRUE(list_is_empty(&project.Built("WALKER")->key_cells));
}

TEST(FrameMap, CarriesPointsChildrenAndMapsIntoTheTarget)
{
    Object* cube = cube_object("CUBE");
    Object* child = plain_object("KID", {1, 0, 0});
    child->parent = cube;
    child->size = Vector{2, 2, 2};
    list_add_tail(&cube->children, &child->node);
    MapEntry* map = new_map(0);
    map->axes.frame = identity_frame();
    map->axes.frame.origin = Vector{0, 1, 0};
    map->axes.size = Vector{1, 1, 1};
    list_add_tail(&cube->maps, &map->node);

    // Turned a quarter about Z, doubled along X, moved to (10, 0, 0).
    FrameSize target{identity_frame(), {2, 1, 1}};
    const Vector angles{0, 0, 90};
    angles_to_axis(&target.frame.axes, &angles);
    target.frame.origin = Vector{10, 0, 0};
    cube->frame_size_copy = static_cast<FrameSize*>(mem_alloc(sizeof(FrameSize), 0));
    *cube->frame_size_copy = target;
    ASSERT_EQ(apply_target_frame(cube), 1);
    // The corner (1, 1, 1): x doubled, turned onto y.
    EXPECT_NEAR(cube->points[7].x, 10 - 1, 1e-5);
    EXPECT_NEAR(cube->points[7].y, 2, 1e-5);
    EXPECT_NEAR(child->frame.origin.y, 2, 1e-5);
    EXPECT_NEAR(child->frame.axes.X.y, 1, 1e-5);
    EXPECT_NEAR(child->size.x, 4, 1e-5);
    EXPECT_NEAR(map->axes.frame.origin.x, 9, 1e-5);
    EXPECT_NEAR(cube->frame.origin.x, 10, 1e-6);

    // A zero size cannot be divided by: that axis keeps its scale.
    cube->size = Vector{0, 1, 1};
    const FrameMap m =
        frame_map(FrameSize{cube->frame, cube->size}, FrameSize{cube->frame, Vector{5, 1, 1}});
    EXPECT_DOUBLE_EQ(m.ratio[0], 1.0);
    free_object(cube, nullptr);
}
