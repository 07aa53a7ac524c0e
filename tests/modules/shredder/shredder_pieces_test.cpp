// How the shredder breaks objects: random patches of at most Max Faces
// Grouped faces that share edges, the object's subgroups, the bounding
// subgroup that keeps the other faces in place; what a cut does to the
// mesh and to the shape states; the limits and failures it tells.
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "core/model/state_restore.h"
#include "core/model/state_store.h"
#include "tests/modules/shredder/shredder_test_scene.h"

#include <cstring>
#include <map>
#include <set>

namespace {

// Builds a named subgroup from face numbers and appends it to the object's subgroup list. Each
// number is stored as a uint16_t, so out-of-range numbers such as 9999 pass through unchanged. The
// buffer takes two bytes per number plus two, so an empty list still allocates 2 bytes.
Subgroup* add_subgroup(Object* object, const char* name, const std::vector<int>& faces)
{
    Subgroup* subgroup = new_subgroup(name);
    subgroup->face_count = uint16_t(faces.size());
    subgroup->faces = static_cast<uint16_t*>(mem_alloc(2 * faces.size() + 2, 0));
    for (std::size_t i = 0; i < faces.size(); ++i)
        subgroup->faces[i] = uint16_t(faces[i]);
    list_add_tail(&object->subgroups, &subgroup->node);
    return subgroup;
}

void set_bounding(ShredderCase& c, const char* name)
{
    // The 20 bytes starting at fields[1] (five fields) are zeroed, and the name is then copied in
    // without its terminator, so the text is zero-padded.
    std::memset(&c.fields[1], 0, 20);
    std::memcpy(&c.fields[1], name, std::strlen(name));
}

// Groups of faces joined by shared points: the pieces a cut left.
std::vector<std::set<int>> joined_faces(const Object* object)
{
    // Union-find over faces: owner holds the last face seen at each point, and a later face that
    // reaches the same point joins that face's group. For example, if faces 0 and 1 share point 2,
    // owner[2] is 0 when face 1 reaches it, so face 1's root is linked to face 0's root. find
    // halves the path as it walks.
    std::vector<int> owner(object->point_count, -1);
    std::vector<int> group(object->face_count);
    for (int f = 0; f < object->face_count; ++f)
        group[f] = f;
    const auto find = [&group](int f) {
        while (group[f] != f)
            f = group[f] = group[group[f]];
        return f;
    };
    for (int f = 0; f < object->face_count; ++f)
        for (int p : corners_of(object, f)) {
            if (owner[p] >= 0)
                group[find(f)] = find(owner[p]);
            owner[p] = f;
        }
    // Faces are gathered under their root face. The map is ordered by root, so the pieces come out
    // in the same order on every call.
    std::map<int, std::set<int>> sets;
    for (int f = 0; f < object->face_count; ++f)
        sets[find(f)].insert(f);
    std::vector<std::set<int>> result;
    for (auto& [root, faces] : sets)
        result.push_back(faces);
    return result;
}

// Every face refers to edges and points the object has.
void expect_sound(const Object* object)
{
    // ASSERT_LT ends this void helper at the first edge or point index that is out of range.
    for (int f = 0; f < object->face_count; ++f)
        for (uint16_t e : object->faces[f].e) {
            ASSERT_LT(e, object->edge_count);
            ASSERT_LT(object->edges[e].p[0], object->point_count);
            ASSERT_LT(object->edges[e].p[1], object->point_count);
        }
}

TEST(ShredderPieces, RandomPatchesHoldAtMostMaxFacesGrouped)
{
    // A 7-point grid has 6 x 6 cells of two triangles each, so 72 faces. With Max Faces Grouped at
    // 1, 2 and 5, no piece may exceed that number, and together the pieces must still hold all 72
    // faces. At 1 every face stands alone with three points of its own, giving 216 points.
    for (int most : {1, 2, 5}) {
        ShredderCase c = shredder_defaults();
        c.flags = 0x04;
        c.fields[0] = most;
        ObjectPtr object(grid_mesh(7, 50));
        RecordingServices services;
        ASSERT_EQ(run_shredder(c, object.get(), services), 1);
        expect_sound(object.get());
        const auto pieces = joined_faces(object.get());
        std::size_t faces = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), std::size_t(most)) << most;
            faces += piece.size();
        }
        EXPECT_EQ(faces, 72u);
        if (most == 1) {
            EXPECT_EQ(object->point_count, 3 * 72);
        }
        // Moved points keep the work mark.
        for (int p = 0; p < object->point_count; ++p)
            ASSERT_EQ(object->point_marks[p] & 0x10, 0x10) << p;
    }
}

