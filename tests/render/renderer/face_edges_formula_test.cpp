// The hit-test form of a face against the plain formula, value for value,
// on awkward corners (signed zeros, tiny, huge, NaN and infinite values,
// repeated and collinear points), in the default rounding mode and in the
// render's round-toward-zero mode; and the paired normalisation against
// normalising one vector at a time. A NaN may come out with either sign.
#include "core/kernel/vector.h"
#include "platform/base/rounding_guard.h"
#include "render/renderer/normalize_pair.h"
#include "render/renderer/render_records.h"
#include "tests/render/renderer/awkward_triangles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace {

using awkward::Corners;
using awkward::TRIANGLES;

// The hit-test form computed one normalisation at a time.
void formula_face_edges(RenderFace* face)
{
    Vector p0 = face->p[0];
    Vector a, b;
    vsub(&a, &face->p[1], &p0);
    vsub(&b, &face->p[2], &p0);
    Vector ua = a, ub = b;
    double la = vnormalize(&ua);
    double lb = vnormalize(&ub);
    Vector axb, bxa, u, v;
    vcross(&axb, &a, &ub);
    vcross(&u, &ub, &axb);
    vcross(&bxa, &b, &ua);
    vcross(&v, &ua, &bxa);
    double lu = vnormalize(&u);
    double lv = vnormalize(&v);
    Vector normal;
    if (lb >= la)
        normal = axb;
    else
        vneg(&normal, &bxa);
    vnormalize(&normal);
    face->p[1] = u;
    face->p[2] = v;
    face->normal = normal;
    face->n = static_cast<float>(lu);
    face->m = static_cast<float>(lv);
    if (lu < lv)
        face->k = static_cast<float>(-(lu / lv));
    else if (lu > 0.0)
        face->k = static_cast<float>(lv / lu);
    else
        face->k = 0.0f;
}

// Same bits, or both NaN.
bool same(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const Vector& a, const Vector& b)
{
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void expect_formula(const char* mode)
{
    for (std::size_t t = 0; t < std::size(TRIANGLES); ++t) {
        RenderFace got{}, want{};
        for (int k = 0; k < 3; ++k)
            got.p[k] = want.p[k] = TRIANGLES[t][k];
        compute_face_edges(&got);
        formula_face_edges(&want);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(same(got.p[k], want.p[k])) << mode << ": triangle " << t << " p" << k;
        EXPECT_TRUE(same(got.normal, want.normal)) << mode << ": triangle " << t << " normal";
        EXPECT_TRUE(same(got.n, want.n)) << mode << ": triangle " << t << " n";
        EXPECT_TRUE(same(got.m, want.m)) << mode << ": triangle " << t << " m";
        EXPECT_TRUE(same(got.k, want.k)) << mode << ": triangle " << t << " k";

        // Each corner-to-corner edge of the triangle, paired with the next.
        for (int k = 0; k < 3; ++k) {
            Vector a, b;
            vsub(&a, &TRIANGLES[t][(k + 1) % 3], &TRIANGLES[t][k]);
            vsub(&b, &TRIANGLES[t][(k + 2) % 3], &TRIANGLES[t][(k + 1) % 3]);
            Vector pa = a, pb = b;
            double la, lb;
            vnormalize_pair(&pa, &pb, &la, &lb);
            EXPECT_TRUE(same(la, vnormalize(&a)) && same(lb, vnormalize(&b)))
                << mode << ": triangle " << t << " edge pair " << k << " lengths";
            EXPECT_TRUE(same(pa, a) && same(pb, b))
                << mode << ": triangle " << t << " edge pair " << k << " units";
        }
    }
}

TEST(FaceEdgesFormulaTest, HitTestFormAndPairedNormalisingMatchTheFormula)
{
    expect_formula("round to nearest");
    RoundingGuard towardZero;
    expect_formula("round toward zero");
}

} // namespace
