// Corner normals of lone triangles against the angle-weighted formula,
// bit for bit, on awkward coordinates (signed zeros, tiny, huge, NaN and
// infinite values, repeated and collinear points), in the default rounding
// mode and in the render's round-toward-zero mode. A NaN may come out with
// either sign.
#include "core/kernel/vector.h"
#include "core/model/object.h"
#include "platform/base/rounding_guard.h"
#include "render/renderer/phong.h"
#include "render/renderer/render_records.h"
#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

using Corners = std::array<Vector, 3>;

// The normal of a corner that is alone in its fan: the unit edges from the
// corner, the unit normal of their cross product weighted by the corner's
// angle / 2 pi, made unit length again.
Vector lone_corner_normal(const Vector& p, const Vector& q, const Vector& r)
{
    Vector a, b, n;
    vsub(&a, &q, &p);
    vsub(&b, &r, &p);
    vnormalize(&a);
    vnormalize(&b);
    vcross(&n, &a, &b);
    double sine = vnormalize(&n);
    double weight = std::atan2(sine, vdot(&a, &b)) / (2.0 * M_PI);
    if (weight < 0.0)
        weight = 0.0;
    double sum[3] = {0, 0, 0};
    sum[0] += 1 * (n.x * weight);
    sum[1] += 1 * (n.y * weight);
    sum[2] += 1 * (n.z * weight);
    Vector normal;
    vset(&normal, sum[0], sum[1], sum[2]);
    vnormalize(&normal);
    return normal;
}

// Same bits, except that any NaN matches any NaN: which operand's NaN an
// operation passes on is the compiler's choice.
bool same_bits(const Vector& a, const Vector& b)
{
    const float x[3] = {a.x, a.y, a.z};
    const float y[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i)
        if (!(std::isnan(x[i]) && std::isnan(y[i])) && std::memcmp(&x[i], &y[i], sizeof(float)))
            return false;
    return true;
}

const Corners TRIANGLES[] = {
    {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},                 // axis-aligned, zero components
    {{{-0.0f, 0, -0.0f}, {0, -0.0f, 1}, {-0.0f, 1, 0}}}, // signed zeros
    {{{1, 2, 3}, {-4, 5.5f, -6}, {7, -8, 9.25f}}},       // general, mixed signs
    {{{0.1f, 0.2f, 0.3f}, {0.4f, 0.7f, 0.2f}, {0.9f, 0.1f, 0.6f}}},
    {{{1e-45f, 0, 0}, {0, 1e-45f, 0}, {0, 0, 1e-45f}}}, // denormals
    {{{1e-30f, -1e-30f, 2e-30f}, {3e-30f, 1e-30f, 0}, {0, 4e-30f, -1e-30f}}},
    {{{1e30f, 1e30f, 0}, {-1e30f, 1e30f, 0}, {0, -1e30f, 1e30f}}}, // huge
    {{{3e38f, 0, 0}, {-3e38f, 1, 0}, {0, 3e38f, -3e38f}}},         // differences overflow
    {{{1e20f, 1, 1}, {1e20f, 2, 1}, {1e20f, 1, 3}}},               // small steps on a huge offset
    {{{2, 2, 2}, {2, 2, 2}, {3, 1, 0}}},                           // two points at one place
    {{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}},                           // all at one place
    {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},                           // collinear
    {{{0, 0, 0}, {1, 1, 1}, {-2, -2, -2}}},                        // collinear, the angle straight
    {{{NAN_F, 0, 0}, {1, 0, 0}, {0, 1, 0}}},                       // NaN
    {{{0, 0, 0}, {1, -NAN_F, 0}, {0, 1, NAN_F}}},
    {{{INF, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, // infinite
    {{{-INF, 1, 2}, {INF, 0, 0}, {0, 1, 0}}},
    {{{1, 1, 0}, {1, 1, 1e-7f}, {1 + 1e-7f, 1, 0}}}, // a sliver
    {{{-7.5f, 65504, 0.5f}, {123456, -1, 1e-7f}, {0, 0, -0.0f}}},
};

// Every triangle of the table as one face of its own (no shared points), so
// that each corner is alone in its fan.
Object* lone_triangles()
{
    std::vector<Vector> points;
    std::vector<Triangle> triangles;
    for (const Corners& t : TRIANGLES) {
        const int at = static_cast<int>(points.size());
        points.insert(points.end(), t.begin(), t.end());
        triangles.push_back({at, at + 1, at + 2});
    }
    Object* o = make_mesh(points, triangles);
    o->properties[PROPERTY_PHONG] = 1;
    return o;
}

void expect_formula(const char* mode)
{
    Object* o = lone_triangles();
    ASSERT_EQ(setup_phongs(o, nullptr), 1);
    const CornerNormals* normals = object_corner_normals(o);
    ASSERT_NE(normals, nullptr);
    for (int f = 0; f < o->face_count; ++f) {
        uint16_t corner[3];
        ASSERT_TRUE(face_corner_points(o, f, corner));
        for (int k = 0; k < 3; ++k) {
            const Vector want =
                lone_corner_normal(o->points[corner[k]], o->points[corner[(k + 1) % 3]],
                                   o->points[corner[(k + 2) % 3]]);
            const Vector& got = normals[f].n[k];
            EXPECT_TRUE(same_bits(got, want))
                << mode << ": triangle " << f << " corner " << k << " got (" << got.x << ", "
                << got.y << ", " << got.z << ") want (" << want.x << ", " << want.y << ", "
                << want.z << ")";
        }
    }
    free_object_render_data(o);
    free_object(o, nullptr);
}

TEST(PhongCornerFormulaTest, LoneCornersMatchTheWeightedFormulaBitForBit)
{
    expect_formula("round to nearest");
    RoundingGuard towardZero;
    expect_formula("round toward zero");
}

} // namespace
