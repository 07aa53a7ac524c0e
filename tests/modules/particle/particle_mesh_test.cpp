// What the particle effect does to the mesh: detached faces get points and
// edges of their own in freed slots first, emitted copies are appended, the
// subgroup and the shape states follow, and failures are told and leave the
// arrays as they were.
#include "core/kernel/crt_rand.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "core/model/state_restore.h"
#include "core/model/state_store.h"
#include "tests/modules/particle/particle_test_scene.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// 16.16 fixed point: ONE is 1.0.
constexpr int32_t ONE = 65536;

// Builds a named subgroup whose face list comes from mem_alloc; face numbers are stored as
// uint16_t, so faces beyond the object (7000, 9000) can be listed.
Subgroup* add_subgroup(Object* object, const char* name, const std::vector<int>& faces)
{
    Subgroup* subgroup = new_subgroup(name);
    subgroup->face_count = uint16_t(faces.size());
    // Two bytes per entry; an empty list asks for 0 bytes.
    subgroup->faces = static_cast<uint16_t*>(mem_alloc(2 * faces.size(), 0));
    for (std::size_t i = 0; i < faces.size(); ++i)
        subgroup->faces[i] = uint16_t(faces[i]);
    // The mode word starts at 5, so a later clearing of its low four bits shows up as 0.
    subgroup->words[0] = 0x0005;
    list_add_tail(&object->subgroups, &subgroup->node);
    return subgroup;
}

void set_name(ParticleCase& c, const char* name)
{
    // The name spans the 20 bytes from field 21 onward and is zeroed first, so no byte of an
    // earlier, longer name stays behind. Names must fit within those 20 bytes.
    std::memset(&c.fields[21], 0, 20);
    std::memcpy(&c.fields[21], name, std::strlen(name));
}

// A strip of n squares along x, each two triangles, sharing their sides.
Object* strip(int squares)
{
    // Column i has point 2i at y 0 and point 2i+1 at y 10, all at z 30. So n squares give 2(n + 1)
    // points, 2n faces and 4n + 1 edges; strip(3) has 8 points, 6 faces and 13 edges.
    std::vector<Vector> points;
    std::vector<std::array<int, 3>> faces;
    for (int i = 0; i <= squares; ++i) {
        points.push_back({float(10 * i), 0, 30});
        points.push_back({float(10 * i), 10, 30});
    }
    for (int i = 0; i < squares; ++i) {
        const int a = 2 * i;
        // The two triangles of a square share the diagonal from a to a + 3.
        faces.push_back({a, a + 2, a + 3});
        faces.push_back({a, a + 3, a + 1});
    }
    return make_mesh(points, faces);
}

TEST(ParticleMesh, DetachedFacesOwnTheirCornersInFreedSlotsFirst)
{
    ObjectPtr object(square_mesh(0, 0, 10));
    // The smooth-shading bit is set so that its clearing can be seen.
    object->properties[PROPERTY_PHONG] = 1;
    ParticleCase c = particle_defaults();
    c.fields[0] = 0;
    c.fields[6] = 0; // no motion: the faces stay where they were
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    // Four points and five edges freed, six of each needed.
    ASSERT_EQ(object->point_count, 6);
    ASSERT_EQ(object->edge_count, 6);
    ASSERT_EQ(object->face_count, 2);
    // Each of the six corner slots must belong to exactly one face, and its point and edges must
    // carry the marks 0x0f and 0x8f.
    std::set<int> used;
    for (int f = 0; f < 2; ++f) {
        const auto corners = corners_of(object.get(), f);
        for (int p : corners) {
            EXPECT_TRUE(used.insert(p).second) << "point " << p << " shared";
            EXPECT_EQ(object->point_marks[p], 0x0f);
        }
        for (uint16_t e : object->faces[f].e)
            EXPECT_EQ(object->edge_marks[e], 0x8f);
        EXPECT_EQ(object->face_marks[f] & 0x10, 0) << "work mark left";
    }
    // Face 0 took the freed slots 0, 1, 2 in order.
    EXPECT_EQ(corners_of(object.get(), 0)[0], 0);
    EXPECT_EQ(object->faces[0].e[0], 0);
    // Every edge is a free edge now: no smooth shading across them.
    EXPECT_EQ(object->properties[PROPERTY_PHONG] & 1, 0);
}

