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
#include "tests/render/renderer/awkward_triangles.h"
#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using awkward::Corners;
using awkward::TRIANGLES;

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
