#include "geometry/mesh/fill.h"

#include "geometry/mesh/edge_line.h"
#include "tests/support/message_recorder.h"
#include "topo_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace topo_test;

struct FillCase {
    ObjectPtr mesh;
    std::vector<uint16_t> established;
    std::vector<uint16_t> picked;
};

// Runs Fill on the mesh: the established line from one list of edges, the
// picked edges from the other.
struct Filled {
    TestEditor t;
    EdgeLine line;
    Object* o = nullptr;
    int result = 0;
    int edges_before = 0;
    int faces_before = 0;

    explicit Filled(FillCase c)
    {
        o = t.current(std::move(c.mesh), 3);
        edges_before = o->edge_count;
        faces_before = o->face_count;
        if (!c.established.empty())
            set_edge_line(&line, o, c.established.data(), int(c.established.size()));
        t.ed.edge_line = &line;
        t.ed.picks.edges = c.picked;
        result = fill_to_edge_line(&t.ed);
    }
    ~Filled() { free_edge_line(&line); }
    int new_edges() const { return o->edge_count - edges_before; }
    int new_faces() const { return o->face_count - faces_before; }
    const Edge& new_edge(int k) const { return o->edges[edges_before + k]; }
};

bool joins(const Edge& e, int a, int b)
{
    return (e.p[0] == a && e.p[1] == b) || (e.p[0] == b && e.p[1] == a);
}

// Line A: points 0..a along y = 0, edges 0..a-1; line B: points a+1 ..
// a+1+b along y = 1 over the same length, edges a..a+b-1.
FillCase parallel(int a, int b)
{
    ObjectPtr o = make_mesh({}, {}, {});
    std::vector<Vector> points;
    std::vector<std::pair<int, int>> edges;
    Object* raw = new_object_geometry(a + b + 2, a + b, 0);
    for (int i = 0; i <= a; i++)
        raw->points[i] = Vector{float(i), 0, 0};
    for (int j = 0; j <= b; j++)
        raw->points[a + 1 + j] = Vector{float(j) * a / b, 1, 0};
    for (int i = 0; i < a; i++)
        raw->edges[i] = Edge{{uint16_t(i), uint16_t(i + 1)}};
    for (int j = 0; j < b; j++)
        raw->edges[a + j] = Edge{{uint16_t(a + 1 + j), uint16_t(a + 2 + j)}};
    FillCase c{ObjectPtr(raw), {}, {}};
    for (int i = 0; i < a; i++)
        c.established.push_back(uint16_t(i));
    for (int j = b - 1; j >= 0; j--)
        c.picked.push_back(uint16_t(a + j));
    return c;
}

TEST(Fill, ParallelOpenLinesAreZippedWithOneRungPerStep)
{
    Filled f(parallel(4, 6));
    ASSERT_EQ(f.result, FILL_DONE);
    EXPECT_EQ(f.new_edges(), 11);
    EXPECT_EQ(f.new_faces(), 10);
    EXPECT_EQ(mesh_problem(f.o), "");
    // The start rung joins the two first points, the last the two last.
    EXPECT_TRUE(joins(f.new_edge(0), 0, 5));
    EXPECT_TRUE(joins(f.new_edge(10), 4, 11));
    // Each face is (previous rung, edge of the advanced line, new rung): the
    // faces chain through their rungs in order.
    for (int k = 0; k < 10; k++) {
        const Face& face = f.o->faces[k];
        EXPECT_EQ(face.e[0], f.edges_before + k);
        EXPECT_LT(face.e[1], f.edges_before);
        EXPECT_EQ(face.e[2], f.edges_before + k + 1);
        EXPECT_EQ(f.o->face_colors[3 * k], 255);
        EXPECT_EQ(f.o->face_reflects[3 * k], 0);
        EXPECT_EQ(f.o->face_marks[k], 15);
    }
    EXPECT_EQ(f.line.count, 0); // the established line is used up
}

TEST(Fill, NewElementsShowOnlyWhereAllTheirPartsShow)
{
    FillCase c = parallel(1, 1);
    c.mesh->point_marks[0] = 0x03; // shown in two views only
    Filled f(std::move(c));
    ASSERT_EQ(f.result, FILL_DONE);
    // Start rung 0-2, diagonal 0-3, end rung 1-3.
    ASSERT_EQ(f.new_edges(), 3);
    EXPECT_TRUE(joins(f.new_edge(1), 0, 3));
    EXPECT_EQ(f.o->edge_marks[f.edges_before], 0x03);
    EXPECT_EQ(f.o->edge_marks[f.edges_before + 1], 0x03);
    EXPECT_EQ(f.o->edge_marks[f.edges_before + 2], 0x0f);
    EXPECT_EQ(f.o->face_marks[0], 0x03);
    EXPECT_EQ(f.o->face_marks[1], 0x03);
}

