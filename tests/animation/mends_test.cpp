// Edges where the evaluator keeps going soundly: empty object files, missing
// morph neighbours, paths with a segment of no length or a stored length of
// 0, key positions before the first key cell, and a build without the camera.
#include "animation/follow_path.h"
#include "animation/frame_copy.h"
#include "animation/tracks.h"
#include "tests/animation/stage_project.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "geometry/path/knot.h"

#include <gtest/gtest.h>

#include <cmath>

// The factory yields no object and the loader hook reports a successful read while adding nothing
// to the list, so the evaluator gets a read with no object in it; that must count as a failed
// open: no GHOST is built and exactly one warning names the file.
TEST(Mends, AFileThatHoldsNoObjectIsAFailedLoad)
{
    StageProject project{5};
    project.AddFile("empty.qob", [] { return static_cast<Object*>(nullptr); });
    project.evaluator.loadObjectFile = [](const char*, List*) { return 1; }; // reads, adds nothing
    Actor* ghost = project.AddActor("GHOST");
    project.ObjectFile(ghost, 1, 5, "empty.qob");
    ASSERT_EQ(project.Evaluate(2), 1);
    EXPECT_EQ(project.Built("GHOST"), nullptr);
    EXPECT_EQ(project.evaluator.warnings,
              std::vector<std::string>{"Can't open object file - empty.qob"});
}

TEST(Mends, AMorphGoesOnWithoutANeighbourThatFails)
{
    StageProject project{20};
    project.AddFile("small.qob", [] {
        Object* cube = cube_object("CUBE");
        for (int i = 0; i < 8; ++i)
            vscale(&cube->points[i], 0.5, &cube->points[i]);
        return cube;
    });
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    Actor* actor = project.AddActor("CUBE");
    // All three bars carry the same flag word, so only the third bar's missing file tells them
    // apart.
    project.ObjectFile(actor, 1, 1, "small.qob", "", 0x0200);
    project.ObjectFile(actor, 2, 11, "cube.qob", "", 0x0200);
    project.ObjectFile(actor, 12, 20, "gone.qob", "", 0x0200); // the next bar's file is missing
    // At the middle bar's end the corner reaches the unit cube's x of 1, although the bar after it
    // cannot load.
    const Object* o = project.At("CUBE", 11);
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->points[7].x, 1.0f);
    // Frame 6 lies inside the morph, so its corner must sit strictly between the small cube's 0.5
    // and the full cube's 1.
    o = project.At("CUBE", 6);
    ASSERT_TRUE(o);
    EXPECT_GT(o->points[7].x, 0.5f);
    EXPECT_LT(o->points[7].x, 1.0f);
}

TEST(Mends, ASegmentOfNoLengthGivesItsStartKnot)
{
    Object* path = path_object("ROAD", {{0, 0, 0}, {50, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    // The middle segment joins two knots at one place.
    ASSERT_FLOAT_EQ(path->knots[1].lengths[KNOT_SEGMENT], 0.0f);
    // Distances just before, at and just after the zero-length segment must each land within a
    // unit of the same x along the straight road, with no NaN or infinity in any of the axes
    // checked.
    for (double s : {49.0, 50.0, 51.0}) {
        AxisFrame f;
        path_frame(&f, path, s);
        EXPECT_NEAR(f.origin.x, s, 1.0) << s;
        EXPECT_TRUE(std::isfinite(f.axes.X.x + f.axes.Y.y + f.axes.Z.z)) << s;
    }
    AxisFrame at;
    path_frame(&at, path, 50.0);
    EXPECT_NEAR(at.origin.x, 50.0, 1e-3);
    // The path was made outside any project, so the test frees it itself.
    free_object(path, nullptr);
}

TEST(Mends, AStoredPathLengthOfZeroLeavesTheDistanceAsItIs)
{
    StageProject project{5};
    project.AddFile("road.qob", [] { return path_object("ROAD", {{0, 0, 0}, {100, 0, 0}}); });
    Actor* road = project.AddActor("ROAD");
    project.ObjectFile(road, 1, 5, "road.qob");
    // A hand-built rod of two points, from the origin (cleared by MEMF_CLEAR) to 10 along y.
    Object* rod = plain_object("ROD");
    rod->points = static_cast<Vector*>(mem_alloc(2 * sizeof(Vector), MEMF_CLEAR));
    rod->point_count = 2;
    rod->points[1] = Vector{0, 10, 0};
    // The pending path is filled in directly, so the deform runs without any bars, with the ROAD
    // actor as its path.
    PendingPath pending;
    pending.present = true;
    pending.conform = 0x0400;
    pending.frame = 1;
    pending.path = road;
    pending.distance = 30.0f;
    pending.length = 0.0f;
    apply_path_deform(project.evaluator, rod, pending);
    // The distance of 30 is used as given, and the rod's 10 units of y are laid along the road's
    // x, so its far end lands at 40.
    EXPECT_NEAR(rod->points[0].x, 30.0, 1e-3);
    EXPECT_NEAR(rod->points[1].x, 40.0, 1e-3);
    free_object(rod, nullptr);
}

TEST(Mends, AKeyPositionBeforeTheFirstCellTakesThatCell)
{
    Object* cube = cube_object("WALKER");
    // Each cell's origin x is ten times its id: 20 for id 2 and 40 for id 4.
    for (uint32_t id : {2u, 4u}) {
        auto* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
        cell->id = id;
        cell->frame = identity_frame();
        cell->frame.origin.x = float(10 * id);
        cell->size = Vector{1, 1, 1};
        list_add_tail(&cube->key_cells, &cell->node);
    }
    // The frame copies must be saved before the object can be stepped.
    ASSERT_EQ(save_frame_copy_tree(cube), 1);
    // Position 0 lies before the first cell's id of 2, so the object takes that cell's origin x of
    // 20 as it stands.
    step_cycle_object(cube, 0.0);
    EXPECT_FLOAT_EQ(cube->frame.origin.x, 20.0f);
    step_cycle_object(cube, 1.0);
    EXPECT_FLOAT_EQ(cube->frame.origin.x, 40.0f);
    free_object(cube, nullptr);
}

TEST(Mends, BuildingWithoutTheCameraAndGlobalsKeepsTheOthers)
{
    StageProject project{5};
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    project.ObjectFile(project.AddActor("CUBE"), 1, 5, "cube.qob");
    // No Evaluate call runs here, so the frame is set on the evaluator by hand before building.
    project.evaluator.frame = 2;
    EXPECT_EQ(project.evaluator.BuildAllActors(0), 1);
    EXPECT_EQ(project.Built("CAMERA"), nullptr);
    EXPECT_TRUE(project.Built("CUBE"));
    // A build called this way leaves the memoise count at zero.
    EXPECT_EQ(project.evaluator.memoise, 0u);
}
