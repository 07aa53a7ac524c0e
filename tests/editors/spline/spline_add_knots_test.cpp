// Add Knots by table: scripts of presses, moves and mode events on a small
// outline, with the step the drawing ends in and the links it made.
#include "tests/editors/spline/knot_mode_fixture.h"

#include <string>

namespace {

// N marks an event that is not on a knot.
constexpr int N = NO_KNOT;

// event is the kind of event, knot is the knot under the pointer (N on empty space), and x, z is
// the ground point.
struct Event {
    int event;
    int knot;
    double x, z;
};

struct Script {
    const char* what;
    std::vector<std::pair<double, double>> knots;
    std::vector<std::pair<int, int>> links; // made before the script
    std::vector<Event> events;
    int step;                                     // Add Knots step afterwards
    int knotCount;                                // knots afterwards
    std::vector<std::pair<int, int>> expectLinks; // (knot, its next) afterwards; -1 none
};

// A press is on empty space unless a knot is given. A move never carries a knot.
Event press(double x, double z, int knot = N)
{
    return {KNOT_PRESS, knot, x, z};
}
Event move(double x, double z)
{
    return {KNOT_MOVE, N, x, z};
}

// The knots with their links (and corners), then the events from a fresh
// Add Knots.
AddKnotsState run_events(FakeKnotHost& host, const std::vector<std::pair<double, double>>& knots,
                         const std::vector<std::pair<int, int>>& links,
                         const std::vector<int>& corners, const std::vector<Event>& events)
{
    // Knots begins a fresh edit in the default PICK_ADD_KNOT mode. Link refreshes the edit itself,
    // so only the corner flags need the single refresh below.
    host.Knots(knots);
    for (auto [a, b] : links)
        host.Link(a, b);
    for (int k : corners)
        host.object->knots[k].flags |= KNOT_DISCONTINUOUS;
    if (!corners.empty())
        path_edit_refresh(&host, 1);
    // The state is reset before the first event and returned by value, so a caller can go on
    // feeding events to it.
    AddKnotsState state;
    add_knots_reset(&state);
    for (const Event& e : events)
        add_knots_event(host, state, e.knot, e.event, at(e.x, e.z));
    return state;
}

} // namespace