TEST(ParticleMesh, ADamagedFaceLeavesTheEdgeThatDoesNotJoinItsCorners)
{
    // Face 1 (0, 2, 3) names the edge 1-3 in its last slot instead of 3-0.
    ObjectPtr object(make_mesh({{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}, {5, 5, 5}},
                               {{0, 1, 2}, {0, 2, 3}, {1, 4, 3}}));
    ASSERT_EQ(object->edge_count, 8);
    int one_three = -1;
    object->face_count = 2; // the third face only made the edges 1-4, 4-3 and 3-1
    for (int e = 0; e < object->edge_count; ++e) {
        const Edge& edge = object->edges[e];
        if ((edge.p[0] == 1 && edge.p[1] == 3) || (edge.p[0] == 3 && edge.p[1] == 1))
            one_three = e;
    }
    ASSERT_GE(one_three, 0);
    // Face 1 now names edge 1-3, which does not join its corners 3 and 0.
    object->faces[1].e[2] = uint16_t(one_three);
    // Kept so that points 1 and 3 can be checked byte for byte after the run.
    const Vector one = object->points[1], three = object->points[3];
    ParticleCase c = particle_defaults();
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    // The edge 1-3 stays with its points, where they were.
    ASSERT_LT(one_three, object->edge_count);
    const Edge& kept = object->edges[one_three];
    EXPECT_EQ(std::min(kept.p[0], kept.p[1]), 1);
    EXPECT_EQ(std::max(kept.p[0], kept.p[1]), 3);
    EXPECT_EQ(0, std::memcmp(&object->points[1], &one, sizeof one));
    EXPECT_EQ(0, std::memcmp(&object->points[3], &three, sizeof three));
    // The two faces still end with distinct corners that lie inside the point array.
    std::set<int> used;
    for (int f = 0; f < 2; ++f)
        for (int p : corners_of(object.get(), f)) {
            ASSERT_LT(p, object->point_count);
            EXPECT_TRUE(used.insert(p).second) << p;
        }
}

TEST(ParticleMesh, OnlyTheSubgroupsFacesLeaveTheObject)
{
    ObjectPtr object(strip(2)); // faces 0..3
    // strip(2) has faces 0 to 3. Face 7000 is beyond them and must be dropped from the list.
    Subgroup* group = add_subgroup(object.get(), "Wing", {3, 7000});
    object->properties[PROPERTY_PHONG] = 1;
    const std::vector<Vector> points(object->points, object->points + object->point_count);
    ParticleCase c = particle_defaults();
    set_name(c, "Wing");
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    EXPECT_TRUE(services.reports.empty());
    // Faces 0..2 keep their points and edges, in place.
    for (int f = 0; f < 3; ++f)
        for (int p : corners_of(object.get(), f)) {
            ASSERT_LT(p, 6);
            EXPECT_EQ(0, std::memcmp(&object->points[p], &points[p], sizeof(Vector)));
        }
    // Face 3 flew on three new points; the face number beyond the faces was
    // skipped and the list rebuilt without it.
    for (int p : corners_of(object.get(), 3))
        EXPECT_GE(p, 6);
    ASSERT_EQ(group->face_count, 1);
    EXPECT_EQ(group->faces[0], 3);
    // The bit stays set because faces 0 to 2 stay joined, unlike the case where every face flies.
    EXPECT_EQ(object->properties[PROPERTY_PHONG] & 1, 1);
}

TEST(ParticleMesh, AMissingSubgroupMakesEveryFaceFly)
{
    ObjectPtr object(strip(2));
    add_subgroup(object.get(), "Wing", {3});
    ParticleCase c = particle_defaults();
    set_name(c, "wing"); // names compare case-sensitively
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    // All four faces detach, three corners each, giving 12 points.
    EXPECT_EQ(object->point_count, 12);
}

