// Extrusion and bevel of closed spline outlines: the layout of a square and
// a circle, every bevel profile, holes, the outline without extrusion, and
// the builds that must be refused without touching the object.
#include "core/model/object_attachments.h"
#include "geometry/path/spline_faces.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

namespace {

BevelExtrudeParams params(int front, int back, bool extrude = true)
{
    BevelExtrudeParams p;
    p.frontBevel = front;
    p.backBevel = back;
    p.extrudeIt = extrude ? 1 : 0;
    return p;
}

// Twice the signed area of a polygon in the x-z plane, halved.
double polygon_area(const std::vector<Vector>& points)
{
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector& a = points[i];
        const Vector& b = points[(i + 1) % points.size()];
        twice += double(a.x) * b.z - double(b.x) * a.z;
    }
    return std::fabs(twice) / 2;
}

// The points of ring r (P points each), in outline order.
std::vector<Vector> ring_points(const Object* mesh, int r, int P)
{
    return {mesh->points + r * P, mesh->points + (r + 1) * P};
}

// The area of the front cap: its triangles' areas in the x-z plane.
double front_cap_area(const Object* mesh)
{
    const Subgroup* front = reinterpret_cast<const Subgroup*>(mesh->subgroups.head);
    EXPECT_STREQ(front->name, "FRONT FACE");
    double area = 0;
    for (int i = 0; i < front->face_count; ++i) {
        std::set<int> corners;
        for (int e : mesh->faces[front->faces[i]].e)
            for (int p : mesh->edges[e].p)
                corners.insert(p);
        std::vector<Vector> triangle;
        for (int p : corners)
            triangle.push_back(mesh->points[p]);
        EXPECT_EQ(triangle.size(), 3u);
        area += polygon_area(triangle);
    }
    return area;
}

// Builds and keeps the mesh; the fixture frees both.
class SplineFaces : public ::testing::Test {
protected:
    void TearDown() override
    {
        free_object(mesh, nullptr);
        free_object(outline, nullptr);
    }
    SplineFacesResult Build(Object* object, const BevelExtrudeParams& p)
    {
        outline = object;
        return make_spline_faces(outline, spline_build_from(p), &mesh);
    }
    double Radius(int point) const
    {
        return std::hypot(mesh->points[point].x, mesh->points[point].z);
    }

    MessageRecorder messages;
    Object* outline = nullptr;
    Object* mesh = nullptr;
};

} // namespace

