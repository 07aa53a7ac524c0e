// The particle effect at fixed frames gives the positions of the plain
// second computation; the frames where nothing may move leave the object
// exactly as it was; the same frame always gives the same mesh.
#include "tests/modules/particle/particle_test_scene.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Fields hold 16.16 fixed-point values, so ONE is 1.0 and 80 * ONE is 80.
constexpr int32_t ONE = 65536;

// One case: a name, a change made to particle_defaults, and the height of the test square.
struct ComputedCase {
    const char* name;
    std::function<void(ParticleCase&)> set;
    // Passed as the third argument of square_mesh.
    float height = 60; // of the square above the ground
};

TEST(ParticleApply, FacesLandWhereThePlainComputationPutsThem)
{
    // Every case must move each face to where expect_as_computed puts it for the same
    // ParticleCase. A trailing number overrides the default height of 60.
    const ComputedCase cases[] = {
        {"defaults without bounce", [](ParticleCase& c) { c.flags = 0; }},
        {"defaults with bounce", [](ParticleCase& c) { c.flags = 0x04; }},
        {"bouncing to rest",
         [](ParticleCase& c) {
             c.flags = 0x04;
             // The result is evaluated on the end frame itself, here 120, so the last frame of the
             // motion is the one checked.
             c.frame = c.end = 120;
             c.fields[8] = 80 * ONE;
         },
         20},
        {"straight down onto the ground",
         [](ParticleCase& c) {
             c.flags = 0x04;
             // With launch speed 0 the faces only fall under gravity before bouncing.
             c.fields[0] = 0;
             c.frame = 25;
         },
         30},
        {"start frame counts one frame", [](ParticleCase& c) { c.frame = c.start; }},
        {"sub-frame", [](ParticleCase& c) { c.sub = 128; }},
        {"taper from the pole",
         [](ParticleCase& c) {
             c.flags = 0x08;
             c.fields[7] = 77;
         }},
        {"taper in a band",
         [](ParticleCase& c) {
             c.flags = 0x08 | 0x04;
             c.fields[12] = 30 * ONE;
             c.fields[13] = 120 * ONE;
         }},
        {"reverse timing",
         [](ParticleCase& c) {
             // Reverse timing combined with bounce, evaluated on frame 20.
             c.flags = 0x40 | 0x04;
             c.frame = 20;
         }},
        {"returning", [](ParticleCase& c) { c.flags = 0x20; }},
        {"rain",
         [](ParticleCase& c) {
             c.flags = 0x02 | 0x04;
             c.fields[7] = 321;
         }},
        {"delayed front",
         [](ParticleCase& c) {
             c.flags = 0x01;
             c.frame = 28;
         }},
        {"wind during the flight",
         [](ParticleCase& c) {
             c.flags = 0x04;
             c.fields[16] = 3 * ONE;
             c.fields[17] = 30 * ONE;
             c.fields[18] = 2 * ONE;
             c.fields[19] = 6 * ONE;
         }},
        {"wind until the end",
         [](ParticleCase& c) {
             c.flags = 0;
             c.fields[16] = -2 * ONE;
             c.fields[19] = 400 * ONE;
         }},
        {"spinning and shrinking",
         [](ParticleCase& c) {
             c.fields[3] = 1 * ONE;
             c.fields[4] = 3 * ONE;
             c.fields[1] = ONE / 2;
         }},
        {"turned root away from the origin",
         [](ParticleCase& c) {
             c.root.origin = {5, -3, 10};
             c.root.axes = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
             c.fields[10] = -20 * ONE;
         }},
        {"slow drag and strong gravity",
         [](ParticleCase& c) {
             c.flags = 0x04;
             c.fields[5] = 10 * ONE;
             c.fields[9] = 7 * ONE;
             c.fields[6] = 3 * ONE;
         }},
    };
    // Each case gets a fresh object and fresh services, so nothing carries over, and each run must
    // make no report.
    for (const ComputedCase& test : cases) {
        ParticleCase c = particle_defaults();
        test.set(c);
        ObjectPtr object(square_mesh(20, 0, test.height));
        const auto before = face_positions(object.get());
        RecordingServices services;
        ASSERT_EQ(run_particle(c, object.get(), services), 1) << test.name;
        EXPECT_TRUE(services.reports.empty()) << test.name;
        // The corners taken before the run are the input from which expect_as_computed derives the
        // expected positions.
        expect_as_computed(c, before, object.get(), test.name);
    }
}

