/*
 * Tests the curve-fitting helpers (blending weights, a descent solver and fitted curves) and then
 * the edge-line smoothing command run on zig-zag meshes through a scripted prompt and a test
 * editor. Each command test picks the zig-zag's edges, answers or cancels the "Curve Complexity:"
 * prompt, calls smooth_edge_line and checks the points, messages and undo requests. The false flag
 * only moves points; the true flag also splits every picked edge.
 */
#include "geometry/mesh/curve_fit.h"
#include "geometry/mesh/smooth_line.h"

#include "core/model/pick_modes.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"
#include "topo_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace topo_test;

TEST(CurveFit, WeightsInterpolateAtTheNodesAndSumToOne)
{
    // Open weights may drift from one by up to 1e-3, while closed weights must sum to one within
    // 1e-9.
    for (int n = 2; n <= 6; n++) {
        for (int step = 0; step <= 40; step++) {
            const double t = step / 40.0;
            double open = 0, closed = 0;
            for (int k = 0; k <= n; k++)
                open += open_weight(n, k, t);
            for (int k = 0; k < n; k++)
                closed += closed_weight(n, k, t);
            EXPECT_NEAR(open, 1.0, 1e-3) << "n " << n << " t " << t;
            EXPECT_NEAR(closed, 1.0, 1e-9) << "n " << n << " t " << t;
        }
        for (int k = 0; k <= n; k++) {
            // The open nodes bunch toward the ends: for n = 2 they are 0, 0.5 and 1, and each
            // weight is one at its own node and zero at the others.
            const double node = (1 - std::cos(M_PI * k / n)) / 2;
            for (int j = 0; j <= n; j++)
                EXPECT_NEAR(open_weight(n, j, node), j == k ? 1.0 : 0.0, 1e-6);
        }
        for (int k = 0; k < n; k++) {
            for (int j = 0; j < n; j++)
                EXPECT_NEAR(closed_weight(n, j, double(k) / n), j == k ? 1.0 : 0.0, 1e-9);
        }
    }
}

TEST(CurveFit, DescentSolvesASmallSystem)
{
    // A symmetric, diagonally dominant 3x3 matrix in row order, so the residual check multiplies
    // by row 3i+j.
    const std::vector<double> m = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    const std::vector<double> b = {1, 2, 3};
    std::vector<double> x;
    solve_descent(m, b, 3, &x);
    for (int i = 0; i < 3; i++) {
        double r = -b[i];
        for (int j = 0; j < 3; j++)
            r += m[3 * i + j] * x[j];
        EXPECT_LT(std::fabs(r), 0.01);
    }
    // A zero right-hand side must give exactly zero, not merely a small residual.
    solve_descent(m, {0, 0, 0}, 3, &x);
    EXPECT_EQ(x, (std::vector<double>{0, 0, 0}));
}

TEST(CurveFit, AClosedCircleIsItsOwnCurve)
{
    std::vector<Vector> ring(12);
    for (int i = 0; i < 12; i++)
        vset(&ring[i], std::cos(2 * M_PI * i / 12), std::sin(2 * M_PI * i / 12), 1);
    CurveFit fit;
    fit_curve(ring.data(), 12, true, 2, &fit);
    for (int i = 0; i < 12; i++) {
        EXPECT_NEAR(fit.parameters[i], i / 12.0, 1e-6);
        const Vector p = curve_at(fit, fit.parameters[i]);
        EXPECT_NEAR(vdist(&p, &ring[i]), 0, 5e-3);
    }
}

// An open zig-zag of n edges along x: points 0..n, every second one raised.
ObjectPtr make_zigzag(int n, bool closed)
{
    // A closed zig-zag has n points and n edges, and an open one has n + 1 points; the closed one
    // lies on a radius-10 circle with z alternating -1 and 1.
    Object* o = new_object_geometry(n + (closed ? 0 : 1), n, 0);
    const int points = o->point_count;
    for (int i = 0; i < points; i++) {
        if (closed)
            vset(&o->points[i], 10 * std::cos(2 * M_PI * i / points),
                 10 * std::sin(2 * M_PI * i / points), (i % 2) ? 1 : -1);
        else
            o->points[i] = Vector{float(i), (i % 2) ? 1.0f : 0.0f, 0};
    }
    for (int i = 0; i < n; i++)
        o->edges[i] = Edge{{uint16_t(i), uint16_t((i + 1) % points)}};
    return ObjectPtr(o);
}

std::vector<uint16_t> all_edges(int n)
{
    std::vector<uint16_t> edges;
    for (int i = 0; i < n; i++)
        edges.push_back(uint16_t(i));
    return edges;
}

