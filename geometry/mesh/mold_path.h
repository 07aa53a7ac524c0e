// The path an extrusion follows: a path object's knots, or any other
// object's edges taken in order as a chain of straight pieces; and the turn
// of a section's axes to the path's direction.
#pragma once

#include "core/model/object.h"

#include <vector>

// A snapshot of the path, so that an object may be extruded along its own
// edges.
struct MoldPath {
    bool knots = false;
    bool closed = false;
    double length = 0.0;
    std::vector<Knot> knot_list;      // knot paths
    std::vector<Vector> chain_points; // edge chains: the ends of each edge, two per edge
};

// Takes the path from the object: a path object (type flag 0x1000) by its
// knots, closed with flag 0x2000; any other by its edges in order, closed
// when the last edge ends where the first begins.
MoldPath make_mold_path(const Object* object);

// The position and unit direction at a distance along the path. For an open
// knot path, last asks for the last knot's frame.
void mold_path_at(const MoldPath& path, double distance, bool last, Vector* position,
                  Vector* direction);

// Alignment of the sections to the path.
enum MoldAlignment {
    MOLD_ALIGN_NONE = 0,
    MOLD_ALIGN_Y = 1,              // the sections' Y axis follows the path
    MOLD_ALIGN_Y_X_HORIZONTAL = 3, // and their X axis stays horizontal
};

// With no alignment the base axes are copied; else they are turned about
// Y × t by the angle between Y and t, so that Y becomes t; with X kept
// horizontal, and when the new Y's z lies strictly inside (-0.999, 0.999),
// X and Z are turned about Y until X has no z component, and both are
// negated when the new Y points against the base Z axis.
void align_section_axes(const Axes& base, Axes* out, const Vector& direction, int alignment);
