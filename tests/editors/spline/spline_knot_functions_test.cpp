// The functions of Pick Knots on the picked knots: continuity, straight
// segments, and picking along the chain.
#include "editors/common/pick_ops.h"
#include "tests/editors/spline/knot_mode_fixture.h"

#include <cmath>

namespace {

class KnotFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An open chain 0 -> 1 -> 2 -> 3 -> 4 bending up at 2.
        host.Knots({{0, 0}, {30, 0}, {60, 0}, {90, 30}, {120, 30}}, PICK_EDIT_PATH);
        for (int k = 0; k < 4; ++k)
            host.Link(k, k + 1);
    }
    std::vector<int> Picked()
    {
        return {host.path.picked_knots, host.path.picked_knots + host.path.picked_knot_count};
    }
    FakeKnotHost host;
};

} // namespace

TEST_F(KnotFunctions, PickAlongTheChainByTable)
{
    struct Case {
        int start;
        int directions;
        std::vector<int> picked;
    };
    const Case cases[] = {
        {2, 2, {2, 3, 4}}, {2, 1, {2, 1, 0}}, {2, 3, {2, 3, 4, 1, 0}}, {0, 1, {0}}, {4, 2, {4}},
    };
    for (const Case& c : cases) {
        SetUp();
        PickKnot(&host, c.start);
        pick_knots_along(host, c.directions);
        EXPECT_EQ(Picked(), c.picked) << c.start << " " << c.directions;
    }
    // Picking stops at a knot that is picked already.
    SetUp();
    PickKnot(&host, 1);
    PickKnot(&host, 3);
    pick_knots_along(host, 2);
    EXPECT_EQ(Picked(), (std::vector<int>{1, 3, 2, 4}));
}

TEST_F(KnotFunctions, MakeContinuousLinesUpTheHandles)
{
    host.object->knots[2].flags |= KNOT_DISCONTINUOUS;
    PickKnot(&host, 2);
    make_knots_continuous(host);
    const Knot& k = host.K(2);
    EXPECT_FALSE(k.flags & KNOT_DISCONTINUOUS);
    EXPECT_NEAR(k.frame.axes.X.x, -k.frame.axes.Z.x, 1e-6);
    EXPECT_NEAR(k.frame.axes.X.z, -k.frame.axes.Z.z, 1e-6);
    // Along the bisector of the incoming (back along x) and outgoing (up
    // the diagonal) handles.
    EXPECT_NEAR(std::atan2(k.frame.axes.Z.z, k.frame.axes.Z.x), M_PI / 8, 1e-6);
    EXPECT_EQ(host.path.records[2].knot.frame.axes.Z.x, k.frame.axes.Z.x);
    make_knots_discontinuous(host);
    EXPECT_TRUE(host.K(2).flags & KNOT_DISCONTINUOUS);
    EXPECT_TRUE(host.path.records[2].knot.flags & KNOT_DISCONTINUOUS);
}

TEST_F(KnotFunctions, MakeLineStraightensAndTakesASmoothNextKnotAlong)
{
    // Bend segment 1 -> 2 first.
    vset(&host.object->knots[1].frame.axes.Z, 0, 0, 1);
    PickKnot(&host, 1);
    make_knots_line(host);
    // Knot 2 is smooth with a next link: picked too, so 2 -> 3 is straight.
    EXPECT_EQ(Picked(), (std::vector<int>{1, 2}));
    for (int k : {1, 2}) {
        const Knot& a = host.K(k);
        const Knot& b = host.K(k + 1);
        Vector d;
        vsub(&d, &b.frame.origin, &a.frame.origin);
        const double length = vnormalize(&d);
        EXPECT_NEAR(a.frame.axes.Z.x, d.x, 1e-6) << k;
        EXPECT_NEAR(a.frame.axes.Z.z, d.z, 1e-6) << k;
        EXPECT_NEAR(a.lengths[KNOT_SIDE_Z], length / 3, 1e-4) << k;
        EXPECT_NEAR(b.lengths[KNOT_SIDE_X], length / 3, 1e-4) << k;
        EXPECT_NEAR(a.lengths[KNOT_SEGMENT], length, 1e-3) << k;
    }
    // Smooth knots keep their handles opposite; knot 3 arrives along 2 -> 3.
    for (int k : {1, 2, 3}) {
        EXPECT_NEAR(host.K(k).frame.axes.X.x, -host.K(k).frame.axes.Z.x, 1e-6) << k;
        EXPECT_NEAR(host.K(k).frame.axes.X.z, -host.K(k).frame.axes.Z.z, 1e-6) << k;
    }
    EXPECT_NEAR(host.K(3).frame.axes.X.x, -std::sqrt(0.5), 1e-6);
}