TEST_F(SplineFaces, SquareWithoutBevelsIsABoxOfTwelveFaces)
{
    ASSERT_EQ(Build(square_outline(50), params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_BUILT);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(mesh->point_count, 8);
    EXPECT_EQ(mesh->edge_count, 18);
    EXPECT_EQ(mesh->face_count, 12);
    expect_closed_mesh(mesh);
    EXPECT_EQ(subgroup_sizes(mesh), (std::vector<std::pair<std::string, int>>{
                                        {"FRONT FACE", 2}, {"SIDES", 8}, {"BACK FACE", 2}}));
    // Both caps are widened by the extra width; the front lies at -depth/2.
    for (int p = 0; p < 8; ++p) {
        EXPECT_NEAR(std::fabs(mesh->points[p].x), 55.0, 1e-3) << p;
        EXPECT_NEAR(std::fabs(mesh->points[p].z), 55.0, 1e-3) << p;
        EXPECT_FLOAT_EQ(mesh->points[p].y, p < 4 ? -10.0f : 10.0f) << p;
    }
    // The square's corners are sharp all the way along.
    int sharp = 0;
    for (int e = 0; e < mesh->edge_count; ++e)
        sharp += (mesh->edge_marks[e] & 0x80) != 0;
    EXPECT_EQ(sharp, 12); // two rings of four outline edges and four corner joins
}

TEST_F(SplineFaces, CircleIsAClosedSolidOnItsRadius)
{
    ASSERT_EQ(Build(circle_outline(50), params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_BUILT);
    // Six points a quarter turn at the default resolution.
    const int P = mesh->point_count / 2;
    EXPECT_GE(P, 20);
    EXPECT_LE(P, 24);
    const SplineMeshCounts counts = spline_mesh_counts(P, P - 3, P - 2, 2, 2);
    EXPECT_EQ(mesh->edge_count, counts.edges);
    EXPECT_EQ(mesh->face_count, counts.faces);
    expect_closed_mesh(mesh);
    for (int p = 0; p < mesh->point_count; ++p)
        EXPECT_NEAR(Radius(p), 55.0, 0.2) << p;
    // A smooth outline has no sharp edges without bevel marks of its own.
    int sharpJoins = 0;
    for (int g = 0; g < P; ++g)
        sharpJoins += (mesh->edge_marks[(P - 3) + 2 * P + g] & 0x80) != 0;
    EXPECT_EQ(sharpJoins, 0);
}

TEST_F(SplineFaces, EveryBevelProfileGivesItsRings)
{
    struct Case {
        int profile;
        std::vector<float> widths; // half the square's side less 50, ring by ring
        std::vector<float> planes;
        int sharpOutlineRings;
    };
    // Extrude 20, bevel depth 5, bevel width 5, extra width 5.
    const Case cases[] = {
        {BEVEL_NONE, {5, 5}, {-10, 10}, 2},
        {BEVEL_FLAT, {0, 5, 5, 0}, {-10, -5, 5, 10}, 4},
        {BEVEL_ROUND, {0, 2.5f, 5, 5, 5, 5, 2.5f, 0}, {-10, -10, -7.5f, -5, 5, 7.5f, 10, 10}, 4},
        {BEVEL_ROUTE, {0, 1.5f, 5, 5, 1.5f, 0}, {-10, -6.5f, -5, 5, 6.5f, 10}, 4},
        {BEVEL_RAISE, {0, 0, 5, 5, 0, 0}, {-5, -10, -10, 10, 10, 5}, 6},
        {BEVEL_ROUND2, {0, 5, 5, 0}, {-10, -5, 5, 10}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bevel_profile_name(c.profile));
        free_object(mesh, nullptr);
        free_object(outline, nullptr);
        mesh = nullptr;
        ASSERT_EQ(Build(square_outline(50), params(c.profile, c.profile)), SPLINE_FACES_BUILT);
        const int rings = int(c.widths.size());
        ASSERT_EQ(mesh->point_count, 4 * rings);
        for (int r = 0; r < rings; ++r)
            for (int i = 0; i < 4; ++i) {
                const Vector& p = mesh->points[4 * r + i];
                EXPECT_NEAR(std::fabs(p.x), 50 + c.widths[r], 1e-3) << "ring " << r;
                EXPECT_NEAR(p.y, c.planes[r], 1e-4) << "ring " << r;
            }
        expect_closed_mesh(mesh);
        const int band = 8, n = int(bevel_profile(c.profile).size());
        std::vector<std::pair<std::string, int>> groups{{"FRONT FACE", 2}};
        if (n > 1)
            groups.push_back({"FRONT BEVEL", (n - 1) * band});
        groups.push_back({"SIDES", band});
        if (n > 1)
            groups.push_back({"BACK BEVEL", (n - 1) * band});
        groups.push_back({"BACK FACE", 2});
        EXPECT_EQ(subgroup_sizes(mesh), groups);
        // Outline edges of rings with kind bit 0 are sharp.
        int sharpRings = 0;
        for (int r = 0; r < rings; ++r)
            sharpRings += (mesh->edge_marks[1 + 4 * r] & 0x80) != 0;
        EXPECT_EQ(sharpRings, c.sharpOutlineRings);
    }
}

TEST_F(SplineFaces, OutlineInsideAnotherIsAHole)
{
    Object* object = square_outline(50);
    add_chain(object, square_outline(20)); // drawn the same way round as the outer
    ASSERT_EQ(Build(object, params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_BUILT);
    EXPECT_EQ(mesh->point_count, 16);
    // Each cap: 2 + 2 triangles of the squares and 4 for the hole.
    EXPECT_EQ(subgroup_sizes(mesh).front(), (std::pair<std::string, int>{"FRONT FACE", 8}));
    expect_closed_mesh(mesh);
    // No cap face covers the hole, and the hole's ring widens into it.
    for (int f = 0; f < 8; ++f) {
        const Vector c = face_centre(mesh, f);
        EXPECT_FALSE(std::fabs(c.x) < 15 && std::fabs(c.z) < 15) << "face " << f;
    }
    for (int p = 4; p < 8; ++p)
        EXPECT_NEAR(std::fabs(mesh->points[p].x), 15.0, 1e-3) << p;
    // The hole's chain runs against its outline now.
    EXPECT_NE(outline->knots[4].flags & KNOT_REVERSED, outline->knots[0].flags & KNOT_REVERSED);
}

TEST_F(SplineFaces, IslandInAHoleGetsItsOwnCap)
{
    Object* object = square_outline(50);
    add_chain(object, square_outline(30));
    add_chain(object, square_outline(10));
    ASSERT_EQ(Build(object, params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_BUILT);
    expect_closed_mesh(mesh);
    // Outer with hole: 2 + 2 + 4; island: 2.
    EXPECT_EQ(subgroup_sizes(mesh).front().second, 10);
}

TEST_F(SplineFaces, WithoutExtrusionOneFlatRingWithItsFrontFace)
{
    ASSERT_EQ(Build(square_outline(50), params(BEVEL_FLAT, BEVEL_FLAT, false)), SPLINE_FACES_BUILT);
    EXPECT_EQ(mesh->point_count, 4);
    EXPECT_EQ(mesh->edge_count, 5);
    EXPECT_EQ(mesh->face_count, 2);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(mesh->points[p].y, 0.0f);
        EXPECT_NEAR(std::fabs(mesh->points[p].x), 50.0, 1e-3);
    }
    EXPECT_EQ(subgroup_sizes(mesh), (std::vector<std::pair<std::string, int>>{{"FRONT FACE", 2}}));
    expect_valid_references(mesh);
    const std::vector<int> use = edge_use(mesh);
    EXPECT_EQ(use, (std::vector<int>{2, 1, 1, 1, 1}));
}

TEST_F(SplineFaces, NeitherFaceLeavesOnlyTheSides)
{
    BevelExtrudeParams p = params(BEVEL_NONE, BEVEL_NONE);
    p.frontFaces = p.backFaces = 0;
    ASSERT_EQ(Build(square_outline(50), p), SPLINE_FACES_BUILT);
    EXPECT_EQ(mesh->edge_count, 16);
    EXPECT_EQ(subgroup_sizes(mesh), (std::vector<std::pair<std::string, int>>{{"SIDES", 8}}));
}

TEST_F(SplineFaces, NegativeWidthInsetsAndKeepsTheCornerLimit)
{
    BevelExtrudeParams p = params(BEVEL_NONE, BEVEL_NONE);
    p.extraWidth = -5;
    ASSERT_EQ(Build(polygon_outline({{0, 0}, {100, 0}, {100, 1}}), p), SPLINE_FACES_BUILT);
    // The sharp corners may move at most 1.414214 times the width.
    for (int p = 0; p < mesh->point_count; ++p) {
        double nearest = 1e9;
        for (int k = 0; k < 3; ++k) {
            const Vector& a = outline->knots[k].frame.origin;
            nearest = std::min(
                nearest, double(std::hypot(mesh->points[p].x - a.x, mesh->points[p].z - a.z)));
        }
        EXPECT_LE(nearest, 5 * 1.414214 + 1e-3) << p;
    }
}

TEST_F(SplineFaces, LargeOutlineIsNotRefusedByOverflow)
{
    ASSERT_EQ(Build(square_outline(30000), params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_BUILT);
    expect_closed_mesh(mesh);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(SplineFaces, OpenChainsBuildNothingAndSayNothing)
{
    Object* object = square_outline(50);
    object->knots[3].flags &= ~KNOT_HAS_NEXT;
    object->knots[0].flags &= ~KNOT_HAS_PREV;
    EXPECT_EQ(Build(object, params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_NONE);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(SplineFaces, CorruptLinkCycleEndsAtTheFirstRevisit)
{
    Object* object = square_outline(50);
    object->knots[3].next = 1; // 0 -> 1 -> 2 -> 3 -> 1 ...
    EXPECT_EQ(Build(object, params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_NONE);
}

TEST_F(SplineFaces, DegenerateOutlinesAreLeftOut)
{
    Object* object = polygon_outline({{0, 0}, {100, 0}});            // two points
    add_chain(object, polygon_outline({{0, 0}, {50, 0}, {100, 0}})); // no area
    EXPECT_EQ(Build(object, params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_NONE);
    EXPECT_EQ(messages.count(), 0u);
}

// Outlines that cross themselves enclose area even when their signed area
// sums to none: they are not left out, and their caps are refused.
TEST_F(SplineFaces, OutlineCrossingItselfIsRefused)
{
    const std::vector<std::pair<double, double>> outlines[] = {
        {{0, 0}, {100, 100}, {100, 50}, {100, 0}, {0, 100}, {0, 50}}, // a figure eight
        {{0, 0}, {100, 100}, {100, 0}, {0, 100}},                     // a bow tie
        {{0, 0}, {100, 100}, {100, 0}, {0, 200}},                     // unequal lobes
    };
    for (const auto& points : outlines) {
        SCOPED_TRACE(points.size());
        TearDown();
        mesh = nullptr;
        messages.clear();
        EXPECT_EQ(Build(polygon_outline(points), params(BEVEL_NONE, BEVEL_NONE)),
                  SPLINE_FACES_FAILED);
        EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(messages.last_text(), "Error adding faces: check for intersecting splines");
    }
}

TEST_F(SplineFaces, SpikeCornerTakesOneNormal)
{
    // Back and forth along one line at the far corner.
    Object* object = polygon_outline({{0, 0}, {100, 0}, {100, 50}, {200, 50}, {100, 50}, {0, 50}});
    BevelExtrudeParams p = params(BEVEL_FLAT, BEVEL_FLAT);
    p.frontFaces = p.backFaces = 0;
    ASSERT_EQ(Build(object, p), SPLINE_FACES_BUILT);
    for (int p = 0; p < mesh->point_count; ++p)
        EXPECT_TRUE(std::isfinite(mesh->points[p].x) && std::isfinite(mesh->points[p].z));
}

// A square whose first corner is doubled: a fifth knot on the first, joined
// to it by a segment of no length. Both handles of that segment have length
// 0 but keep their directions, so the first knot is still a corner of two
// sides and the widened outline keeps its corner there.
TEST_F(SplineFaces, DoubledCornerKnotKeepsItsCorner)
{
    struct Case {
        const char* what;
        int bevel;      // front and back
        int fullRing;   // the first ring at full width
        double capArea; // the front cap's
    };
    const Case cases[] = {
        {"no bevel: the caps are at full width", BEVEL_NONE, 0, 110.0 * 110.0},
        {"flat: the caps at the outline, the ring behind them at full width", BEVEL_FLAT, 1,
         100.0 * 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        mesh = nullptr;
        Object* object = polygon_outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
        Knot& first = object->knots[0];
        Knot& doubled = object->knots[4];
        vset(&first.frame.axes.X, 0, 0, 1); // arrives down the left side
        first.lengths[KNOT_SIDE_X] = 0;
        vset(&doubled.frame.axes.Z, 0, 0, -1); // goes on down
        doubled.lengths[KNOT_SIDE_Z] = 0;
        BevelExtrudeParams p = params(c.bevel, c.bevel);
        p.extraWidth = 5;
        ASSERT_EQ(Build(object, p), SPLINE_FACES_BUILT) << messages.last_text();
        const int P = 4; // the doubled corner adds no point
        ASSERT_EQ(mesh->point_count % P, 0);
        const std::vector<Vector> ring = ring_points(mesh, c.fullRing, P);
        int corner = 0, cut = 0;
        for (const Vector& v : ring) {
            corner += std::fabs(v.x + 5) < 1e-3 && std::fabs(v.z + 5) < 1e-3;
            cut += std::fabs(v.x) < 1e-3 && std::fabs(v.z + 5) < 1e-3;
        }
        EXPECT_EQ(corner, 1) << "the corner lies at (-5, -5)";
        EXPECT_EQ(cut, 0) << "not at (0, -5)";
        EXPECT_NEAR(polygon_area(ring), 110.0 * 110.0, 1e-2);
        EXPECT_NEAR(front_cap_area(mesh), c.capArea, 1e-2);
        expect_closed_mesh(mesh);
    }
}

// Knots anywhere the files allow, -32768 (the lowest) included, and curves
// that bulge past them, are extruded; the caps cover the outline exactly.
// Only coordinates past what an outline can hold are refused, with a message.
TEST_F(SplineFaces, OutlineRangeHoldsEveryValueOfTheFiles)
{
    struct Case {
        const char* what;
        std::function<Object*()> outline;
        double capArea; // 0: refused
    };
    const Case cases[] = {
        {"a knot at -32768",
         [] {
             return polygon_outline({{-32768, 0}, {-32668, 0}, {-32668, 100}, {-32768, 100}});
         },
         100.0 * 100.0},
        {"a notch that opens at -32768",
         [] {
             return polygon_outline({{-32768, 0},
                                     {-32568, 0},
                                     {-32568, 300},
                                     {-32768, 300},
                                     {-32768, 200},
                                     {-32668, 200},
                                     {-32668, 100},
                                     {-32768, 100}});
         },
         200.0 * 300.0 - 100.0 * 100.0},
        {"knots at -32768 on both axes and at 32767",
         [] {
             return polygon_outline(
                 {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}});
         },
         65535.0 * 65535.0},
        {"a circle bulging past -32768",
         [] {
             Object* circle = circle_outline(100);
             for (int k = 0; k < circle->knot_count; ++k)
                 circle->knots[k].frame.origin.x -= 32700;
             return circle;
         },
         -1},
        {"a square far beyond what files hold", [] { return square_outline(40000); },
         80000.0 * 80000.0},
        {"a knot past what an outline holds", [] { return square_outline(3e9); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        mesh = nullptr;
        messages.clear();
        BevelExtrudeParams p = params(BEVEL_NONE, BEVEL_NONE);
        p.extraWidth = 0;
        const SplineFacesResult result = Build(c.outline(), p);
        if (c.capArea == 0) {
            EXPECT_EQ(result, SPLINE_FACES_FAILED);
            EXPECT_EQ(mesh, nullptr);
            EXPECT_EQ(messages.last_text(), "Spline outline out of range: coordinates must lie "
                                            "between -2147483647 and 2147483647");
            continue;
        }
        ASSERT_EQ(result, SPLINE_FACES_BUILT) << messages.last_text();
        EXPECT_EQ(messages.count(), 0u);
        expect_closed_mesh(mesh);
        const double area = front_cap_area(mesh);
        if (c.capArea > 0) {
            EXPECT_NEAR(area / c.capArea, 1.0, 1e-6);
        } else {
            // The sampled circle: a little less than pi r^2.
            EXPECT_GT(area, 0.97 * M_PI * 100 * 100);
            EXPECT_LT(area, M_PI * 100 * 100);
        }
        // The cap covers what the outline encloses: its area is the ring's.
        const int P = mesh->point_count / 2;
        EXPECT_NEAR(area / polygon_area(ring_points(mesh, 0, P)), 1.0, 1e-6);
    }
}

// A knot value that is no finite number is refused as a knot out of range
// is: its place, its handles and their lengths and, on a path knot, its
// tangent and segment length. A spline knot's frame normal is read by no
// outline and leaves the build alone.
TEST_F(SplineFaces, AKnotValueThatIsNoFiniteNumberIsOutOfRange)
{
    struct Field {
        const char* what;
        bool spline;
        float* (*value)(Knot&);
        bool refused;
    };
    const Field fields[] = {
        {"origin x", true, [](Knot& k) { return &k.frame.origin.x; }, true},
        {"origin y", true, [](Knot& k) { return &k.frame.origin.y; }, true},
        {"origin z", true, [](Knot& k) { return &k.frame.origin.z; }, true},
        {"incoming handle x", true, [](Knot& k) { return &k.frame.axes.X.x; }, true},
        {"incoming handle y", true, [](Knot& k) { return &k.frame.axes.X.y; }, true},
        {"incoming handle z", true, [](Knot& k) { return &k.frame.axes.X.z; }, true},
        {"incoming handle length", true, [](Knot& k) { return &k.lengths[KNOT_SIDE_X]; }, true},
        {"outgoing handle x", true, [](Knot& k) { return &k.frame.axes.Z.x; }, true},
        {"outgoing handle y", true, [](Knot& k) { return &k.frame.axes.Z.y; }, true},
        {"outgoing handle z", true, [](Knot& k) { return &k.frame.axes.Z.z; }, true},
        {"outgoing handle length", true, [](Knot& k) { return &k.lengths[KNOT_SIDE_Z]; }, true},
        {"a spline knot's normal", true, [](Knot& k) { return &k.frame.axes.Y.y; }, false},
        {"a path knot's origin x", false, [](Knot& k) { return &k.frame.origin.x; }, true},
        {"a path knot's tangent x", false, [](Knot& k) { return &k.frame.axes.Y.x; }, true},
        {"a path knot's tangent y", false, [](Knot& k) { return &k.frame.axes.Y.y; }, true},
        {"a path knot's tangent z", false, [](Knot& k) { return &k.frame.axes.Y.z; }, true},
        {"a path knot's segment length", false, [](Knot& k) { return &k.lengths[KNOT_SEGMENT]; },
         true},
        {"a path knot's side x", false, [](Knot& k) { return &k.frame.axes.X.x; }, true},
    };
    const struct {
        const char* what;
        float value;
    } values[] = {{"NaN", std::numeric_limits<float>::quiet_NaN()},
                  {"+inf", std::numeric_limits<float>::infinity()},
                  {"-inf", -std::numeric_limits<float>::infinity()}};
    for (const Field& field : fields) {
        for (const auto& value : values) {
            SCOPED_TRACE(::testing::Message() << field.what << " " << value.what);
            TearDown();
            mesh = nullptr;
            messages.clear();
            Object* object = field.spline ? square_outline(50)
                                          : make_path({vec(-50, 0, -50), vec(50, 0, -50),
                                                       vec(50, 0, 50), vec(-50, 0, 50)},
                                                      true);
            *field.value(object->knots[2]) = value.value;
            const SplineFacesResult result = Build(object, params(BEVEL_FLAT, BEVEL_FLAT));
            if (!field.refused) {
                EXPECT_EQ(result, SPLINE_FACES_BUILT) << messages.last_text();
                EXPECT_EQ(messages.count(), 0u);
                continue;
            }
            EXPECT_EQ(result, SPLINE_FACES_FAILED);
            EXPECT_EQ(mesh, nullptr);
            EXPECT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last_text(), "Spline outline out of range: coordinates must lie "
                                            "between -2147483647 and 2147483647");
        }
    }
}

TEST_F(SplineFaces, TooManyPointsAreRefused)
{
    Object* object = circle_outline(50);
    for (int i = 0; i < 4; ++i)
        object->knots[i].extra = 9000;
    EXPECT_EQ(Build(object, params(BEVEL_ROUND, BEVEL_ROUND)), SPLINE_FACES_FAILED);
    EXPECT_EQ(messages.last_text(), "Too many points/edges/faces in object");
}

TEST_F(SplineFaces, HoleCrossingItsOuterCannotBeCapped)
{
    Object* object = square_outline(50);
    add_chain(object, square_outline(20, 45, 0)); // pokes out on the right
    EXPECT_EQ(Build(object, params(BEVEL_NONE, BEVEL_NONE)), SPLINE_FACES_FAILED);
    EXPECT_EQ(messages.last_text(), "Error adding faces: check for intersecting splines");
}

TEST(AddSplinePoints, FailedBuildLeavesTheObjectAsItWas)
{
    MessageRecorder messages;
    Object* object = square_outline(50);
    const SplineBuild build = spline_build_from(BevelExtrudeParams{});
    ASSERT_EQ(add_spline_points(object, build, nullptr), 1);
    const int points = object->point_count, edges = object->edge_count;
    ASSERT_GT(points, 0);
    const Vector first = object->points[0];
    add_chain(object, square_outline(20, 45, 0));
    std::vector<uint16_t> flags;
    for (int k = 0; k < object->knot_count; ++k)
        flags.push_back(object->knots[k].flags);
    EXPECT_EQ(add_spline_points(object, build, nullptr), 0);
    EXPECT_EQ(object->point_count, points);
    EXPECT_EQ(object->edge_count, edges);
    EXPECT_EQ(object->points[0].x, first.x);
    for (int k = 0; k < object->knot_count; ++k)
        EXPECT_EQ(object->knots[k].flags, flags[k]) << k;
    free_object(object, nullptr);
}

// An outline that crosses itself is told and leaves the object's mesh as it
// was, however its area sums.
TEST(AddSplinePoints, OutlineCrossingItselfKeepsThePreviousMesh)
{
    MessageRecorder messages;
    BevelExtrudeParams p;
    p.frontBevel = p.backBevel = BEVEL_NONE;
    const SplineBuild build = spline_build_from(p);
    Object* object = square_outline(50);
    ASSERT_EQ(add_spline_points(object, build, nullptr), 1);
    const std::vector<Vector> points(object->points, object->points + object->point_count);
    const int edges = object->edge_count, faces = object->face_count;
    const auto subgroups = subgroup_sizes(object);
    // The outline becomes a figure eight.
    Object* eight = polygon_outline({{0, 0}, {100, 100}, {100, 50}, {100, 0}, {0, 100}, {0, 50}});
    std::swap(object->knots, eight->knots);
    std::swap(object->knot_count, eight->knot_count);
    free_object(eight, nullptr);
    messages.clear();
    EXPECT_EQ(add_spline_points(object, build, nullptr), 0);
    EXPECT_EQ(messages.last_text(), "Error adding faces: check for intersecting splines");
    ASSERT_EQ(object->point_count, int(points.size()));
    EXPECT_EQ(0, std::memcmp(object->points, points.data(), points.size() * sizeof(Vector)));
    EXPECT_EQ(object->edge_count, edges);
    EXPECT_EQ(object->face_count, faces);
    EXPECT_EQ(subgroup_sizes(object), subgroups);
    free_object(object, nullptr);
}

TEST(AddSplinePoints, MeshMovesIntoTheObjectWithItsSubgroups)
{
    MessageRecorder messages;
    Object* object = square_outline(50);
    object->color[1] = 200;
    ASSERT_EQ(add_spline_points(object, spline_build_from(BevelExtrudeParams{}), nullptr), 1);
    EXPECT_EQ(object->point_count, 16); // Flat on both sides: four rings
    EXPECT_EQ(subgroup_sizes(object).size(), 5u);
    EXPECT_EQ(object->face_colors[0], 200);
    EXPECT_TRUE(object->flags & OBJ_CACHE_STALE);
    for (int e = 0; e < object->edge_count; ++e)
        EXPECT_EQ(object->edge_marks[e] & MARK_ALL_VIEWS, MARK_ALL_VIEWS);
    expect_closed_mesh(object);
    // Without closed outlines the mesh goes.
    object->knots[0].flags &= ~KNOT_HAS_NEXT;
    ASSERT_EQ(add_spline_points(object, spline_build_from(BevelExtrudeParams{}), nullptr), 1);
    EXPECT_EQ(object->point_count, 0);
    EXPECT_TRUE(list_is_empty(&object->subgroups));
    free_object(object, nullptr);
    // An object without knots is passed over.
    Object* axis = new_object();
    EXPECT_EQ(add_spline_points(axis, spline_build_from(BevelExtrudeParams{}), nullptr), 1);
    free_object(axis, nullptr);
}