TEST(SmoothEdgeLine, ComplexityOutsideTheLineIsIllegal)
{
    struct Case {
        const char* name;
        int edges;
        bool closed;
        const char* answer;
        bool illegal;
    };
    // Legal complexities run from 2 up to edges - 1 when open and edges - 2 when closed, so two
    // open edges allow none and complexity 1 is always rejected.
    const Case cases[] = {
        {"two edges, complexity 2", 2, false, "2", true},
        {"three edges, complexity 2", 3, false, "2", false},
        {"complexity 1", 6, false, "1", true},
        {"open, complexity edges - 1", 6, false, "5", false},
        {"open, complexity edges", 6, false, "6", true},
        {"closed, complexity edges - 2", 6, true, "4", false},
        {"closed, complexity edges - 1", 6, true, "5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        PromptScript prompts;
        prompts.answer(c.answer);
        TestEditor t;
        t.current(make_zigzag(c.edges, c.closed), PICK_EDGES);
        t.ed.picks.edges = all_edges(c.edges);
        EXPECT_EQ(smooth_edge_line(&t.ed, false), c.illegal ? 0 : 1);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].prompt, "Curve Complexity:");
        // The prompt's start value is 3, whatever the line length.
        EXPECT_EQ(std::stol(prompts.asked()[0].start), 3);
        EXPECT_EQ(messages.count(), c.illegal ? 1u : 0u);
        if (c.illegal) {
            EXPECT_EQ(messages.last_text(), "Illegal value");
        }
    }
}

TEST(SmoothEdgeLine, OpenLinesKeepTheirEndsAndLoseTheirZigZag)
{
    PromptScript prompts;
    prompts.answer("3");
    TestEditor t;
    Object* o = t.current(make_zigzag(8, false), PICK_EDGES);
    // Edges picked in reverse order must still be joined into one line from point 0 to point 8.
    t.ed.picks.edges = {7, 6, 5, 4, 3, 2, 1, 0};
    ASSERT_EQ(smooth_edge_line(&t.ed, false), 1);
    EXPECT_EQ(o->points[0].x, 0.0f);
    EXPECT_EQ(o->points[0].y, 0.0f);
    EXPECT_EQ(o->points[8].x, 8.0f);
    EXPECT_EQ(o->points[8].y, 0.0f);
    for (int i = 1; i < 8; i++) {
        // Interior points, first at y 0 or 1, must settle strictly between, while the end points
        // keep their exact places.
        EXPECT_GT(o->points[i].y, 0.1f) << i;
        EXPECT_LT(o->points[i].y, 0.9f) << i;
    }
    // One undo step is requested for a successful smoothing, and none when the prompt is
    // cancelled.
    EXPECT_EQ(t.undo_asked, 1);
}

TEST(SmoothEdgeLine, CancelChangesNothing)
{
    PromptScript prompts;
    prompts.cancel();
    TestEditor t;
    Object* o = t.current(make_zigzag(4, false), PICK_EDGES);
    t.ed.picks.edges = all_edges(4);
    EXPECT_EQ(smooth_edge_line(&t.ed, false), 0);
    EXPECT_EQ(o->points[1].y, 1.0f);
    EXPECT_EQ(t.undo_asked, 0);
}

TEST(SmoothFracture, SplitsEveryEdgeAndPutsAllPointsOnTheCurve)
{
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        PromptScript prompts;
        prompts.answer("3");
        TestEditor t;
        const int n = 8;
        Object* o = t.current(make_zigzag(n, closed), PICK_EDGES);
        const int points = o->point_count;
        t.ed.picks.edges = all_edges(n);
        ASSERT_EQ(smooth_edge_line(&t.ed, true), 1);
        // Fracturing adds one middle point per edge, appended after the old points, and splits
        // each edge in two.
        EXPECT_EQ(o->point_count, points + n);
        EXPECT_EQ(o->edge_count, 2 * n);
        EXPECT_EQ(mesh_problem(o), "");
        // The smoothed line: every old and new point on one curve, so the
        // new middle points lie close to their neighbours' mean.
        for (int e = 0; e < n; e++) {
            const Vector& m = o->points[points + e];
            const Vector& a = o->points[e];
            // The modulo lets the last closed edge end at point 0.
            const Vector& b = o->points[(e + 1) % points];
            // The zig-zag runs in y for an open line and in z for a closed one, so the compared
            // coordinate follows that choice.
            const double y = closed ? m.z : m.y;
            const double mean = closed ? 0.5 * (a.z + b.z) : 0.5 * (a.y + b.y);
            EXPECT_NEAR(y, mean, 0.35) << e;
        }
        if (!closed) {
            EXPECT_EQ(o->points[0].y, 0.0f);
            EXPECT_EQ(o->points[n].x, float(n));
        }
    }
}

} // namespace
