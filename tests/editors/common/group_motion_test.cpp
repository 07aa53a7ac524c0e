// The constrained hierarchy solver: reaching a goal, the 8 degree step limit,
// fixed nodes held, the freeze rules and the refusals.
#include "editors/common/group_motion.h"

#include "tests/editors/common/undo_test_objects.h"
#include "tests/support/message_recorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

Object* add_axis(List* top, Object* parent, const char* name, float x, float y)
{
    Object* o = add_test_object(top, parent, name, x);
    o->frame.origin.y = y;
    o->frame.axes.X = {1, 0, 0};
    o->frame.axes.Y = {0, 1, 0};
    o->frame.axes.Z = {0, 0, 1};
    return o;
}

std::map<const Object*, uint16_t> g_freeze;
uint16_t freeze_of(const Object* o, void*)
{
    auto it = g_freeze.find(o);
    return it == g_freeze.end() ? 0 : it->second;
}

Transform translation(float x, float y, float z)
{
    Transform tf;
    tf.t[0] = x;
    tf.t[1] = y;
    tf.t[2] = z;
    return tf;
}

double distance(const Vector& a, const Vector& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

struct GroupMotionTest : ::testing::Test {
    TestPickContext c;
    List top;
    MessageRecorder messages;
    MotionChain chain;
    Object *root = nullptr, *link = nullptr, *tip = nullptr;
    void SetUp() override
    {
        g_freeze.clear();
        list_new(&top);
        root = add_axis(&top, nullptr, "ROOT", 0, 0);
        link = add_axis(&top, root, "LINK", 10, 0);
        tip = add_axis(&top, link, "TIP", 20, 0);
    }
    void TearDown() override
    {
        clear_test_picks(c);
        free_object_list(&top, nullptr);
    }
    MotionNode* node_of(const Object* o)
    {
        for (auto& n : chain.nodes)
            if (n->object == o)
                return n.get();
        return nullptr;
    }
};

TEST_F(GroupMotionTest, FreeTwoLinkChainReachesGoalInSmallSteps)
{
    pick_test_object(c, tip);
    ASSERT_EQ(begin_group_motion(&chain, &c.picked_objects, 1, 0, freeze_of, nullptr), 1);
    EXPECT_EQ(chain.moving, node_of(tip));
    EXPECT_EQ(chain.variables, 9);
    // (15, 5) is 15.8 from the base: within reach of the two links of 10.
    const Transform tf = translation(-5, 5, 0);
    apply_group_motion(&chain, &tf, 1, 0, nullptr);
    EXPECT_LT(distance(tip->frame.origin, Vector{15, 5, 0}), 0.05);
    // The links keep their lengths and the base stays.
    EXPECT_NEAR(distance(root->frame.origin, Vector{0, 0, 0}), 0, 1e-4);
    EXPECT_NEAR(distance(link->frame.origin, root->frame.origin), 10, 0.01);
    EXPECT_NEAR(distance(tip->frame.origin, link->frame.origin), 10, 0.01);
    ASSERT_FALSE(chain.steps.empty());
    EXPECT_LE(chain.steps.size(), size_t(MOTION_MAX_ITERATIONS));
    for (double s : chain.steps)
        EXPECT_LE(s, MOTION_STEP_LIMIT + 1e-9);
}

TEST_F(GroupMotionTest, LargeGoalIsApproachedAtMostEightDegreesAStep)
{
    pick_test_object(c, tip);
    ASSERT_EQ(begin_group_motion(&chain, &c.picked_objects, 1, 0, freeze_of, nullptr), 1);
    // Fold the tip far round: many limited steps.
    const Transform tf = translation(-30, 10, 0);
    preview_group_motion(&chain, &tf, 1, 0);
    ASSERT_GT(chain.steps.size(), 1u);
    EXPECT_DOUBLE_EQ(chain.steps.front(), MOTION_STEP_LIMIT);
    for (double s : chain.steps)
        EXPECT_LE(s, MOTION_STEP_LIMIT + 1e-9);
    // The preview leaves the objects where they were.
    EXPECT_FLOAT_EQ(tip->frame.origin.x, 20);
}

TEST_F(GroupMotionTest, FixedPickedNodeStays)
{
    Object* end = add_axis(&top, tip, "END", 30, 0);
    pick_test_object(c, end);
    pick_test_object(c, link);
    ASSERT_EQ(begin_group_motion(&chain, &c.picked_objects, 1, 0, freeze_of, nullptr), 1);
    EXPECT_TRUE(node_of(link)->flags & MOTION_FIXED);
    const AxisFrame before = link->frame;
    const Transform tf = translation(-2, 6, 0);
    apply_group_motion(&chain, &tf, 1, 0, nullptr);
    EXPECT_LT(distance(link->frame.origin, before.origin), 0.01);
    EXPECT_LT(distance(link->frame.axes.X, before.axes.X), 0.01);
    // Only the joint at TIP can turn: END swings about it.
    EXPECT_NEAR(distance(end->frame.origin, tip->frame.origin), 10, 0.01);
    EXPECT_GT(end->frame.origin.y, 1);
}

TEST_F(GroupMotionTest, WorldMovementFreezeHoldsAJoint)
{
    // LINK may not move along world Y: the tip can only swing about LINK.
    g_freeze[link] = 0x0400;
    pick_test_object(c, tip);
    ASSERT_EQ(begin_group_motion(&chain, &c.picked_objects, 1, 0, freeze_of, nullptr), 1);
    const Transform tf = translation(-3, 7, 0);
    apply_group_motion(&chain, &tf, 1, 0, nullptr);
    EXPECT_NEAR(link->frame.origin.y, 0, 0.02);
}

// How far LINK's axes turn away from ROOT's when the tip is moved, with
// LINK's freeze word as given.
double link_bend(GroupMotionTest& t, uint16_t word)
{
    g_freeze[t.link] = word;
    pick_test_object(t.c, t.tip);
    EXPECT_EQ(begin_group_motion(&t.chain, &t.c.picked_objects, 1, 0, freeze_of, nullptr), 1);
    const Transform tf = translation(-5, 5, 0);
    apply_group_motion(&t.chain, &tf, 1, 0, nullptr);
    EXPECT_NEAR(distance(t.link->frame.origin, t.root->frame.origin), 10, 0.01);
    return distance(t.link->frame.axes.X, t.root->frame.axes.X);
}

TEST_F(GroupMotionTest, FreeJointBendsAgainstTheParent)
{
    EXPECT_GT(link_bend(*this, 0), 0.05);
}

TEST_F(GroupMotionTest, JointBitsHoldTheTurnAgainstTheParent)
{
    // Bits 12-14 on LINK: its joint to ROOT may not turn, so LINK's axes
    // turn only with ROOT's and the tip stays 20 from the base.
    EXPECT_LT(link_bend(*this, FREEZE_JOINT), 0.01);
    EXPECT_NEAR(distance(tip->frame.origin, root->frame.origin), 20, 0.01);
}

TEST_F(GroupMotionTest, TurningLimitsTheMovingObjectsWholeTurnPerStep)
{
    // A turn of 20 degrees shared by three joints is under 8 degrees at
    // each of them, but the tip turns by their sum: each step is held to 8.
    pick_test_object(c, tip);
    ASSERT_EQ(begin_group_motion(&chain, &c.picked_objects, 0, 1, freeze_of, nullptr), 1);
    Transform tf;
    const Vector z{0, 0, 1};
    transform_rotation(&tf, &z, 20 * M_PI / 180, &tip->frame.origin);
    preview_group_motion(&chain, &tf, 0, 1);
    ASSERT_GT(chain.steps.size(), 1u);
    EXPECT_DOUBLE_EQ(chain.steps.front(), MOTION_STEP_LIMIT);
    const AxisFrame& turned = node_of(tip)->current;
    EXPECT_NEAR(std::atan2(turned.axes.X.y, turned.axes.X.x), 20 * M_PI / 180, 0.01);
}

TEST_F(GroupMotionTest, Refusals)
{
    List other;
    list_new(&other);
    Object* stranger = add_axis(&other, nullptr, "OTHER", 50, 0);
    pick_test_object(c, tip);
    pick_test_object(c, stranger);
    EXPECT_EQ(begin_group_motion(&chain, &c.picked_objects, 1, 0, freeze_of, nullptr), 0);
    EXPECT_EQ(messages.last_text(), "Objects must be in the same group");

    for (uint16_t word : {uint16_t(0x0e00), uint16_t(0x0038)}) {
        clear_test_picks(c);
        g_freeze[tip] = word;
        pick_test_object(c, tip);
        EXPECT_EQ(begin_group_motion(&chain, &c.picked_objects, 1, 0, freeze_of, nullptr), 0);
        EXPECT_EQ(messages.last_text(), "Attempting to move frozen object: TIP");
    }
    clear_test_picks(c);
    free_object_list(&other, nullptr);
}

TEST(FreezeWords, RedundantRowsAreCleared)
{
    struct Case {
        uint16_t in, out;
    };
    for (const Case& k :
         {Case{0x0e00 | 0x0008, 0x0e00}, Case{0x0038 | 0x0200, 0x0038},
          Case{0x0007 | 0x0040, 0x0007}, Case{0x01c0 | 0x0001, 0x01c0}, Case{0x0209, 0x0209}}) {
        EXPECT_EQ(constraint_from_freeze(k.in), k.out) << std::hex << k.in;
    }
}

TEST_F(GroupMotionTest, FrozenInnerNodeBecomesTheBase)
{
    g_freeze[link] = 0x0e00;
    pick_test_object(c, tip);
    ASSERT_EQ(build_axisobjlist(&chain, &c.picked_objects, freeze_of, nullptr), 1);
    reroot_chain(&chain);
    EXPECT_EQ(chain.root, node_of(link));
    EXPECT_EQ(node_of(root)->parent, node_of(link));
    EXPECT_TRUE(node_of(root)->flags & MOTION_REROOTED);
}

} // namespace