TEST(ParticleMesh, ADelayedSubgroupKeepsOnlyTheReleasedFaces)
{
    ObjectPtr object(strip(8));
    // strip(8) has squares 10 units wide. Faces 0 to 3 lie between x 0 and 20, within the 25 units
    // the front travels from a root at x 0; faces 14 and 15 lie at x 70 to 80, beyond it.
    Subgroup* group = add_subgroup(object.get(), "All", {0, 1, 2, 3, 14, 15});
    ParticleCase c = particle_defaults();
    c.flags = 0x01;
    c.frame = 1; // the front has travelled 25 units
    c.root.origin = {0, 5, 30};
    set_name(c, "All");
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    ASSERT_EQ(group->face_count, 4);
    EXPECT_EQ(group->faces[3], 3);

    // Before the front reaches any face the list is emptied and the low
    // four bits of its mode word cleared.
    c.root.origin = {-1000, 0, 0};
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    EXPECT_EQ(group->face_count, 0);
    EXPECT_EQ(group->words[0], 0);
}

TEST(ParticleMesh, AShapeStateStillFitsAndRestoresTheFacesInPlace)
{
    // Bounce, then emission. Field 20 is set to 100 (per cent, see the emission test), so under
    // 0x10 every face is copied.
    for (uint8_t flags : {uint8_t(0x04), uint8_t(0x10)}) {
        ParticleCase c = particle_defaults();
        c.flags = flags;
        c.fields[20] = 100 * ONE;
        ObjectPtr flown(square_mesh(0, 0, 10));
        const auto before = face_positions(flown.get());
        // The shape is stored before the run, so the run must grow the state to match the new
        // point count.
        ASSERT_EQ(state_store(flown.get(), flown.get(), "Home", STATE_SHAPE | STATE_NEW, false), 1);
        RecordingServices services;
        ASSERT_EQ(run_particle(c, flown.get(), services), 1);
        const State* state = find_state(flown.get(), "Home");
        ASSERT_NE(state, nullptr);
        const StateBlock* block = find_state_block(state, KIND_POINTS);
        ASSERT_NE(block, nullptr);
        // The points block holds 12 bytes per point of the mesh after the run.
        EXPECT_EQ(block->size, 12u * flown->point_count) << int(flags);
        ASSERT_EQ(state_restore(flown.get(), "Home", STATE_SHAPE, 1.0, false), 1);
        const auto back = face_positions(flown.get());
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k)
                expect_near(back[f][k], before[f][k], "restored", f, k);
        // The emitted copies went back onto their source faces' corners.
        for (int f = 2; f < flown->face_count; ++f)
            for (int k = 0; k < 3; ++k) {
                // Every corner of a copy must lie within 1e-4 of some corner of an original face.
                bool on_a_source = false;
                for (const auto& face : before)
                    for (const Vector& p : face)
                        on_a_source |= std::fabs(p.x - back[f][k].x) < 1e-4 &&
                                       std::fabs(p.y - back[f][k].y) < 1e-4 &&
                                       std::fabs(p.z - back[f][k].z) < 1e-4;
                EXPECT_TRUE(on_a_source) << f;
            }
    }
}

TEST(ParticleMesh, EmissionAppendsMarkedCopiesOfShuffledFaces)
{
    ObjectPtr object(strip(3)); // six faces
    const auto before = face_positions(object.get());
    const std::vector<Vector> points(object->points, object->points + object->point_count);
    // Face 4's first colour byte is set to 17, so a wrongly chosen source shows up in the colour
    // check.
    object->face_colors[3 * 4] = 17;
    ParticleCase c = particle_defaults();
    c.flags = 0x10;
    c.fields[7] = 99;
    c.fields[20] = ONE; // 1 % of six faces rounds to none: one face still goes
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    ASSERT_EQ(object->face_count, 7);
    // The single copy adds three points and three edges, and leaves the original eight points
    // byte-identical.
    ASSERT_EQ(object->point_count, 8 + 3);
    ASSERT_EQ(object->edge_count, 13 + 3);
    EXPECT_EQ(0, std::memcmp(object->points, points.data(), points.size() * sizeof(Vector)));
    // The copy carries face mark 0x1f and its new edges carry 0x0f.
    EXPECT_EQ(object->face_marks[6], 0x1f);
    for (int e = 13; e < 16; ++e)
        EXPECT_EQ(object->edge_marks[e], 0x0f);

    // The copy is of the face the seeded shuffle picks first.
    CrtRand rand((99u * 257u) ^ 0x3281u);
    // The first draw, from 0 to 32767, is scaled to a face index from 0 to 5; for example, a draw
    // of 16384 gives 3.
    const int source = int(rand.next() * 6.0 / 32768.0);
    EXPECT_EQ(object->face_colors[3 * 6], object->face_colors[3 * source]);
    // The copy's corners are compared with expected_corners computed from the source face's
    // starting corners.
    const auto expected = expected_corners(c, before[source], 6, 7);
    const auto after = face_positions(object.get());
    for (int k = 0; k < 3; ++k)
        expect_near(after[6][k], expected[k], "emitted", 6, k);
}

