// Comparisons of vectors and triads for the math tests.
#pragma once

#include "core/kernel/axis_frame.h"

#include <gtest/gtest.h>

// Each component is checked on its own, so a failure names the coordinate.
inline void expect_vector_near(const Vector& actual, const Vector& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the X, Y and Z rows in turn with one shared tolerance.
inline void expect_axes_near(const Axes& actual, const Axes& expected, double tolerance)
{
    expect_vector_near(actual.X, expected.X, tolerance);
    expect_vector_near(actual.Y, expected.Y, tolerance);
    expect_vector_near(actual.Z, expected.Z, tolerance);
}

// Unit length and pairwise zero dot products make the triad orthonormal. The cross product then
// also fixes its handedness.
inline void expect_orthonormal(const Axes& axes, double tolerance)
{
    EXPECT_NEAR(vlength(&axes.X), 1.0, tolerance);
    EXPECT_NEAR(vlength(&axes.Y), 1.0, tolerance);
    EXPECT_NEAR(vlength(&axes.Z), 1.0, tolerance);
    EXPECT_NEAR(vdot(&axes.X, &axes.Y), 0.0, tolerance);
    EXPECT_NEAR(vdot(&axes.Y, &axes.Z), 0.0, tolerance);
    EXPECT_NEAR(vdot(&axes.Z, &axes.X), 0.0, tolerance);
    // Right-handed: X × Y = Z.
    Vector cross;
    vcross(&cross, &axes.X, &axes.Y);
    expect_vector_near(cross, axes.Z, tolerance);
}
