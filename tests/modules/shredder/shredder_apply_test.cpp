// The shredder on whole objects at fixed frames gives the positions of the
// plain second computation: throw, gravity, bounces with bounding, spin,
// scale, hold, start delays by distance; and the same seed and frame always
// give the same pieces.
#include "tests/modules/shredder/shredder_test_scene.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// 65536 is one in 16.16 fixed point, so a field set to n * ONE holds the value n.
constexpr int32_t ONE = 65536;

// One variation of the default setup: a name shown in failure messages and a function that changes
// the ShredderCase in place.
struct Case {
    const char* name;
    std::function<void(ShredderCase&)> set;
};

TEST(ShredderApply, WholeObjectsFlyAsThePlainComputationSays)
{
    // Each case starts from shredder_defaults and changes only the flag bits, the frame, end or
    // sub-frame, or a few fields, so a failure points at the one change that case makes.
    const Case cases[] = {
        {"defaults", [](ShredderCase&) {}},
        {"no bounce", [](ShredderCase& c) { c.flags = 0x01; }},
        {"late frame, resting", [](ShredderCase& c) { c.frame = c.end = 300; }},
        {"average bounding",
         [](ShredderCase& c) {
             c.flags = 0x01 | 0x08 | 0x80;
             c.frame = 200;
             c.end = 200;
         }},
        {"minimal bounding", [](ShredderCase& c) { c.flags = 0x01 | 0x08 | 0x40; }},
        {"max bounding without flip",
         [](ShredderCase& c) {
             c.flags = 0x01 | 0x08 | 0x20;
             c.frame = 25;
         }},
        {"springy, spinning, growing",
         [](ShredderCase& c) {
             c.fields[11] = 60 * ONE;
             c.fields[12] = 90 * ONE;
             c.fields[19] = 2 * ONE;
             c.fields[20] = 3 * ONE;
             c.fields[7] = 4 * ONE;
             c.frame = 30;
         }},
        {"seeded", [](ShredderCase& c) { c.fields[23] = 5150; }},
        {"sub-frame", [](ShredderCase& c) { c.sub = 200; }},
        {"sub-frame of a held frame",
         [](ShredderCase& c) {
             c.fields[9] = 6;
             c.sub = 200;
         }},
        {"start time equals end time",
         [](ShredderCase& c) {
             c.fields[6] = c.fields[7] = 2 * ONE;
             c.fields[19] = c.fields[20] = ONE / 2;
         }},
        {"gravity zero: plain flight", [](ShredderCase& c) { c.fields[21] = 0; }},
        {"units per meter zero",
         [](ShredderCase& c) {
             c.fields[22] = 0;
             c.fields[7] = 20 * ONE;
         }},
        {"units per meter below zero", [](ShredderCase& c) { c.fields[22] = -50 * ONE; }},
        {"wide trajectory",
         [](ShredderCase& c) {
             c.fields[17] = 60 * ONE;
             c.fields[18] = 170 * ONE;
         }},
    };
    for (const Case& test : cases) {
        ShredderCase c = shredder_defaults();
        // The root is set before test.set runs, so a case can still override it.
        c.root = {0, 0, -20};
        test.set(c);
        ObjectPtr object(box_mesh(30, 10, 40));
        // The expected points are computed from the untouched box before the run moves its points
        // in place; expected[0] belongs to the only object.
        const auto expected = expected_points(c, {points_of(object.get())});
        RecordingServices services;
        ASSERT_EQ(run_shredder(c, object.get(), services), 1) << test.name;
        EXPECT_TRUE(services.reports.empty()) << test.name;
        expect_points(expected[0], object.get(), test.name);
        // The face count must still be 12 afterwards, so the box is moved as a whole and not cut.
        EXPECT_EQ(object->face_count, 12) << test.name;
    }
}

// Three boxes form a root, child and grandchild chain at growing x. With fields[8] set, the plain
// computation gives each box its own start delay, and all three expected point sets are computed
// from the original points before the run.
TEST(ShredderApply, FartherObjectsStartLater)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x01;
    c.fields[8] = 50 * ONE; // the farthest starts half a time unit late
    c.frame = 20;
    ObjectPtr root(box_mesh(5, 0, 0));
    Object* child = box_mesh(60, 0, 0);
    Object* grandchild = box_mesh(200, 0, 0);
    // Both the list node and the parent pointer are linked by hand, so the run reaches the child
    // and the grandchild from the root.
    list_add_tail(&root->children, &child->node);
    child->parent = root.get();
    list_add_tail(&child->children, &grandchild->node);
    grandchild->parent = child;
    const auto expected =
        expected_points(c, {points_of(root.get()), points_of(child), points_of(grandchild)});
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, root.get(), services), 1);
    expect_points(expected[0], root.get(), "root");
    expect_points(expected[1], child, "child");
    expect_points(expected[2], grandchild, "grandchild");
}

