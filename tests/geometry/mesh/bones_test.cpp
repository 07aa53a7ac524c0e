// Bones bending a strip-shaped skin: rows of two points up the Z axis,
// joined into quads of two triangles. Segment 0 lies outside the big
// subgroup (fixed), the top two segments form the small subgroup (moving),
// and the rows between are the blend zone. A loose triangle in the big
// subgroup, joined to nothing, shows the rigid move of points without a
// path to the fixed part.
#include "core/kernel/axis_frame.h"
#include "core/kernel/memory.h"
#include "core/kernel/vector.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "core/model/state_store.h"
#include "geometry/mesh/bones.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int SEGMENTS = 7;
constexpr int ROWS = SEGMENTS + 1;
constexpr double STEP = 10.0;
constexpr int ISLAND = 2 * ROWS; // first point of the loose triangle

Vector v(double x, double y, double z)
{
    Vector r;
    vset(&r, x, y, z);
    return r;
}

void add_subgroup(Object* skin, const char* name, int firstSegment, int lastSegment, bool island)
{
    std::vector<uint16_t> faces;
    for (int s = firstSegment; s <= lastSegment; ++s) {
        faces.push_back(uint16_t(2 * s));
        faces.push_back(uint16_t(2 * s + 1));
    }
    if (island)
        faces.push_back(uint16_t(2 * SEGMENTS));
    Subgroup* sub = new_subgroup(name);
    sub->face_count = uint16_t(faces.size());
    sub->faces = static_cast<uint16_t*>(mem_alloc(faces.size() * sizeof(uint16_t), MEMF_CLEAR));
    std::copy(faces.begin(), faces.end(), sub->faces);
    list_add_tail(&skin->subgroups, &sub->node);
}

Object* make_bone(Object* skin, const char* name, const char* big, const char* small,
                  const Vector& origin)
{
    Object* bone = new_object_geometry(0, 0, 0);
    bone->type = SHAPE_PLAIN;
    std::strcpy(bone->name, name);
    std::strcpy(bone->bone_subgroup1, big);
    std::strcpy(bone->bone_subgroup2, small);
    bone->frame = identity_frame();
    bone->frame.origin = origin;
    bone->parent = skin;
    list_add_tail(&skin->children, &bone->node);
    EXPECT_EQ(state_store(bone, bone, "DEFAULT", STATE_NEW | STATE_GROUPING, false), 1);
    return bone;
}

class Bones : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows j: points 2j (x = 0) and 2j + 1 (x = 10), at z = 10 j; then
        // the island. Edges: each row's rung, the two rails, one diagonal.
        const int edges = ROWS + 3 * SEGMENTS + 3;
        skin = new_object_geometry(2 * ROWS + 3, edges, 2 * SEGMENTS + 1);
        skin->type = SHAPE_PLAIN;
        std::strcpy(skin->name, "ARM");
        skin->frame = identity_frame();
        for (int j = 0; j < ROWS; ++j) {
            skin->points[2 * j] = v(0, 0, STEP * j);
            skin->points[2 * j + 1] = v(STEP, 0, STEP * j);
            skin->edges[j] = Edge{{uint16_t(2 * j), uint16_t(2 * j + 1)}};
        }
        for (int s = 0; s < SEGMENTS; ++s) {
            const int left = ROWS + 3 * s, right = left + 1, diagonal = left + 2;
            skin->edges[left] = Edge{{uint16_t(2 * s), uint16_t(2 * s + 2)}};
            skin->edges[right] = Edge{{uint16_t(2 * s + 1), uint16_t(2 * s + 3)}};
            skin->edges[diagonal] = Edge{{uint16_t(2 * s + 1), uint16_t(2 * s + 2)}};
            // Lower triangle: rung s, diagonal, left rail; upper: rung s+1,
            // diagonal, right rail.
            skin->faces[2 * s] = Face{{uint16_t(s), uint16_t(diagonal), uint16_t(left)}};
            skin->faces[2 * s + 1] = Face{{uint16_t(s + 1), uint16_t(diagonal), uint16_t(right)}};
        }
        skin->points[ISLAND] = v(50, 0, 30);
        skin->points[ISLAND + 1] = v(60, 0, 30);
        skin->points[ISLAND + 2] = v(50, 0, 40);
        const int e = ROWS + 3 * SEGMENTS;
        skin->edges[e] = Edge{{uint16_t(ISLAND), uint16_t(ISLAND + 1)}};
        skin->edges[e + 1] = Edge{{uint16_t(ISLAND + 1), uint16_t(ISLAND + 2)}};
        skin->edges[e + 2] = Edge{{uint16_t(ISLAND + 2), uint16_t(ISLAND)}};
        skin->faces[2 * SEGMENTS] = Face{{uint16_t(e), uint16_t(e + 1), uint16_t(e + 2)}};
        ASSERT_EQ(state_store(skin, skin, "DEFAULT", STATE_NEW | STATE_SHAPE, false), 1);
        add_subgroup(skin, "ARM.BG", 1, SEGMENTS - 1, true);
        add_subgroup(skin, "ARM.SM", SEGMENTS - 2, SEGMENTS - 1, false);
        add_subgroup(skin, "ALL", 0, SEGMENTS - 1, true);
        rest.assign(skin->points, skin->points + skin->point_count);
    }
    void TearDown() override { free_object(skin, nullptr); }
    // Turns the bone's frame about the world X axis through its origin.
    static void bend(Object* bone, double angle)
    {
        const Vector x = v(1, 0, 0);
        frame_rotate(&bone->frame, &x, std::cos(angle), std::sin(angle));
        ASSERT_NEAR(bone->frame.axes.Z.y, -std::sin(angle), 1e-9) << "the turn's sense";
    }
    void expect_near(int point, const Vector& want, const char* what)
    {
        const Vector& got = skin->points[point];
        EXPECT_NEAR(got.x, want.x, 1e-3) << what << " point " << point;
        EXPECT_NEAR(got.y, want.y, 1e-3) << what << " point " << point;
        EXPECT_NEAR(got.z, want.z, 1e-3) << what << " point " << point;
    }

    Object* skin = nullptr;
    std::vector<Vector> rest;
};

