// Randomised slices of a box by a turned box, from a fixed seed: every run
// either gives valid parts whose pieces close up into A without B, A with B
// and A or B, or ends with one of the slice's messages and no result.
#include "geometry/mesh/slice.h"

#include "geometry/mesh/slice_steps.h"
#include "tests/geometry/mesh/slice_fixtures.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A box of half-size h around centre c, turned by the angles (radians).
struct TurnedBox {
    double c[3];
    double h;
    double axes[3][3];

    bool holds(const Vector& p) const
    {
        double d[3] = {p.x - c[0], p.y - c[1], p.z - c[2]};
        for (const auto& axis : axes) {
            double along = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2];
            if (std::abs(along) >= h)
                return false;
        }
        return true;
    }
};

TurnedBox turned_box(double cx, double cy, double cz, double h, double a, double b)
{
    TurnedBox box{{cx, cy, cz}, h, {}};
    double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // Turn about z by a, then about x by b.
    double x[3] = {ca, sa, 0}, y[3] = {-sa, ca, 0}, z[3] = {0, 0, 1};
    for (double* v : {x, y, z}) {
        double vy = v[1] * cb - v[2] * sb, vz = v[1] * sb + v[2] * cb;
        v[1] = vy;
        v[2] = vz;
    }
    for (int k = 0; k < 3; ++k) {
        box.axes[0][k] = x[k];
        box.axes[1][k] = y[k];
        box.axes[2][k] = z[k];
    }
    return box;
}

// The mesh of a turned box: the unit box's topology with moved corners.
ObjectPtr mesh_of(const TurnedBox& box)
{
    ObjectPtr mesh = make_box({-1, -1, -1}, {1, 1, 1});
    for (int i = 0; i < mesh->point_count; ++i) {
        Vector& p = mesh->points[i];
        double local[3] = {p.x * box.h, p.y * box.h, p.z * box.h};
        double world[3];
        for (int k = 0; k < 3; ++k)
            world[k] = box.c[k] + local[0] * box.axes[0][k] + local[1] * box.axes[1][k] +
                       local[2] * box.axes[2][k];
        p = Vector{float(world[0]), float(world[1]), float(world[2])};
    }
    return mesh;
}

// The piece's largest face: slivers along a cut line lie in both objects'
// sides at once.
int largest_face(const Object* piece)
{
    int best = 0;
    for (int f = 1; f < piece->face_count; ++f)
        if (face_area(piece, f) > face_area(piece, best))
            best = f;
    return best;
}

bool on_unit_box(const Object* piece)
{
    auto p = face_points(piece, largest_face(piece));
    for (int axis = 0; axis < 3; ++axis)
        for (float plane : {-1.0f, 1.0f}) {
            bool all = true;
            for (int k : p)
                // Cut points lie on the side to 1/65536.
                all = all && std::abs((&piece->points[k].x)[axis] - plane) < 3e-5f;
            if (all)
                return true;
        }
    return false;
}

