// The caps of an extrusion: every outer outline with its holes joined in by
// bridges, cut into triangles by ear clipping. The result names outline
// points by their number, so one cap serves the front and the back ring.
#pragma once

#include "geometry/path/spline_outline.h"

#include <cstdint>
#include <vector>

// A cap triangle: points a, b, c in order; its edges are a-b and b-c (two
// edges of the polygon when it was cut) and the diagonal c-a.
struct CapTriangle {
    uint16_t a, b, c;
};

struct CapEdge {
    uint16_t a, b;
};

struct CapMesh {
    std::vector<CapEdge> edges; // the bridges and diagonals, each once
    std::vector<CapTriangle> triangles;
};

// Caps the outer outlines under root, in child order, each after the outer
// outlines inside its holes. `nextPoint` gives each point number the number
// of the point after it on its outline (such an edge is no cap edge).
// False after "Error adding faces: check for intersecting splines".
bool build_caps(const Outline& root, const std::vector<uint16_t>& nextPoint, CapMesh* out);

// Whether any two edges of the outlines cross (psintersect), neighbouring
// edges of one outline aside: the caps of crossing outlines would overlap.
bool outlines_cross(const std::vector<const Outline*>& outlines);

// The score of a polygon corner for ear clipping, from the turn of its two
// neighbours (counter-clockwise polygons): a reflex corner -2, a straight
// point -1.5, a spike (or a neighbour on the point) 1, else the cosine of
// the corner angle.
double corner_score(const FixedXZ& previous, const FixedXZ& point, const FixedXZ& next);