TEST_F(Bones, SkinWithoutRestPointsOrWithoutBonesIsLeftAlone)
{
    EXPECT_EQ(check_bones(skin), 0) << "no bone below the skin yet";
    EXPECT_EQ(update_bones(skin, 0, nullptr), 0);
    Object* bone = make_bone(skin, "ELBOW", "ARM.BG", "ARM.SM", v(0, 0, 30));
    EXPECT_EQ(check_bones(skin), 1);
    bone->bone_subgroup2[0] = 0;
    EXPECT_EQ(check_bones(skin), 0) << "a bone needs both names";
    std::strcpy(bone->bone_subgroup2, "ARM.SM");
    state_delete_data(skin, "DEFAULT", STATE_NEW | STATE_ALL);
    skin->points[3] = v(99, 99, 99);
    EXPECT_EQ(update_bones(skin, 0, nullptr), 0);
    expect_near(3, v(99, 99, 99), "without a rest shape");
}

TEST_F(Bones, BoneAtRestReturnsEveryPointToRest)
{
    make_bone(skin, "ELBOW", "ARM.BG", "ARM.SM", v(0, 0, 30));
    for (int i = 0; i < skin->point_count; ++i)
        skin->points[i] = v(i, -i, 7);
    ASSERT_EQ(update_bones(skin, 0, nullptr), 1);
    for (int i = 0; i < skin->point_count; ++i)
        expect_near(i, rest[i], "at rest");
}

TEST_F(Bones, RightAngleBendMovesEachClassOfPoint)
{
    Object* bone = make_bone(skin, "ELBOW", "ARM.BG", "ARM.SM", v(0, 0, 30));
    bend(bone, std::numbers::pi / 2); // Z turns to -Y
    ASSERT_EQ(update_bones(skin, 0, nullptr), 1);
    // Outside the big subgroup: rows 0 and 1 stay.
    for (int i = 0; i < 4; ++i)
        expect_near(i, rest[i], "fixed");
    // Small subgroup (rows 5-7): rigid with the bone, local (x, 0, z - 30)
    // goes to (x, -(z - 30), 30).
    for (int i = 10; i < 2 * ROWS; ++i)
        expect_near(i, v(rest[i].x, -(rest[i].z - 30), 30), "small");
    // The loose triangle has no path to the fixed part: rigid too.
    for (int i = ISLAND; i < ISLAND + 3; ++i)
        expect_near(i, v(rest[i].x, -(rest[i].z - 30), 30), "loose");
    // Row 3 lies 20 from the fixed rows and 20 from the small ones: half
    // the angle, pushed out by k L / 2 along cos(45) p - sin(45) Z, with
    // p = (0, -1, 0) and L = 40.
    const double k = 1.0 / std::cos(0.49 * std::numbers::pi / 2) - 1.0;
    EXPECT_NEAR(bone_bulge(std::numbers::pi / 2), k, 1e-12);
    const double push = k * 40 / 2 * std::sqrt(0.5);
    expect_near(6, v(0, -push, 30 - push), "mid, on the bone's axis");
    expect_near(7, v(STEP, -push, 30 - push), "mid, beside the axis");
}