TEST(ParticleApply, GravityWithoutTravelDropsEachFaceByTheDragLaw)
{
    ParticleCase c = particle_defaults();
    c.flags = 0;
    c.fields[0] = 0; // no launch speed
    c.fields[9] = 4 * ONE;
    c.fields[6] = 2 * ONE;
    c.frame = 12;
    ObjectPtr object(square_mesh(0, 0, 500));
    const auto before = face_positions(object.get());
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    // With no launch speed each face moves only in z, by g·tz²·(1 − e^(−t/tz) − t/tz). Here t =
    // 12, tz = field 9 = 4 and g = field 6 = 2, which gives 32 × (1 − 0.0498 − 3) ≈ −65.6. The
    // square starts 500 up so that it stays in the air.
    const double t = 12, tz = 4, g = 2;
    const double drop = g * tz * tz * (1 - std::exp(-t / tz) - t / tz);
    const auto after = face_positions(object.get());
    for (std::size_t f = 0; f < after.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            // x and y must not change by more than 1e-3.
            EXPECT_NEAR(after[f][k].x, before[f][k].x, 1e-3);
            EXPECT_NEAR(after[f][k].y, before[f][k].y, 1e-3);
            EXPECT_NEAR(after[f][k].z, before[f][k].z + drop, 1e-3);
        }
}

TEST(ParticleApply, BouncingFacesComeToRestOnTheGround)
{
    ParticleCase c = particle_defaults();
    c.flags = 0x04;
    c.fields[10] = -5 * ONE; // ground
    c.end = c.frame = 300;
    ObjectPtr object(square_mesh(0, 0, 40));
    const auto before = face_positions(object.get());
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    const auto after = face_positions(object.get());
    // The expected rest height is the ground plus rho, the mean horizontal distance of the corners
    // from the face centre. For example, corners that average 4 units from the centre rest with
    // the centre at z = -1.
    for (std::size_t f = 0; f < after.size(); ++f) {
        // The face rests with its centre one mean corner distance above the
        // ground (it does not spin by default, so it lies flat).
        double rho = 0, z = 0;
        // The centre is the mean of the three starting corners.
        Vector centre{};
        for (const Vector& p : before[f]) {
            centre.x += p.x / 3;
            centre.y += p.y / 3;
            centre.z += p.z / 3;
        }
        // Only x and y enter rho, because the face comes to rest lying flat.
        for (const Vector& p : before[f])
            rho += std::sqrt((p.x - centre.x) * (p.x - centre.x) +
                             (p.y - centre.y) * (p.y - centre.y)) /
                   3;
        for (const Vector& p : after[f])
            z += p.z / 3;
        EXPECT_NEAR(z, -5 + rho, 1e-3) << f;
    }
}

TEST(ParticleApply, FramesWhereNothingMovesLeaveTheObjectAsItWas)
{
    struct Case {
        const char* name;
        uint8_t flags;
        int frame;
        int sub;
    };
    // With start at 5, frame 0 is before the start. The returning cases sit on or after frame 30,
    // and 0x60 combines returning with reverse timing. The delayed front gets travel 0, so on
    // frame 20 it reaches no face.
    const Case cases[] = {
        {"a frame before the start", 0x04, 0, 0},
        {"returning, on the end frame", 0x20, 30, 0},
        {"returning, after the end", 0x20, 40, 0},
        {"returning with reverse timing, on the end frame", 0x60, 30, 0},
        {"delayed front that does not move", 0x01, 20, 0},
    };
    for (const Case& test : cases) {
        ParticleCase c = particle_defaults();
        c.start = 5;
        c.flags = test.flags;
        c.frame = test.frame;
        c.sub = test.sub;
        if (test.flags & 0x01)
            c.fields[0] = 0; // travel distance 0
        ObjectPtr object(square_mesh(0, 0, 20));
        // Both the point values and the array pointer are kept, to check that the points were
        // neither rewritten nor reallocated.
        const std::vector<Vector> points(object->points, object->points + object->point_count);
        const Vector* array = object->points;
        RecordingServices services;
        ASSERT_EQ(run_particle(c, object.get(), services), 1) << test.name;
        // The same pointer, 4 points and 5 edges show that no face was given corners of its own.
        EXPECT_EQ(object->points, array) << test.name;
        ASSERT_EQ(object->point_count, 4) << test.name;
        EXPECT_EQ(object->edge_count, 5) << test.name;
        // The comparison is bytewise, so even a rounding change counts as movement.
        EXPECT_EQ(0, std::memcmp(object->points, points.data(), 4 * sizeof(Vector))) << test.name;
        EXPECT_TRUE(services.reports.empty()) << test.name;
    }
}