TEST(ShredderPieces, DefinedSubgroupsAreThePiecesAndBadFaceNumbersAreToldOnce)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x02;
    c.fields[0] = 100;                  // the faces left over make one patch
    ObjectPtr object(grid_mesh(4, 50)); // 18 faces
    // Face numbers 400, 500 and 600 lie past the grids' faces. There is exactly one report,
    // "blech", although the bad numbers sit in three subgroups across two objects.
    add_subgroup(object.get(), "Left", {0, 1, 6, 7, 400});
    add_subgroup(object.get(), "Right", {4, 5, 10, 11, 500});
    Object* child = grid_mesh(3, 90);
    add_subgroup(child, "Odd", {0, 600});
    list_add_tail(&object->children, &child->node);
    child->parent = object.get();
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, object.get(), services), 1);
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_EQ(services.reports[0], "blech");
    expect_sound(object.get());
    // Each subgroup is one piece; the faces left over form patches of their own.
    const auto pieces = joined_faces(object.get());
    // Two pieces must equal the two subgroups exactly. Any leftover face in {2, 3, 8, 9, 12, 17}
    // must not share a piece with face 0 or face 4.
    int found = 0;
    for (const auto& piece : pieces) {
        found += piece == std::set<int>{0, 1, 6, 7};
        found += piece == std::set<int>{4, 5, 10, 11};
        for (int f : {2, 3, 8, 9, 12, 17})
            if (piece.count(f)) {
                EXPECT_FALSE(piece.count(0) || piece.count(4)) << f;
            }
    }
    EXPECT_EQ(found, 2);
}

TEST(ShredderPieces, FacesOutsideTheBoundingSubgroupStayInPlace)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x04 | 0x08;
    set_bounding(c, "Loose");
    ObjectPtr object(grid_mesh(5, 30)); // 32 faces
    // Loose holds faces 0 to 3 and 31 of the 32 faces. The 9999 past the end gives no report under
    // these flags.
    add_subgroup(object.get(), "Loose", {0, 1, 2, 3, 31, 9999});
    const auto before = points_of(object.get());
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, object.get(), services), 1);
    EXPECT_TRUE(services.reports.empty());
    expect_sound(object.get());
    // Every corner of faces 4 to 30 must keep both its point number and the exact bytes of its
    // point. The corners of faces 0 and 31 must carry mark 0x10.
    for (int f = 4; f < 31; ++f)
        for (int p : corners_of(object.get(), f)) {
            ASSERT_LT(p, int(before.size())) << f;
            EXPECT_EQ(0, std::memcmp(&object->points[p], &before[p], sizeof(Vector))) << f;
        }
    for (int f : {0, 31})
        for (int p : corners_of(object.get(), f))
            EXPECT_EQ(object->point_marks[p] & 0x10, 0x10) << f;
}

