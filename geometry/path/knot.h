// What the fields of a knot mean, for the two kinds of knot chain.
//
// Path knots (flag bit 0 clear; motion paths) make cubic Hermite segments:
// the two end tangents are the knots' Y axes, both scaled by the handle
// length in the start knot's lengths[1], which is solved to equal the
// segment's arc length and serves as the segment length everywhere. The X
// and Z axes are the side axes of the knot's frame with their side lengths
// in lengths[0] and lengths[2].
//
// Spline knots (bit 0 set; outlines and text) make cubic Bezier segments:
// X is the unit direction of the incoming handle with its length in
// lengths[0], Z that of the outgoing handle with lengths[2], Y the tangent of
// the frame (the outline plane's normal). The spare word counts the extra
// points an outline generates along the segment that leaves the knot.
//
// Links are knot numbers. They come from files too, so a link is used only
// when its flag is set and its number lies inside the knot array.
#pragma once

#include "core/model/object.h"

#include <cstdint>

// Knot flag bits.
constexpr uint16_t KNOT_SPLINE = 0x0001;        // Bezier knot of an outline
constexpr uint16_t KNOT_HAS_PREV = 0x0002;      // prev is valid
constexpr uint16_t KNOT_HAS_NEXT = 0x0004;      // next is valid
constexpr uint16_t KNOT_LINKED = 0x0006;        // both neighbours
constexpr uint16_t KNOT_REVERSED = 0x0040;      // chain turned round by the extrusion
constexpr uint16_t KNOT_DISCONTINUOUS = 0x0080; // the two handles may differ in direction

// A knot number that stands for no knot.
constexpr uint16_t NO_KNOT = 32767;

// Indices into Knot::lengths.
constexpr int KNOT_SIDE_X = 0;  // path: side length along X; spline: incoming handle
constexpr int KNOT_SEGMENT = 1; // path: handle length = length of the segment that leaves
constexpr int KNOT_SIDE_Z = 2;  // path: side length along Z; spline: outgoing handle

inline bool knot_is_spline(const Knot* knot)
{
    return (knot->flags & KNOT_SPLINE) != 0;
}

// The knot's next or previous knot number, or -1 when it has none or the
// stored number lies outside 0..count-1.
inline int knot_next(const Knot* knot, int count)
{
    if (!(knot->flags & KNOT_HAS_NEXT) || knot->next >= count)
        return -1;
    return knot->next;
}

inline int knot_prev(const Knot* knot, int count)
{
    if (!(knot->flags & KNOT_HAS_PREV) || knot->prev >= count)
        return -1;
    return knot->prev;
}

// The knots an object really has: none when the array is missing.
inline int object_knot_count(const Object* object)
{
    return object && object->knots ? object->knot_count : 0;
}
