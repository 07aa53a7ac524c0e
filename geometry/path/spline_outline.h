// The working records of one extrusion build: the closed knot chains of a
// spline object sampled into outlines of 16.16 fixed-point points, oriented
// and nested into a tree (outer boundaries at odd depth, holes at even
// depth), ready for the caps (outline_caps.h) and the rings
// (spline_faces.h).
#pragma once

#include "core/model/object.h"
#include "geometry/path/outline_fixed.h"

#include <memory>
#include <vector>

// Outline point flags.
constexpr uint8_t OUTLINE_PRIMARY = 0x01; // a sampled point (not a bridge's copy)
constexpr uint8_t OUTLINE_CORNER = 0x02;  // lies on a discontinuous knot

struct OutlinePoint {
    FixedXZ at;
    float t;        // the curve parameter within its segment
    uint16_t knot;  // the segment's start knot
    uint16_t index; // the point's number among all outline points (a ring's point)
    uint8_t flags;
};

struct Outline {
    std::vector<OutlinePoint> points;
    std::vector<std::unique_ptr<Outline>> children;
    Outline* parent = nullptr;
    FixedXZ boxMin{0, 0};
    FixedXZ boxMax{0, 0};
    WideInt area = 0;    // absolute, in squared fixed-point units (twice the area)
    int orientation = 0; // 1: counter-clockwise in x-z (signed area >= 0)
    int depth = 0;       // the root 0, outer boundaries odd, holes even
    uint16_t firstKnot = 0;
};

using OutlineList = std::vector<std::unique_ptr<Outline>>;

// Appends the sample points of the spline segment from knot `knot` to knot
// `next` of the knot array: the start knot, then points spread by arc
// length and by turning, as many as the object's outline resolution asks.
// A segment of no length adds nothing. 0 after "error in 'add_pspnts()'",
// after a coordinate outside the outline range (a knot value that is no
// finite number among them), or past the element limit.
int add_pspnts(const Object* object, const Knot* knots, int knot, int next, Outline* outline);

// One outline per closed knot chain of the array, sampled segment by
// segment; bit 0x40 of the chain's knots is cleared. Open chains are left
// out; a chain whose links run into another chain's knots counts as open.
// False after a message of add_pspnts.
bool outlines_from_knots(const Object* object, Knot* knots, int count, OutlineList* out);

// Merges points that follow each other at one place (a corner mark kept),
// drops outlines that enclose nothing (fewer than two points, or all on one
// line), and gives each outline its box, area and orientation. An outline
// that crosses itself stays, even when its signed area sums to none, so
// that the caps can refuse it.
void prepare_outlines(OutlineList* outlines);

// Where a point lies against an outline: 1 inside, -1 outside, 0 on it, by
// the winding of the directions to its points. A winding that is no whole
// number shows "angle error in psinside_test()" and sets *failed.
int psinside_test(const Outline& outline, const FixedXZ& point, bool* failed);

// Builds the tree of the prepared outlines under root: each goes into the
// outline that contains it, outlines it contains move under it; then every
// outline at odd depth is turned clockwise and every one at even depth
// counter-clockwise, toggling bit 0x40 of its chain's knots when turned.
// False after "angle error in psinside_test()" or "reverse path error".
bool nest_outlines(OutlineList outlines, Outline* root, Knot* knots, int count);