// Each row is a script on its own host. Tracing the loop row: a press on empty space gives
// ADD_PULL_START with one knot. A move and press go on to ADD_PLACE. A move and press add knot 1
// in ADD_PULL_NEW. A move and press link 0 to 1 and go back to ADD_PLACE. A press on knot 0 links
// 1 to 0 and ends in ADD_IDLE.
TEST(AddKnots, ScriptsByTable)
{
    // clang-format off
    const Script scripts[] = {
        {"a press on empty space places a lone knot and pulls its handle",
         {}, {}, {press(0, 0)}, ADD_PULL_START, 1, {{0, -1}}},
        {"twice on the same spot does not advance",
         {}, {}, {press(0, 0), press(0, 0)}, ADD_PULL_START, 1, {{0, -1}}},
        {"a pulled handle goes on to placing",
         {}, {}, {press(0, 0), move(10, 0), press(10, 0)}, ADD_PLACE, 1, {{0, -1}}},
        {"a new knot is placed and its handle pulled",
         {}, {}, {press(0, 0), move(10, 0), press(10, 0), move(50, 20), press(50, 20)},
         ADD_PULL_NEW, 2, {{0, -1}, {1, -1}}},
        {"pulling the new knot's handle links it and goes on from it",
         {}, {},
         {press(0, 0), move(10, 0), press(10, 0), move(50, 20), press(50, 20), move(60, 30),
          press(60, 30)},
         ADD_PLACE, 2, {{0, 1}, {1, -1}}},
        {"the end of a chain joined to its own start closes the loop",
         {}, {},
         {press(0, 0), move(10, 0), press(10, 0), move(50, 20), press(50, 20), move(60, 30),
          press(60, 30), move(1, 1), press(0, 0, 0)},
         ADD_IDLE, 2, {{0, 1}, {1, 0}}},
        {"a knot with both links takes no press",
         {{0, 0}, {10, 0}, {20, 0}}, {{0, 1}, {1, 2}}, {press(10, 0, 1)}, ADD_IDLE, 3,
         {{0, 1}, {1, 2}, {2, -1}}},
        {"the last knot of a chain grows forwards",
         {{0, 0}, {10, 0}}, {{0, 1}}, {press(10, 0, 1), move(30, 10)}, ADD_PLACE, 2,
         {{0, 1}, {1, -1}}},
        {"a press on the knot being extended does nothing",
         {{0, 0}, {10, 0}}, {{0, 1}}, {press(10, 0, 1), move(30, 10), press(10, 0, 1)},
         ADD_PLACE, 2, {{0, 1}, {1, -1}}},
        {"a forward chain joins the first knot of another without reversing it",
         {{0, 0}, {10, 0}, {0, 50}, {10, 50}}, {{0, 1}, {2, 3}},
         {press(10, 0, 1), move(5, 25), press(0, 50, 2)}, ADD_IDLE, 4,
         {{0, 1}, {1, 2}, {2, 3}, {3, -1}}},
        {"a forward chain joins the last knot of another by reversing it",
         {{0, 0}, {10, 0}, {0, 50}, {10, 50}}, {{0, 1}, {2, 3}},
         {press(10, 0, 1), move(5, 25), press(10, 50, 3)}, ADD_IDLE, 4,
         {{0, 1}, {1, 3}, {3, 2}, {2, -1}}},
        {"a backward chain grows from its first knot",
         {{0, 0}, {10, 0}}, {{0, 1}},
         {press(0, 0, 0), move(-20, 5), press(-20, 5), move(-25, 10), press(-25, 10)}, ADD_PLACE,
         3, {{2, 0}, {0, 1}, {1, -1}}},
        {"Esc ends the drawing and keeps what was made",
         {}, {}, {press(0, 0), move(10, 0), {KNOT_CANCEL, N, 0, 0}}, ADD_IDLE, 1, {{0, -1}}},
        {"Enter does nothing",
         {}, {}, {press(0, 0), {KNOT_FINISH, N, 0, 0}}, ADD_PULL_START, 1, {{0, -1}}},
    };
    // clang-format on
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.what);
        // A fresh host per row keeps knots and counters from carrying over between rows.
        FakeKnotHost host;
        const AddKnotsState state = run_events(host, s.knots, s.links, {}, s.events);
        EXPECT_EQ(state.step, s.step);
        // A wrong count ends the whole test, not just this row, because the link checks below
        // index knots by the expected numbers.
        ASSERT_EQ(host.object->knot_count, s.knotCount);
        for (auto [k, next] : s.expectLinks) {
            EXPECT_EQ(host.Next(k), next) << "knot " << k;
            // The back link is checked only where a forward link is expected.
            if (next >= 0) {
                EXPECT_EQ(host.Prev(next), k) << "knot " << next;
            }
        }
        // The working drawing is shown exactly while the step is not ADD_IDLE.
        EXPECT_EQ(host.working, state.step != ADD_IDLE);
        // Every knot made here is a spline knot of a path object.
        for (int k = 0; k < host.object->knot_count; ++k)
            EXPECT_TRUE(host.K(k).flags & KNOT_SPLINE);
        if (s.knotCount > 0) {
            EXPECT_TRUE(host.object->type & TYPE_PATH);
        }
        // The work records follow the knots.
        ASSERT_EQ(host.path.knot_count, host.object->knot_count);
        for (int k = 0; k < host.object->knot_count; ++k)
            EXPECT_EQ(host.path.records[k].knot.flags, host.K(k).flags) << k;
    }
}

