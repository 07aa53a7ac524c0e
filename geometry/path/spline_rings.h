// The rings of an extrusion: the outlines moved out (or in) by a ring's
// width in the x-z plane. The knots are offset along their normals, the
// handles scaled with their segment's chord, and the ring's points found on
// the offset segments at the outline points' curve parameters.
#pragma once

#include "core/model/object.h"
#include "geometry/path/spline_outline.h"

#include <vector>

// The corner offset never exceeds the width times this.
constexpr double RING_CORNER_LIMIT = 1.414214;

// The outward normal of knot k in the x-z plane (unit, y 0), and the length
// it moves for a width of 1: 1 at a continuous knot; at a discontinuous knot
// with both links the sum of the two sides' normals, normalised, moved by
// 2 / |sum| (at most RING_CORNER_LIMIT); a spike (the sides opposite) uses
// the outgoing side alone. A side's direction is its handle's, of any
// length, 0 included; a handle without a direction takes the chord; with
// neither the normal is zero. Bit 0x40 turns the normal round.
void knot_offset_normal(const Knot* knots, int count, int k, Vector* normal, double* scale);

// The knots offset by `width`, each segment's handles scaled by the ratio
// of its new chord to its old one.
std::vector<Knot> offset_knots(const Knot* knots, int count, double width);

// Where an outline point lies on the (offset) knots: its segment at its
// curve parameter.
Vector ring_point(const Knot* knots, int count, const OutlinePoint& point);
