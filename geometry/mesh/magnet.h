// Magnetism: while the picked points of an object are dragged, unpicked
// points near them follow with a weight that falls off with their distance
// from the nearest initially picked point, along one of three curves.
#pragma once

#include "core/model/object.h"

#include <cstdint>
#include <vector>

enum MagnetCurve : int {
    MAGNET_CONE = 0,
    MAGNET_DOME = 1,
    MAGNET_BELL = 2,
};

// The weight of a gathered point at distance d, for a radius of influence
// (radius > 0) and a percent left at that radius: 1 at 0, percent / 100 at
// the radius. Always within 0..1, also for values the dialog would refuse.
double magnet_weight(int curve, double radius, double percentAtRadius, double d);

// The gather radius: the radius, or with random radius on minimum + (radius
// - minimum) × draw / 32768 for one draw (0..32767) of the C-runtime
// generator.
double magnet_gather_radius(double radius, double minimum, int randomRadius, int draw);

struct MagnetPoint {
    uint16_t point;
    float distance; // to the nearest initially picked point
};

// The unpicked points shown in any pane (view bits 0x02, 0x04, 0x08) within
// r of one of the k picked points, in index order, with their distance to
// the nearest picked point.
std::vector<MagnetPoint> gather_magnet_points(const Object* object, const uint16_t* picked, int k,
                                              double r);

// The offset of a gathered point: weight × offset, each component cut toward
// zero to a whole number, so that small drags leave distant points in place.
Vector magnet_offset(const Vector& offset, double weight);