TEST(ParticleApply, ReturningFacesApproachTheirPlacesOnTheLastFrames)
{
    ParticleCase c = particle_defaults();
    // Returning with bounce; for frames 26 to 29 the faces are checked both against the plain
    // computation and for moving closer to home.
    c.flags = 0x20 | 0x04;
    // The starting value is 1e9, so frame 26 only needs a gap below it.
    double last_gap = 1e9;
    for (int frame = 26; frame <= 29; ++frame) {
        c.frame = frame;
        ObjectPtr object(square_mesh(0, 0, 20));
        const auto before = face_positions(object.get());
        RecordingServices services;
        ASSERT_EQ(run_particle(c, object.get(), services), 1);
        expect_as_computed(c, before, object.get(), "returning");
        const auto after = face_positions(object.get());
        double gap = 0;
        for (std::size_t f = 0; f < after.size(); ++f)
            for (int k = 0; k < 3; ++k)
                gap += std::fabs(after[f][k].x - before[f][k].x) +
                       std::fabs(after[f][k].z - before[f][k].z);
        // The summed x and z distance from the starting corners must shrink on every later frame.
        EXPECT_LT(gap, last_gap) << frame;
        last_gap = gap;
    }
}

TEST(ParticleApply, TheSameFrameTwiceGivesTheSameMesh)
{
    // Four flag sets are tried: bounce, rain, emission with bounce, and delayed front with taper.
    for (uint8_t flags : {uint8_t(0x04), uint8_t(0x02), uint8_t(0x10 | 0x04), uint8_t(0x09)}) {
        ParticleCase c = particle_defaults();
        c.flags = flags;
        // Both runs use seed 4242, and the whole point arrays must be bitwise identical.
        c.fields[7] = 4242;
        c.fields[3] = 0;
        c.fields[4] = 5 * ONE;
        c.fields[20] = 50 * ONE;
        ObjectPtr first(square_mesh(3, 4, 25)), second(square_mesh(3, 4, 25));
        RecordingServices services;
        ASSERT_EQ(run_particle(c, first.get(), services), 1);
        ASSERT_EQ(run_particle(c, second.get(), services), 1);
        ASSERT_EQ(first->point_count, second->point_count);
        ASSERT_EQ(first->face_count, second->face_count);
        EXPECT_EQ(0,
                  std::memcmp(first->points, second->points, first->point_count * sizeof(Vector)))
            << int(flags);

        // Another seed gives another flight.
        c.fields[7] = 4243;
        ObjectPtr third(square_mesh(3, 4, 25));
        ASSERT_EQ(run_particle(c, third.get(), services), 1);
        // A seed that differs by one must change at least one point.
        EXPECT_NE(0, std::memcmp(first->points, third->points, first->point_count * sizeof(Vector)))
            << int(flags);
    }
}

TEST(ParticleApply, ChildrenFlyFromTheRootsPosition)
{
    ParticleCase c = particle_defaults();
    c.flags = 0x01; // the front starts at the root
    c.frame = 6;
    // The children sit 30 and 900 along x from a root at the origin. On frame 6 the delayed front
    // has reached the near child but not the far one.
    ObjectPtr root(square_mesh(0, 0, 0));
    Object* near = square_mesh(30, 0, 0);
    Object* far = square_mesh(900, 0, 0);
    list_add_tail(&root->children, &near->node);
    near->parent = root.get();
    list_add_tail(&near->children, &far->node);
    far->parent = near;
    const auto near_before = face_positions(near);
    const auto far_before = face_positions(far);
    RecordingServices services;
    ASSERT_EQ(run_particle(c, root.get(), services), 1);
    expect_as_computed(c, near_before, near, "near child");
    expect_as_computed(c, far_before, far, "far child");
    // The far child is not reached yet: untouched, still joined.
    EXPECT_EQ(far->point_count, 4);
    // The near child's two faces each got three corners of their own, giving 6 points.
    EXPECT_EQ(near->point_count, 6);
}

TEST(ParticleApply, AnObjectWithoutFacesIsLeftAlone)
{
    // Two points and no faces: the run still returns 1 and the points stay as they were.
    ObjectPtr object(make_mesh({{1, 2, 3}, {4, 5, 6}}, {}));
    ParticleCase c = particle_defaults();
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    EXPECT_EQ(object->point_count, 2);
    EXPECT_FLOAT_EQ(object->points[1].z, 6);
}

} // namespace