// A press pulls no handle: in the steps that pull one (1, 3 and 4) a press
// without a move before it, even a little off the knot, leaves the handle
// as it was and the drawing where it was.
TEST(AddKnots, PressWithoutAMovePullsNoHandle)
{
    // Corners are set KNOT_DISCONTINUOUS before the events run.
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> knots;
        std::vector<std::pair<int, int>> links;
        std::vector<int> corners; // discontinuous knots
        std::vector<Event> events;
        int step;
        std::vector<std::pair<int, int>> expectLinks;
    };
    // clang-format off
    const Case cases[] = {
        {"step 1: twice on a lone end knot, a little off its centre",
         {{0, 0}}, {}, {},
         {press(0.4, 0.3, 0), press(0.4, 0.3, 0)}, ADD_PULL_START, {{0, -1}}},
        {"step 1: twice on the end of a chain that turns there",
         {{0, 0}, {10, 0}}, {{0, 1}}, {1},
         {press(10.3, 0.2, 1), press(10.3, 0.2, 1)}, ADD_PULL_START, {{0, 1}, {1, -1}}},
        {"step 1: a press away from the knot without a move",
         {{0, 0}}, {}, {},
         {press(0, 0, 0), press(20, 5)}, ADD_PULL_START, {{0, -1}}},
        {"step 3: twice on a corner being connected to",
         {{0, 0}, {10, 0}, {0, 50}, {10, 50}}, {{0, 1}, {2, 3}}, {2},
         {press(10, 0, 1), move(5, 25), press(0.3, 50.2, 2), press(0.3, 50.2, 2)},
         ADD_PULL_TARGET, {{0, 1}, {1, -1}, {2, 3}}},
        {"step 4: twice on a newly placed knot",
         {}, {}, {},
         {press(0, 0), move(10, 0), press(10, 0), move(50, 20), press(50, 20), press(50.4, 20.3)},
         ADD_PULL_NEW, {{0, -1}, {1, -1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKnotHost host;
        AddKnotsState state = run_events(host, c.knots, c.links, c.corners, c.events);
        EXPECT_EQ(state.step, c.step);
        // A handle left unpulled shows as a startLength of 0 in ADD_PULL_START, and otherwise as a
        // zero x and z in endDir.
        if (c.step == ADD_PULL_START) {
            EXPECT_EQ(state.startLength, 0.0);
        } else {
            EXPECT_EQ(state.endDir.x, 0.0f);
            EXPECT_EQ(state.endDir.z, 0.0f);
        }
        for (auto [k, next] : c.expectLinks)
            EXPECT_EQ(host.Next(k), next) << "knot " << k;
        // The handle then comes from a move, and the next press goes on.
        add_knots_event(host, state, N, KNOT_MOVE, at(-20, -20));
        add_knots_event(host, state, N, KNOT_PRESS, at(-20, -20));
        EXPECT_NE(state.step, c.step);
    }
}

// Tracing the events: the start knot is at (0,0) and its handle is pulled up toward (0,30). Knot 1
// is placed at (100,0), and its handle is pulled toward (100,-30), which links the segment.
TEST(AddKnots, LinkedSegmentGetsSolvedHandles)
{
    FakeKnotHost host;
    host.Knots({});
    AddKnotsState s;
    add_knots_reset(&s);
    for (const Event& e : {press(0, 0), move(0, 30), press(0, 30), move(100, 0), press(100, 0),
                           move(100, -30), press(100, -30)})
        add_knots_event(host, s, e.knot, e.event, at(e.x, e.z));
    ASSERT_EQ(host.Next(0), 1);
    const Knot& a = host.K(0);
    const Knot& b = host.K(1);
    // The start leaves up, as pulled; the end arrives from above.
    EXPECT_NEAR(a.frame.axes.Z.z, 1.0, 1e-6);
    EXPECT_NEAR(b.frame.axes.X.z, 1.0, 1e-6);
    EXPECT_GT(a.lengths[KNOT_SIDE_Z], 0.0f);
    EXPECT_FLOAT_EQ(a.lengths[KNOT_SIDE_Z], b.lengths[KNOT_SIDE_X]);
    // The segment length is expected to exceed the 100 units between the two knots.
    EXPECT_GT(a.lengths[KNOT_SEGMENT], 100.0f);
    // The next segment leaves the new knot opposite its incoming handle.
    EXPECT_EQ(s.step, ADD_PLACE);
    EXPECT_EQ(s.extending, 1);
    // The next segment leaves knot 1 along the reverse of its incoming X handle, which points
    // downward toward the pulled point.
    EXPECT_NEAR(s.startDir.z, -b.frame.axes.X.z, 1e-6);
}

TEST(AddKnots, RefusedUndoIgnoresThePress)
{
    FakeKnotHost host;
    host.Knots({});
    host.undoAnswer = 0;
    AddKnotsState s;
    add_knots_reset(&s);
    // With undo refused, the press is asked about once and leaves no knot and no drawing.
    add_knots_event(host, s, N, KNOT_PRESS, at(0, 0));
    EXPECT_EQ(s.step, ADD_IDLE);
    EXPECT_EQ(host.object->knot_count, 0);
    EXPECT_EQ(host.undoAsked, 1);
}

TEST(AddKnots, ModeChangeEndsTheDrawingAndSetsTheMode)
{
    struct Case {
        int mode;
        int scheme;
    };
    for (const Case c : {Case{PICK_GROUPS, 0}, Case{PICK_OBJECT, 0}, Case{PICK_EDIT_PATH, 16},
                         Case{PICK_KNOT_CONTROL, 16}}) {
        FakeKnotHost host;
        host.Knots({});
        AddKnotsState s;
        add_knots_reset(&s);
        add_knots_event(host, s, N, KNOT_PRESS, at(0, 0));
        // A KNOT_LEAVE event carries the target pick mode in the knot slot.
        add_knots_event(host, s, c.mode, KNOT_LEAVE, at(0, 0));
        EXPECT_EQ(s.step, ADD_IDLE) << c.mode;
        EXPECT_EQ(s.extending, NO_KNOT);
        EXPECT_FALSE(host.working);
        EXPECT_EQ(host.appliedMode, c.mode);
        // The expected draw scheme differs by target mode: 0 for PICK_GROUPS and PICK_OBJECT, and
        // 16 for the two knot modes.
        EXPECT_EQ(host.scheme, c.scheme);
    }
}

// Views that draw the object from its knots (the solid and wireframe
// perspective views) are told each time the knots change, and only then.
TEST(AddKnots, TellsTheHostEachTimeTheOutlineChanges)
{
    // changes is the running total of outline changes after this step. Only steps that add a knot
    // or link a segment raise it.
    struct Step {
        const char* what;
        Event event;
        int changes; // outline changes told so far
    };
    // clang-format off
    const Step steps[] = {
        {"a press on empty space adds a knot", press(0, 0), 1},
        {"a move pulls its handle",            move(10, 0), 1},
        {"a press goes on to place the next",  press(10, 0), 1},
        {"a move places it",                   move(50, 20), 1},
        {"a press adds it",                    press(50, 20), 2},
        {"a move pulls its handle",            move(60, 30), 2},
        {"a press links the segment",          press(60, 30), 3},
        {"a move places the next knot",        move(80, 0), 3},
    };
    // clang-format on
    FakeKnotHost host;
    // With empty lists, run_events only begins an empty edit and returns a reset state. The steps
    // are then fed one at a time so the count can be checked after each.
    AddKnotsState state = run_events(host, {}, {}, {}, {});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        add_knots_event(host, state, step.event.knot, step.event.event,
                        at(step.event.x, step.event.z));
        EXPECT_EQ(host.outlineChanges, step.changes);
    }
    EXPECT_EQ(host.Next(0), 1);
}