// Lines sharing their first point S = 0: A = 0-1-2 along x, B = 0-3-4
// along y; with zero_length every point lies at the origin.
FillCase sharing(bool zero_length)
{
    ObjectPtr o = make_mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 2, 0}},
                            {{0, 1}, {1, 2}, {0, 3}, {3, 4}}, {});
    if (zero_length) {
        for (int i = 0; i < 5; i++)
            o->points[i] = Vector{0, 0, 0};
    }
    return FillCase{std::move(o), {0, 1}, {2, 3}};
}

TEST(Fill, LinesSharingAnEndAreZippedFromTheSharedPoint)
{
    // The restricted alignment leaves both lines reversed, so the shared
    // point comes first again and the first rung joins its neighbours;
    // when every rung would have length 0 the lines stay with the shared
    // point last, and the zipper starts at the far ends.
    struct Case {
        bool zero_length;
        int first_a, first_b;
    };
    for (Case c : {Case{false, 1, 3}, Case{true, 2, 4}}) {
        SCOPED_TRACE(c.zero_length);
        Filled f(sharing(c.zero_length));
        ASSERT_EQ(f.result, FILL_DONE);
        EXPECT_EQ(f.new_edges(), 3);
        EXPECT_EQ(f.new_faces(), 3);
        EXPECT_TRUE(joins(f.new_edge(0), c.first_a, c.first_b));
        for (int k = 0; k < f.new_edges(); k++) {
            EXPECT_NE(f.new_edge(k).p[0], 0) << "no edge at the shared end";
            EXPECT_NE(f.new_edge(k).p[1], 0) << "no edge at the shared end";
        }
        EXPECT_EQ(mesh_problem(f.o), "");
    }
}

TEST(Fill, RungsAlreadyAtBothEndsAreUsedAndTheLinesTurnToThem)
{
    // A: 0-1-2-3 along y = 0; B: 4-5-6-7 along y = 1; rungs 0-4 (edge 6)
    // and 3-7 (edge 7). B is listed from 7, and A from its far end.
    ObjectPtr o = make_mesh(
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}},
        {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 7}, {0, 4}, {3, 7}}, {});
    Filled f(FillCase{std::move(o), {2, 1, 0}, {5, 4, 3}});
    ASSERT_EQ(f.result, FILL_DONE);
    EXPECT_EQ(f.new_edges(), 5);
    EXPECT_EQ(f.new_faces(), 6);
    EXPECT_EQ(mesh_problem(f.o), "");
    for (int k = 0; k < f.new_edges(); k++) {
        EXPECT_FALSE(joins(f.new_edge(k), 0, 4));
        EXPECT_FALSE(joins(f.new_edge(k), 3, 7));
    }
    // Both lines were listed from their far ends (3 and 7); the restricted
    // alignment turns them round, so the zipper starts at the rung 0-4 and
    // its first step (a tie, which advances B) makes 0-5.
    EXPECT_TRUE(joins(f.new_edge(0), 0, 5));
    EXPECT_EQ(f.o->faces[0].e[0], 6);
    EXPECT_EQ(f.o->faces[5].e[2], 7);
}

TEST(Fill, ClosedRingsGetOneRungAndOneFacePerEdge)
{
    Object* raw = new_object_geometry(16, 16, 0);
    for (int i = 0; i < 8; i++) {
        const double a = 2 * M_PI * i / 8;
        vset(&raw->points[i], std::cos(a), std::sin(a), 0);
        vset(&raw->points[8 + i], 2 * std::cos(a + 0.1), 2 * std::sin(a + 0.1), 0);
        raw->edges[i] = Edge{{uint16_t(i), uint16_t((i + 1) % 8)}};
        raw->edges[8 + i] = Edge{{uint16_t(8 + i), uint16_t(8 + (i + 1) % 8)}};
    }
    Filled f(FillCase{ObjectPtr(raw), {3, 4, 5, 6, 7, 0, 1, 2}, {8, 9, 10, 11, 12, 13, 14, 15}});
    ASSERT_EQ(f.result, FILL_DONE);
    EXPECT_EQ(f.new_edges(), 16);
    EXPECT_EQ(f.new_faces(), 16);
    EXPECT_EQ(mesh_problem(f.o), "");
    // Every rung joins a point of the inner ring to one of the outer.
    for (int k = 0; k < 16; k++)
        EXPECT_TRUE(f.new_edge(k).p[0] < 8 && f.new_edge(k).p[1] >= 8);
}