// At frame and end 400 the box, which starts centred at z 50, must have come to rest. The mean z
// of its 8 points, summed one eighth at a time, must be -100 within 1e-3.
TEST(ShredderApply, AWholeObjectBouncesToRestOnGroundZ)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x01 | 0x08; // no bounding
    c.frame = c.end = 400;
    c.fields[7] = 20 * ONE;
    ObjectPtr object(box_mesh(0, 0, 50));
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, object.get(), services), 1);
    double z = 0;
    for (int i = 0; i < 8; ++i)
        z += object->points[i].z / 8;
    EXPECT_NEAR(z, -100, 1e-3);
}

// A frame after Hold at Frame # shows the hold frame at the same sub-frame:
// the sub-frames of a held frame still differ, so held pieces keep their
// motion blur.
TEST(ShredderApply, AFrameAfterTheHoldFrameShowsTheHoldFrame)
{
    RecordingServices services;
    // Each call runs the shredder on a fresh box with fields[9] = 12 at the given frame and
    // sub-frame. All calls share one RecordingServices. EXPECT_EQ is used because a gtest ASSERT
    // cannot sit in a lambda that returns a value.
    auto points_at = [&services](int frame, int sub) {
        ShredderCase c = shredder_defaults();
        c.fields[9] = 12;
        c.frame = frame;
        c.sub = sub;
        ObjectPtr object(box_mesh(10, 0, 0));
        EXPECT_EQ(run_shredder(c, object.get(), services), 1);
        return points_of(object.get());
    };
    // For sub-frames 0, 77 and 255, frames 13 and 29 must match frame 12 byte for byte.
    for (int sub : {0, 77, 255}) {
        const std::vector<Vector> held = points_at(12, sub);
        for (int frame : {13, 29}) {
            const std::vector<Vector> later = points_at(frame, sub);
            ASSERT_EQ(later.size(), held.size());
            EXPECT_EQ(0, std::memcmp(later.data(), held.data(), held.size() * sizeof(Vector)))
                << "frame " << frame << ", sub-frame " << sub;
        }
    }
    // The sub-frames of a held frame are apart, as they are in the frame itself.
    EXPECT_NE(0,
              std::memcmp(points_at(29, 0).data(), points_at(29, 128).data(), 8 * sizeof(Vector)));
    // Before the hold frame the pieces are elsewhere.
    EXPECT_NE(0, std::memcmp(points_at(11, 0).data(), points_at(12, 0).data(), 8 * sizeof(Vector)));
}

// fields[6] is -2 and fields[7] is 0. The points pointer, the point count and every byte of the
// points must all be unchanged after the run, so the grid is neither cut nor moved.
TEST(ShredderApply, APieceWithoutTimeIsNeitherCutNorMoved)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x04 | 0x08;
    c.fields[6] = -2 * ONE;
    c.fields[7] = 0;
    ObjectPtr object(grid_mesh(4));
    const auto before = points_of(object.get());
    // The array pointer is kept to show that the run did not replace the points array.
    const Vector* array = object->points;
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, object.get(), services), 1);
    EXPECT_EQ(object->points, array);
    EXPECT_EQ(points_of(object.get()).size(), before.size());
    EXPECT_EQ(0, std::memcmp(object->points, before.data(), before.size() * sizeof(Vector)));
}

// Two identical grids run with seed 777 at frame 15 must give byte-equal points and faces.
TEST(ShredderApply, TheSameSeedAndFrameGiveTheSamePieces)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x04 | 0x08 | 0x80;
    c.fields[0] = 3;
    c.fields[23] = 777;
    c.frame = 15;
    ObjectPtr first(grid_mesh(6, 20)), second(grid_mesh(6, 20));
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, first.get(), services), 1);
    ASSERT_EQ(run_shredder(c, second.get(), services), 1);
    ASSERT_EQ(first->point_count, second->point_count);
    ASSERT_EQ(first->edge_count, second->edge_count);
    EXPECT_EQ(0, std::memcmp(first->points, second->points, first->point_count * sizeof(Vector)));
    EXPECT_EQ(0, std::memcmp(first->faces, second->faces, first->face_count * sizeof(Face)));

    // Seed 778 must change either the point count or the points. The || keeps memcmp from running
    // when the counts differ.
    c.fields[23] = 778;
    ObjectPtr third(grid_mesh(6, 20));
    ASSERT_EQ(run_shredder(c, third.get(), services), 1);
    EXPECT_TRUE(third->point_count != first->point_count ||
                std::memcmp(first->points, third->points, first->point_count * sizeof(Vector)));
}

} // namespace
