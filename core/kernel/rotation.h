// Conversions between axis triads, rotation vectors and alignment angles, and
// the rotation-based blends used by alignment, path following, morphing and
// state blending. A rotation vector points along the rotation axis and is as
// long as the angle in radians (0..pi); angles triples are in degrees.
#pragma once

#include "core/kernel/axis_frame.h"

// The rotation that turns the identity triad into axes; the zero vector for
// no turn.
void axes_to_rotation(Vector* dst, const Axes* axes);

// The triad turned by the rotation vector; identity for a zero vector.
void rotation_to_axes(Axes* dst, const Vector* rotation);

// Alignment angles (degrees) of a triad, and the triad of three angles.
void axis_to_angles(Vector* dst, const Axes* axes);
void angles_to_axis(Axes* dst, const Vector* angles);

// Triad a turned toward b by the fraction t of their relative rotation
// (orthonormalised Y, Z, X).
void axes_interpolate(Axes* dst, const Axes* a, const Axes* b, double t);

// Direction turned from a toward b by t, with the length blended linearly.
void vector_slerp(Vector* dst, const Vector* a, const Vector* b, double t);
