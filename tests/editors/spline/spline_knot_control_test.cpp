// Knot Control: taking a knot, dragging it and its handles in the working
// copy, writing back when the control ends, and the continuity events.
#include "tests/editors/spline/knot_mode_fixture.h"

namespace {

class KnotControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An open chain 0 -> 1 -> 2 -> 3 along x.
        host.Knots({{0, 0}, {30, 0}, {60, 0}, {90, 0}}, PICK_KNOT_CONTROL);
        host.Link(0, 1);
        host.Link(1, 2);
        host.Link(2, 3);
        knot_control_reset(&s);
    }
    void Event(int event, int knot, double x, double z)
    {
        knot_control_event(host, s, knot, event, at(x, z));
    }
    FakeKnotHost host;
    KnotControlState s;
};

} // namespace

TEST_F(KnotControl, PressTakesTheKnotWithItsNeighbours)
{
    Event(KNOT_PRESS, 1, 30, 0);
    ASSERT_TRUE(knot_control_active(s));
    EXPECT_EQ(host.undoAsked, 1);
    EXPECT_EQ(s.knots[CONTROL_PREVIOUS], 0);
    EXPECT_EQ(s.knots[CONTROL_KNOT], 1);
    EXPECT_EQ(s.knots[CONTROL_NEXT], 2);
    EXPECT_EQ(s.knots[CONTROL_FOLLOWING], 3);
    EXPECT_EQ(s.shown, 0x3ff);
    EXPECT_TRUE(host.working);
    EXPECT_EQ(host.scheme, 12);
    // The taken knots leave the ordinary drawing.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(host.path.knot_marks[k] & 0x1f, 0) << k;
    EXPECT_EQ(host.path.picked_knot_count, 0);
}

TEST_F(KnotControl, EndKnotShowsOnlyWhatItHas)
{
    Event(KNOT_PRESS, 3, 90, 0);
    EXPECT_EQ(s.knots[CONTROL_PREVIOUS], 2);
    EXPECT_EQ(s.knots[CONTROL_NEXT], NO_KNOT);
    EXPECT_EQ(s.shown, (1u << CONTROL_PREVIOUS) | (1u << CONTROL_KNOT) |
                           (1u << CONTROL_PREVIOUS_OUT) | (1u << CONTROL_KNOT_IN));
}