TEST(ShredderPieces, ACutKeepsTheShapeStatesFittingTheirObject)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x04;
    c.fields[0] = 4;
    ObjectPtr object(grid_mesh(5, 30));
    const auto before = points_of(object.get());
    // The corners of each face are recorded before the cut, and a shape state "Flat" is stored, so
    // the state can be checked against the new mesh.
    std::vector<std::array<Vector, 3>> corners;
    for (int f = 0; f < object->face_count; ++f) {
        const auto k = corners_of(object.get(), f);
        corners.push_back({before[k[0]], before[k[1]], before[k[2]]});
    }
    ASSERT_EQ(state_store(object.get(), object.get(), "Flat", STATE_SHAPE | STATE_NEW, false), 1);
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, object.get(), services), 1);
    // More than the grid's 25 points shows that the cut split shared points. The state's points
    // block must then hold 12 bytes for each point of the new count.
    ASSERT_GT(object->point_count, 25);
    const StateBlock* block = find_state_block(find_state(object.get(), "Flat"), KIND_POINTS);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->size, 12u * object->point_count);
    // Restoring the state puts every face back where it was.
    ASSERT_EQ(state_restore(object.get(), "Flat", STATE_SHAPE, 1.0, false), 1);
    // Restoring must put each corner within 1e-4 of one of its face's original corners. Corners
    // are matched within the face, so their order may change.
    for (int f = 0; f < object->face_count; ++f) {
        const auto k = corners_of(object.get(), f);
        for (int i = 0; i < 3; ++i) {
            const Vector& p = object->points[k[i]];
            bool found = false;
            for (const Vector& q : corners[f])
                found |= std::fabs(p.x - q.x) < 1e-4 && std::fabs(p.y - q.y) < 1e-4 &&
                         std::fabs(p.z - q.z) < 1e-4;
            EXPECT_TRUE(found) << f;
        }
    }
}

// Rows of faces, every other one in the bounding subgroup: a single piece
// whose cut would copy most of the grid's edges.
TEST(ShredderPieces, ACutPastTheLimitLeavesThePieceAndIsToldOnce)
{
    ShredderCase c = shredder_defaults();
    c.flags = 0x01;
    set_bounding(c, "Rows");
    // A 100-point grid has 99 x 100 x 2 = 19800 straight edges plus 99 x 99 = 9801 diagonals,
    // which is 29601 edges. Rows takes 50 of the 99 rows of 198 faces each.
    ObjectPtr object(grid_mesh(100, 10)); // 10000 points, 29601 edges
    std::vector<int> rows;
    for (int r = 0; r < 99; r += 2)
        for (int f = 0; f < 198; ++f)
            rows.push_back(r * 198 + f);
    add_subgroup(object.get(), "Rows", rows);
    Object* child = grid_mesh(100, 20);
    add_subgroup(child, "Rows", rows);
    list_add_tail(&object->children, &child->node);
    child->parent = object.get();
    const auto before = points_of(object.get());
    RecordingServices services;
    ASSERT_EQ(run_shredder(c, object.get(), services), 1);
    // The child carries the same subgroup, yet "Too many edges" is reported only once. Neither
    // object's edge count changes, and the root's points stay byte for byte as they were.
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_EQ(services.reports[0], "Too many edges");
    EXPECT_EQ(object->edge_count, 29601);
    EXPECT_EQ(0, std::memcmp(object->points, before.data(), before.size() * sizeof(Vector)));
    EXPECT_EQ(child->edge_count, 29601);
}

TEST(ShredderPieces, EveryFailedAllocationIsTold)
{
    // mem_fail_nth(n) makes one allocation fail, and n rises on each pass. The loop ends at the
    // first run that leaves the failure pending; that run must succeed silently.
    for (int n = 1;; ++n) {
        ShredderCase c = shredder_defaults();
        c.flags = 0x04 | 0x08;
        c.fields[0] = 3;
        ObjectPtr object(grid_mesh(4, 30));
        ASSERT_EQ(state_store(object.get(), object.get(), "S", STATE_SHAPE | STATE_NEW, false), 1);
        RecordingServices services;
        mem_fail_nth(n);
        const int result = run_shredder(c, object.get(), services);
        const bool done = mem_fail_pending();
        // Failure injection is turned off right after the run, so the checks and the next pass's
        // setup allocate normally.
        mem_fail_nth(0);
        if (done) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(services.reports.empty());
            break;
        }
        // Every run that hit the failure must report exactly once: result 0 comes with the RAM
        // message, and result 1 with the scratch-data message. In both cases the mesh stays sound
        // and state S still holds 12 bytes for each point.
        ASSERT_EQ(services.reports.size(), 1u) << n;
        if (result == 0) {
            EXPECT_EQ(services.reports[0], "Shredder F/X error: Not enough RAM") << n;
        } else {
            EXPECT_EQ(services.reports[0], " error initializing scratch data") << n;
        }
        expect_sound(object.get());
        const StateBlock* block = find_state_block(find_state(object.get(), "S"), KIND_POINTS);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->size, 12u * object->point_count) << n;
    }
}

} // namespace