TEST(ParticleMesh, EmissionFromASubgroupCopiesItsFacesAndListsTheCopies)
{
    ObjectPtr object(strip(3));
    // Faces 4 and 5 are listed, and 9000 is beyond the six faces.
    Subgroup* group = add_subgroup(object.get(), "Tail", {4, 5, 9000});
    ParticleCase c = particle_defaults();
    c.flags = 0x10;
    c.fields[20] = 100 * ONE;
    set_name(c, "Tail");
    RecordingServices services;
    ASSERT_EQ(run_particle(c, object.get(), services), 1);
    ASSERT_EQ(object->face_count, 8);
    ASSERT_EQ(group->face_count, 2);
    // After emission the list holds the copies, faces 6 and 7, instead of the sources.
    EXPECT_EQ(group->faces[0], 6);
    EXPECT_EQ(group->faces[1], 7);

    // An empty subgroup emits nothing.
    ObjectPtr other(strip(3));
    // The same case with an empty subgroup must append nothing and make no report.
    add_subgroup(other.get(), "Tail", {});
    ASSERT_EQ(run_particle(c, other.get(), services), 1);
    EXPECT_EQ(other->face_count, 6);
    EXPECT_TRUE(services.reports.empty());
}

TEST(ParticleMesh, TooManyFacesIsToldAndChangesNothing)
{
    // 74 × 74 × 2 = 10952 faces, with three corners each.
    ObjectPtr object(grid_mesh(75)); // 10952 faces need 32856 points
    const Vector* points = object->points;
    ParticleCase c = particle_defaults();
    RecordingServices services;
    EXPECT_EQ(run_particle(c, object.get(), services), 0);
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_EQ(services.reports[0], "Particle F/X error: too many faces");
    EXPECT_EQ(object->points, points);
    EXPECT_EQ(object->point_count, 75 * 75);
    // No face may keep the 0x10 work mark after the refusal.
    for (int f = 0; f < object->face_count; ++f)
        ASSERT_EQ(object->face_marks[f] & 0x10, 0);
}

TEST(ParticleMesh, EveryFailedAllocationIsToldAndLeavesTheArrays)
{
    for (uint8_t flags : {uint8_t(0x04), uint8_t(0x10)}) {
        // Fails the n-th allocation for n = 1, 2, … until a run finishes without reaching the
        // armed failure, so that every allocation of the run gets a turn to fail.
        for (int n = 1;; ++n) {
            ObjectPtr object(strip(2));
            // The subgroup and the stored state make the run do more of its work, so more
            // allocations are reached.
            add_subgroup(object.get(), "Half", {0, 1});
            ASSERT_EQ(state_store(object.get(), object.get(), "S", STATE_SHAPE | STATE_NEW, false),
                      1);
            const std::vector<Vector> points(object->points, object->points + object->point_count);
            ParticleCase c = particle_defaults();
            c.flags = flags;
            set_name(c, "Half");
            RecordingServices services;
            mem_fail_nth(n);
            const int result = run_particle(c, object.get(), services);
            // A failure that is still pending means the run made fewer than n allocations, which
            // ends the loop.
            const bool done = mem_fail_pending();
            // Disarmed right after the run, so the test's later allocations are not failed.
            mem_fail_nth(0);
            if (done) {
                EXPECT_EQ(result, 1);
                break;
            }
            // Each failed run returns 0, reports once, and leaves the point count, point bytes and
            // the four faces unchanged.
            EXPECT_EQ(result, 0) << n;
            ASSERT_EQ(services.reports.size(), 1u) << n;
            EXPECT_EQ(services.reports[0], "Particle F/X error: Not enough RAM");
            ASSERT_EQ(object->point_count, int(points.size())) << n;
            EXPECT_EQ(0,
                      std::memcmp(object->points, points.data(), points.size() * sizeof(Vector)));
            EXPECT_EQ(object->face_count, 4);
        }
    }
}

} // namespace