TEST(Fill, RefusesLinesThatCannotBeFilled)
{
    struct Case {
        const char* name;
        std::vector<Vector> points;
        std::vector<std::pair<int, int>> edges;
        std::vector<uint16_t> a, b;
        const char* message;
    };
    const std::vector<Vector> six = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                     {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    const std::vector<std::pair<int, int>> lines = {{0, 1}, {1, 2}, {3, 4}, {4, 5}};
    auto with = [&](std::vector<std::pair<int, int>> extra) {
        auto all = lines;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const Case cases[] = {
        {"only one line closed",
         six,
         with({{5, 3}}),
         {0, 1},
         {2, 3, 4},
         "Error: only one line is closed"},
        {"an edge in both", six, lines, {0, 1}, {1, 2, 3}, "Bad edge list ... ignored"},
        {"shared edge",
         six,
         with({{2, 3}}),
         {0, 1, 4},
         {4, 2, 3},
         "Error: an edge is in both lists"},
        {"inner point in both",
         six,
         with({{3, 1}, {1, 5}}),
         {0, 1},
         {4, 5},
         "Error: a (non-endpoint) point is in both lists"},
        {"inner points joined",
         six,
         with({{1, 4}}),
         {0, 1},
         {2, 3},
         "Error: edges connecting (non-endpoint) points already exist"},
        {"duplicate rungs",
         six,
         with({{0, 3}, {3, 0}}),
         {0, 1},
         {2, 3},
         "Object has duplicate edges ... try \"Merge\" to fix it"},
        {"four rungs",
         six,
         with({{0, 3}, {2, 5}, {0, 5}, {2, 3}}),
         {0, 1},
         {2, 3},
         "Error: object has four edges between the endpoints"},
        {"point joined to itself",
         six,
         with({{1, 1}}),
         {0, 1},
         {2, 3},
         "Object has an illegal edge ... try \"Merge\" to fix it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        Object* raw = new_object_geometry(int(c.points.size()), int(c.edges.size()), 0);
        for (std::size_t i = 0; i < c.points.size(); i++)
            raw->points[i] = c.points[i];
        for (std::size_t i = 0; i < c.edges.size(); i++)
            raw->edges[i] = Edge{{uint16_t(c.edges[i].first), uint16_t(c.edges[i].second)}};
        Filled f(FillCase{ObjectPtr(raw), c.a, c.b});
        EXPECT_EQ(f.result, FILL_FAILED);
        EXPECT_EQ(messages.last_text(), c.message);
        EXPECT_EQ(f.new_edges(), 0);
        EXPECT_EQ(f.t.undo_asked, 0);
    }
}

TEST(Fill, WithoutAnEstablishedLineNothingHappens)
{
    MessageRecorder messages;
    FillCase c = parallel(2, 2);
    c.established.clear();
    Filled f(std::move(c));
    EXPECT_EQ(f.result, FILL_NO_LINE);
    EXPECT_EQ(f.new_edges(), 0);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(Fill, AnEstablishedLineThatNoLongerFitsTheObjectIsRefused)
{
    MessageRecorder messages;
    FillCase c = parallel(2, 2);
    TestEditor t;
    Object* o = t.current(std::move(c.mesh), 3);
    EdgeLine line;
    set_edge_line(&line, o, c.established.data(), 2);
    o->edges[0] = Edge{{3, 4}};
    t.ed.edge_line = &line;
    t.ed.picks.edges = {3};
    EXPECT_EQ(fill_to_edge_line(&t.ed), FILL_FAILED);
    EXPECT_EQ(messages.last_text(), "Object is improperly constructed -- use Check Obj.");
    free_edge_line(&line);
}

TEST(Fill, DeclinedUndoKeepsTheObjectAndTheLine)
{
    FillCase c = parallel(2, 3);
    TestEditor t;
    Object* o = t.current(std::move(c.mesh), 3);
    EdgeLine line;
    set_edge_line(&line, o, c.established.data(), 2);
    t.ed.edge_line = &line;
    t.ed.picks.edges = c.picked;
    t.undo_answer = 0;
    EXPECT_EQ(fill_to_edge_line(&t.ed), FILL_FAILED);
    EXPECT_EQ(o->edge_count, 5);
    EXPECT_EQ(line.count, 2);
    free_edge_line(&line);
}

} // namespace
