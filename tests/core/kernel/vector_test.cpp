/*
 * Tests for the vector helpers: arithmetic where the destination is also a source, cross and dot
 * products, lengths, normalizing, removing a component, Gram-Schmidt style orthonormalizing and
 * rotation about an axis.
 */
#include "core/kernel/vector.h"

#include "tests/core/math_test_support.h"

#include <gtest/gtest.h>

TEST(Vector, ArithmeticAllowsTheDestinationToBeASource)
{
    Vector a{1, 2, 3};
    Vector b{4, -5, 6};
    Vector v = a;
    vadd(&v, &v, &b);
    expect_vector_near(v, {5, -3, 9}, 0);
    vsub(&v, &v, &a);
    expect_vector_near(v, b, 0);
    vscale(&v, 0.5, &v);
    expect_vector_near(v, {2, -2.5f, 3}, 0);
    // a + (-2) * v = (1, 2, 3) - 2 * (2, -2.5, 3) = (-3, 7, -3).
    vaddscaled(&v, &a, -2.0, &v);
    expect_vector_near(v, {-3, 7, -3}, 0);
    vneg(&v, &v);
    expect_vector_near(v, {3, -7, 3}, 0);
    vcopy(&v, &a);
    expect_vector_near(v, a, 0);
}

TEST(Vector, ProductsAndLengths)
{
    Vector x{1, 0, 0};
    Vector y{0, 1, 0};
    Vector z;
    vcross(&z, &x, &y);
    expect_vector_near(z, {0, 0, 1}, 0);
    vcross(&z, &y, &x);
    expect_vector_near(z, {0, 0, -1}, 0);

    Vector a{1, 2, 3};
    Vector b{4, -5, 6};
    EXPECT_DOUBLE_EQ(vdot(&a, &b), 12.0);
    vcross(&a, &a, &b); // in place still gives a × b
    // (2*6 - 3*(-5), 3*4 - 1*6, 1*(-5) - 2*4) = (27, 6, -13).
    expect_vector_near(a, {27, 6, -13}, 0);

    Vector p{3, 4, 12};
    Vector q{0, 0, 0};
    EXPECT_DOUBLE_EQ(vlength(&p), 13.0);
    EXPECT_DOUBLE_EQ(vdist(&p, &q), 13.0);
}

TEST(Vector, NormalizeReturnsTheOldLengthAndLeavesZeroAlone)
{
    Vector v{0, 3, 4};
    EXPECT_DOUBLE_EQ(vnormalize(&v), 5.0);
    expect_vector_near(v, {0, 0.6f, 0.8f}, 1e-7);

    Vector zero{0, 0, 0};
    // A zero vector returns length 0 and is left as it is, with no division by zero.
    EXPECT_EQ(vnormalize(&zero), 0.0);
    expect_vector_near(zero, {0, 0, 0}, 0);
}

TEST(Vector, RemoveAxisReturnsTheRemovedComponent)
{
    Vector v{2, 3, 4};
    Vector axis{0, 1, 0};
    EXPECT_DOUBLE_EQ(vremove_axis(&v, &axis), 3.0);
    expect_vector_near(v, {2, 0, 4}, 0);
}

TEST(Vector, OrthonormalizeKeepsTheFirstDirection)
{
    Vector a{0, 0, 2};
    Vector b{1, 0, 1};
    Vector c{1, 1, 1};
    // a keeps its direction. b loses its component along a, leaving (1, 0, 0). c is what is left
    // perpendicular to both.
    axes_orthonormalize(&a, &b, &c);
    expect_vector_near(a, {0, 0, 1}, 1e-7);
    expect_vector_near(b, {1, 0, 0}, 1e-7);
    expect_vector_near(c, {0, 1, 0}, 1e-7);
}

TEST(Vector, RotateQuarterTurnAboutZ)
{
    Vector v{1, 0, 5};
    Vector axis{0, 0, 1};
    // The two numbers are the cosine and sine of the angle, so (0, 1) is a quarter turn. The
    // component along the axis, z = 5, is kept.
    vrotate(&v, &axis, 0.0, 1.0);
    expect_vector_near(v, {0, 1, 5}, 1e-7);
}