TEST_F(KnotControl, DragsByItemAndWritesBackOnLeaving)
{
    struct Case {
        const char* what;
        double fromX, fromZ; // the press
        double toX, toZ;     // the move
        int item;
    };
    const Case cases[] = {
        {"the knot", 30, 0, 30, 10, CONTROL_KNOT},
        {"the next knot", 60, 0, 65, -5, CONTROL_NEXT},
        {"the outgoing handle", 40, 0, 40, 10, CONTROL_KNOT_OUT},
        {"the previous knot stays", 0, 0, 0, 20, CONTROL_PREVIOUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Event(KNOT_PRESS, 1, 30, 0);
        Event(KNOT_PRESS, NO_KNOT, c.fromX, c.fromZ);
        EXPECT_EQ(s.drag, c.item);
        Event(KNOT_MOVE, NO_KNOT, c.toX, c.toZ);
        Event(KNOT_RELEASE, NO_KNOT, c.toX, c.toZ);
        EXPECT_EQ(s.drag, CONTROL_NONE);
        const Knot before1 = host.K(1), before2 = host.K(2);
        Event(KNOT_LEAVE, NO_KNOT, 0, 0);
        EXPECT_FALSE(knot_control_active(s));
        switch (c.item) {
        case CONTROL_KNOT:
            EXPECT_FLOAT_EQ(host.K(1).frame.origin.z, 10.0f);
            break;
        case CONTROL_NEXT:
            EXPECT_FLOAT_EQ(host.K(2).frame.origin.x, 65.0f);
            EXPECT_FLOAT_EQ(host.K(2).frame.origin.z, -5.0f);
            break;
        case CONTROL_KNOT_OUT:
            EXPECT_NEAR(host.K(1).frame.axes.Z.z, 10 / std::hypot(10.0, 10.0), 1e-6);
            EXPECT_NEAR(host.K(1).lengths[KNOT_SIDE_Z], std::hypot(10.0, 10.0), 1e-4);
            break;
        default:
            EXPECT_FLOAT_EQ(host.K(0).frame.origin.z, 0.0f);
            EXPECT_FLOAT_EQ(host.K(1).frame.origin.z, before1.frame.origin.z);
            EXPECT_FLOAT_EQ(host.K(2).frame.origin.z, before2.frame.origin.z);
            break;
        }
        // The knots are back in the ordinary drawing, unpicked.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(host.path.knot_marks[k] & 0x1f, 0x0f) << k;
        EXPECT_EQ(host.path.records[1].knot.frame.origin.z, host.K(1).frame.origin.z);
    }
}

TEST_F(KnotControl, SmoothKnotTurnsItsOtherHandleAndACornerDoesNot)
{
    for (bool corner : {false, true}) {
        SCOPED_TRACE(corner ? "corner" : "smooth");
        SetUp();
        if (corner)
            host.object->knots[1].flags |= KNOT_DISCONTINUOUS;
        const Vector incoming = host.K(1).frame.axes.X;
        const float inLength = host.K(1).lengths[KNOT_SIDE_X];
        Event(KNOT_PRESS, 1, 30, 0);
        Event(KNOT_PRESS, NO_KNOT, 40, 0); // the outgoing handle's end
        Event(KNOT_MOVE, NO_KNOT, 40, 10);
        Event(KNOT_LEAVE, NO_KNOT, 0, 0);
        const Knot& k = host.K(1);
        EXPECT_FLOAT_EQ(k.lengths[KNOT_SIDE_X], inLength);
        if (corner) {
            EXPECT_FLOAT_EQ(k.frame.axes.X.x, incoming.x);
            EXPECT_FLOAT_EQ(k.frame.axes.X.z, incoming.z);
        } else {
            EXPECT_NEAR(k.frame.axes.X.x, -k.frame.axes.Z.x, 1e-6);
            EXPECT_NEAR(k.frame.axes.X.z, -k.frame.axes.Z.z, 1e-6);
        }
    }
}

TEST_F(KnotControl, MissReleasesAndTakesTheKnotPressed)
{
    Event(KNOT_PRESS, 0, 0, 0);
    ASSERT_EQ(s.knots[CONTROL_KNOT], 0);
    Event(KNOT_PRESS, 3, 90, 0); // nothing of the copy there
    EXPECT_EQ(s.knots[CONTROL_KNOT], 3);
    EXPECT_EQ(host.undoAsked, 2);
    Event(KNOT_PRESS, NO_KNOT, 500, 500);
    EXPECT_FALSE(knot_control_active(s));
    EXPECT_FALSE(host.working);
}

// Enter and Space (finish) and Esc (cancel) are Add Knots' keys: under Knot
// Control they neither end the control nor throw the drag away, so the
// knot stays where it was dragged, and leaving the mode writes it back.
TEST_F(KnotControl, FinishAndCancelKeysDoNothing)
{
    struct Case {
        const char* what;
        int event;
        bool dragging; // the key comes before the release
    };
    const Case cases[] = {
        {"Esc after the drag", KNOT_CANCEL, false},
        {"Esc during the drag", KNOT_CANCEL, true},
        {"Enter or Space after the drag", KNOT_FINISH, false},
        {"Enter or Space during the drag", KNOT_FINISH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        host.working = false;
        Event(KNOT_PRESS, 1, 30, 0);
        Event(KNOT_PRESS, NO_KNOT, 30, 0);
        Event(KNOT_MOVE, NO_KNOT, 30, 25);
        if (!c.dragging)
            Event(KNOT_RELEASE, NO_KNOT, 30, 25);
        const uint8_t marks = host.path.knot_marks[1];
        const int moved = host.moved;
        Event(c.event, NO_KNOT, 30, 25);
        EXPECT_TRUE(knot_control_active(s));
        EXPECT_EQ(s.knots[CONTROL_KNOT], 1);
        EXPECT_EQ(s.drag, c.dragging ? CONTROL_KNOT : CONTROL_NONE);
        EXPECT_FLOAT_EQ(s.copy[CONTROL_KNOT].frame.origin.z, 25.0f);
        EXPECT_TRUE(host.working);
        EXPECT_EQ(host.moved, moved);
        // The knot itself waits for the end of the control, still hidden.
        EXPECT_FLOAT_EQ(host.K(1).frame.origin.z, 0.0f);
        EXPECT_EQ(host.path.knot_marks[1], marks);
        if (c.dragging) {
            Event(KNOT_MOVE, NO_KNOT, 30, 30);
            Event(KNOT_RELEASE, NO_KNOT, 30, 30);
        }
        Event(KNOT_LEAVE, NO_KNOT, 0, 0);
        EXPECT_FALSE(knot_control_active(s));
        EXPECT_FLOAT_EQ(host.K(1).frame.origin.z, c.dragging ? 30.0f : 25.0f);
        EXPECT_EQ(host.path.knot_marks[1] & 0x1f, 0x0f);
    }
}

TEST_F(KnotControl, ContinuityEventsActOnTheControlledKnot)
{
    host.object->knots[1].flags |= KNOT_DISCONTINUOUS;
    vset(&host.object->knots[1].frame.axes.Z, 0, 0, 1); // a corner: out up, in back along x
    Event(KNOT_PRESS, 1, 30, 0);
    Event(KNOT_MAKE_CONTINUOUS, NO_KNOT, 0, 0);
    EXPECT_FALSE(host.K(1).flags & KNOT_DISCONTINUOUS);
    EXPECT_FALSE(s.copy[CONTROL_KNOT].flags & KNOT_DISCONTINUOUS);
    EXPECT_NEAR(host.K(1).frame.axes.Z.x, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(host.K(1).frame.axes.X.x, -std::sqrt(0.5), 1e-6);
    Event(KNOT_MAKE_DISCONTINUOUS, NO_KNOT, 0, 0);
    EXPECT_TRUE(host.K(1).flags & KNOT_DISCONTINUOUS);
    EXPECT_TRUE(host.path.records[1].knot.flags & KNOT_DISCONTINUOUS);
}

// The knots change when the working copy is written back or the continuity
// of the controlled knot changes: views that draw the object from its knots
// are told then, not while the working copy is dragged.
TEST_F(KnotControl, TellsTheHostWhenTheKnotsChange)
{
    Event(KNOT_PRESS, 1, 30, 0);
    Event(KNOT_PRESS, 1, 30, 0);
    Event(KNOT_MOVE, NO_KNOT, 35, 5);
    Event(KNOT_RELEASE, NO_KNOT, 35, 5);
    EXPECT_EQ(host.outlineChanges, 0);
    Event(KNOT_MAKE_DISCONTINUOUS, NO_KNOT, 0, 0);
    EXPECT_EQ(host.outlineChanges, 1);
    Event(KNOT_LEAVE, NO_KNOT, 0, 0);
    EXPECT_EQ(host.outlineChanges, 2);
    EXPECT_NEAR(host.K(1).frame.origin.x, 35.0, 1e-9);
}