TEST_F(Bones, BlendFrameAtTheEndsIsRestAndCurrent)
{
    AxisFrame rest = identity_frame();
    AxisFrame current = rest;
    const Vector x = v(1, 0, 0);
    frame_rotate(&current, &x, 0.0, 1.0);
    struct Case {
        double w;
        const AxisFrame* want;
    } cases[] = {{0.0, &rest}, {1.0, &current}};
    for (const Case& c : cases) {
        const AxisFrame f = bone_blend_frame(rest, current, c.w, 40);
        EXPECT_NEAR(vdist(&f.origin, &c.want->origin), 0, 1e-9) << c.w;
        EXPECT_NEAR(vdist(&f.axes.Z, &c.want->axes.Z), 0, 1e-6) << c.w;
    }
}

TEST_F(Bones, TwoBonesActInWalkOrder)
{
    Object* elbow = make_bone(skin, "ELBOW", "ARM.BG", "ARM.SM", v(0, 0, 30));
    Object* shift = make_bone(skin, "SHIFT", "ALL", "ALL", v(0, 0, 0));
    bend(elbow, std::numbers::pi / 2);
    shift->frame.origin = v(5, 0, 0);
    ASSERT_EQ(update_bones(skin, 0, nullptr), 1);
    // The whole skin is carried by the second bone after the first bent it.
    for (int i = 10; i < 2 * ROWS; ++i)
        expect_near(i, v(rest[i].x + 5, -(rest[i].z - 30), 30), "small then shifted");
    for (int i = 0; i < 4; ++i)
        expect_near(i, v(rest[i].x + 5, rest[i].y, rest[i].z), "fixed then shifted");
}

TEST_F(Bones, BoneOnABoneRestsRelativeToItsParentsRestFrame)
{
    // The wrist's rest block is stored through the elbow's, so it holds the
    // wrist in the skin's space; carried along by the bent elbow without a
    // turn of its own, the wrist moves no point.
    Object* elbow = make_bone(skin, "ELBOW", "ARM.BG", "ARM.SM", v(0, 0, 30));
    Object* wrist = new_object_geometry(0, 0, 0);
    wrist->type = SHAPE_PLAIN;
    std::strcpy(wrist->name, "WRIST");
    std::strcpy(wrist->bone_subgroup1, "ALL");
    std::strcpy(wrist->bone_subgroup2, "ALL");
    wrist->frame = identity_frame();
    wrist->frame.origin = v(0, 0, 60);
    wrist->parent = elbow;
    list_add_tail(&elbow->children, &wrist->node);
    ASSERT_EQ(state_store(wrist, wrist, "DEFAULT", STATE_NEW | STATE_GROUPING, false), 1);
    bend(elbow, std::numbers::pi / 2);
    bend(wrist, std::numbers::pi / 2);
    wrist->frame.origin = v(0, -30, 30);
    ASSERT_EQ(update_bones(skin, 0, nullptr), 1);
    for (int i = 0; i < 4; ++i)
        expect_near(i, rest[i], "fixed");
    for (int i = 10; i < 2 * ROWS; ++i)
        expect_near(i, v(rest[i].x, -(rest[i].z - 30), 30), "small");
}

TEST_F(Bones, MissingSubgroupPutsTheSkinBackAndSaysSo)
{
    Object* elbow = make_bone(skin, "ELBOW", "ARM.BG", "ARM.SM", v(0, 0, 30));
    make_bone(skin, "WRIST", "NONE.BG", "NONE.SM", v(0, 0, 60));
    bend(elbow, std::numbers::pi / 2);
    for (int i = 0; i < skin->point_count; ++i)
        skin->points[i] = v(i, 1, 2);
    MessageRecorder messages;
    EXPECT_EQ(update_bones(skin, 0, nullptr), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Bones error:  can't find subgroup");
    // Neither the reset nor the first bone's bend is left behind.
    for (int i = 0; i < skin->point_count; ++i)
        expect_near(i, v(i, 1, 2), "restored");
}

} // namespace
