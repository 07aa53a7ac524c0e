/*
 * Checks set_edge_line, which orders a list of picked edge indices into one chain of edges and
 * points or refuses it with a message, and the in-place rotate and reverse helpers. Each test uses
 * the seven-point mesh from make_chains. After a successful set_edge_line the line holds count
 * edges and count + 1 points. free_edge_line then releases them and nulls the edges pointer.
 */
#include "geometry/mesh/edge_line.h"

#include "geometry/mesh/mesh_edit.h"
#include "tests/support/message_recorder.h"
#include "topo_support.h"

#include <gtest/gtest.h>

namespace {

using namespace topo_test;

// Points 0..6 on a line; edges 0-1, 1-2, 2-3, 3-4, 4-5 (edges 0-4), a loop
// 5-6, 6-0 (edges 5, 6) and a spur 2-6 (edge 7).
ObjectPtr make_chains()
{
    // All points lie on the x axis, so only which points the edges join matters; no faces are
    // built.
    return make_mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}},
                     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}, {2, 6}}, {});
}

TEST(EdgeLine, OrdersPickedEdgesIntoAChain)
{
    // picked is the input order, edges and points the expected chain; a closed chain repeats its
    // first point at the end, e.g. picked {5, 0, 6, ...} gives points 5, 6, 0, ..., 5.
    struct Case {
        const char* name;
        std::vector<uint16_t> picked;
        std::vector<uint16_t> edges;
        std::vector<uint16_t> points;
    };
    const Case cases[] = {
        {"open, listed backwards from its end", {3, 2, 1}, {3, 2, 1}, {4, 3, 2, 1}},
        {"open, shuffled: starts at the first listed edge with a free end",
         {1, 3, 2},
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"closed loop: the first listed edge's first point",
         {5, 0, 6, 4, 1, 2, 3},
         {5, 6, 0, 1, 2, 3, 4},
         {5, 6, 0, 1, 2, 3, 4, 5}},
        {"one edge", {7}, {7}, {2, 6}},
    };
    ObjectPtr o = make_chains();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeLine line;
        // ASSERT so that a refused case stops before line.edges is read.
        ASSERT_EQ(set_edge_line(&line, o.get(), c.picked.data(), int(c.picked.size())), 1);
        EXPECT_EQ(std::vector<uint16_t>(line.edges, line.edges + line.count), c.edges);
        EXPECT_EQ(std::vector<uint16_t>(line.points, line.points + line.count + 1), c.points);
        // A line counts as closed exactly when its first and last points are the same.
        EXPECT_EQ(edge_line_closed(&line), c.points.front() == c.points.back());
        free_edge_line(&line);
        EXPECT_EQ(line.edges, nullptr);
    }
}

TEST(EdgeLine, RefusesWhatIsNoChain)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> picked;
        const char* message;
    };
    // Edge 40 is past the eight edges, so it is reported as an improperly built object rather than
    // a bad list.
    const Case cases[] = {
        {"three edges at one point", {1, 2, 7}, "Bad edge list ... ignored"},
        {"two separate chains", {0, 3}, "Bad edge list ... ignored"},
        {"a chain and a loop", {0, 1, 2, 3, 4, 5, 6, 7}, "Bad edge list ... ignored"},
        {"a missing edge", {0, 40}, "Object is improperly constructed -- use Check Obj."},
    };
    ObjectPtr o = make_chains();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        EdgeLine line;
        EXPECT_EQ(set_edge_line(&line, o.get(), c.picked.data(), int(c.picked.size())), 0);
        EXPECT_EQ(messages.last_text(), c.message);
        // A refused list leaves count at 0.
        EXPECT_EQ(line.count, 0);
    }
    // A loop through the spur is one closed chain; an edge naming a missing
    // point and an empty list are refused.
    MessageRecorder messages;
    EdgeLine line;
    const uint16_t two_loops[] = {0, 1, 7, 6};
    // Edges 0-1, 1-2, 2-6, 6-0 close at point 0 with two edges at each point, so this set is
    // accepted.
    EXPECT_EQ(set_edge_line(&line, o.get(), two_loops, 4), 1);
    free_edge_line(&line);
    // Point 9 is past the seven points, so the single-edge list {0}, otherwise valid, is refused.
    o->edges[0].p[1] = 9;
    const uint16_t bad[] = {0};
    EXPECT_EQ(set_edge_line(&line, o.get(), bad, 1), 0);
    EXPECT_EQ(messages.last_text(), "Object is improperly constructed -- use Check Obj.");
    EXPECT_EQ(set_edge_line(&line, o.get(), bad, 0), 0);
}

TEST(EdgeLine, ReverseAndRotate)
{
    uint16_t edges[] = {5, 6, 0};
    uint16_t points[] = {5, 6, 0, 5};
    // Rotation moves the first edge to the end and closes the points on the new first point: {5,
    // 6, 0}/{5, 6, 0, 5} becomes {6, 0, 5}/{6, 0, 5, 6}.
    rotate_edge_line(edges, points, 3);
    EXPECT_EQ(std::vector<uint16_t>(edges, edges + 3), (std::vector<uint16_t>{6, 0, 5}));
    EXPECT_EQ(std::vector<uint16_t>(points, points + 4), (std::vector<uint16_t>{6, 0, 5, 6}));
    // Reversing keeps the closed line's first point and walks the edges backwards: points 6, 0, 5,
    // 6 become 6, 5, 0, 6.
    reverse_edge_line(edges, points, 3);
    EXPECT_EQ(std::vector<uint16_t>(edges, edges + 3), (std::vector<uint16_t>{5, 0, 6}));
    EXPECT_EQ(std::vector<uint16_t>(points, points + 4), (std::vector<uint16_t>{6, 5, 0, 6}));
}

} // namespace