TEST(SliceProperty, TurnedBoxesSliceIntoPiecesThatCloseUp)
{
    const std::set<std::string> known = {SLICE_MSG_TOO_CLOSE, SLICE_MSG_NO_POINT, SLICE_MSG_SPLIT,
                                         SLICE_MSG_SPLIT2, SLICE_MSG_SPLIT3};
    std::mt19937 random(20261212u);
    auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * double(random() % 1000003u) / 1000003.0;
    };
    int done = 0;
    const int trials = 150;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        // Drawn one by one: the order of a call's arguments is unspecified.
        double v[6];
        for (int k = 0; k < 3; ++k)
            v[k] = uniform(-1.2, 1.2);
        v[3] = uniform(0.3, 1.1);
        v[4] = uniform(0, 3.14);
        v[5] = uniform(0, 3.14);
        TurnedBox turned = turned_box(v[0], v[1], v[2], v[3], v[4], v[5]);
        auto a = make_box({-1, -1, -1}, {1, 1, 1});
        auto b = mesh_of(turned);
        Object* objects[] = {a.get(), b.get()};
        MessageRecorder messages;
        int outcome = -1;
        ObjectPtr parts(slice_objects(objects, 2, SliceHooks{}, &outcome));
        if (outcome != SLICE_OUTCOME_DONE) {
            EXPECT_EQ(outcome, SLICE_OUTCOME_FAILED);
            EXPECT_EQ(parts, nullptr);
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_TRUE(known.count(messages.last_text())) << messages.last_text();
            continue;
        }
        ++done;
        EXPECT_EQ(messages.count(), 0u);
        std::vector<const Object*> a_out, a_in, b_out, b_in;
        for (Node* n = parts->children.head; n->next; n = n->next) {
            const Object* piece = node_object(n);
            EXPECT_TRUE(part_is_valid(piece));
            Vector centre = face_centre(piece, largest_face(piece));
            bool in_a = std::abs(centre.x) < 1 && std::abs(centre.y) < 1 && std::abs(centre.z) < 1;
            if (on_unit_box(piece))
                (turned.holds(centre) ? a_in : a_out).push_back(piece);
            else
                (in_a ? b_in : b_out).push_back(piece);
        }
        auto closes = [](std::vector<const Object*> x, const std::vector<const Object*>& y) {
            x.insert(x.end(), y.begin(), y.end());
            return surfaces_close(x);
        };
        EXPECT_TRUE(closes(a_out, b_in));  // A without B
        EXPECT_TRUE(closes(a_in, b_in));   // A and B
        EXPECT_TRUE(closes(a_out, b_out)); // A or B
        double volume_a = 0, volume_b = 0, common = 0;
        for (const Object* p : a_out)
            volume_a += measure(p).volume;
        for (const Object* p : a_in) {
            volume_a += measure(p).volume;
            common += measure(p).volume;
        }
        for (const Object* p : b_out)
            volume_b += measure(p).volume;
        for (const Object* p : b_in) {
            volume_b += measure(p).volume;
            common += measure(p).volume;
        }
        EXPECT_NEAR(volume_a, 8.0, 1e-3);
        EXPECT_NEAR(volume_b, 8.0 * turned.h * turned.h * turned.h, 1e-3);
        EXPECT_GE(common, -1e-6);
        EXPECT_LE(common, std::min(8.0, volume_b) + 1e-6);
    }
    // Turned boxes seldom meet edge on edge: with this seed every run cuts.
    EXPECT_EQ(done, trials);
}

// Turned boxes whose edges pass closer to an edge of the other box than
// 1/65536: in the first two crossing points round to one place, in the second
// a crossing point rounds onto a face's diagonal. Either would give faces
// without area; the slice refuses instead.
TEST(SliceProperty, NearTouchesBelowTheGridAreRefused)
{
    const double cases[][6] = {
        {1.1360305919082243, -0.46645660063019811, 0.024068327795016664, 0.68154925535223398,
         2.2145913962258112, 3.1219199342401978},
        {0.033999498001505923, -0.63154970535088395, 0.97393507819476555, 0.34059267822196532,
         2.8249364851905443, 0.35008696973909081},
    };
    for (const auto& v : cases) {
        auto a = make_box({-1, -1, -1}, {1, 1, 1});
        auto b = mesh_of(turned_box(v[0], v[1], v[2], v[3], v[4], v[5]));
        Object* objects[] = {a.get(), b.get()};
        MessageRecorder messages;
        int outcome = -1;
        ObjectPtr parts(slice_objects(objects, 2, SliceHooks{}, &outcome));
        EXPECT_EQ(outcome, SLICE_OUTCOME_FAILED);
        EXPECT_EQ(parts, nullptr);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), SLICE_MSG_TOO_CLOSE);
    }
}

} // namespace
