// Applique: the points of an object pushed in or out along the levels of a
// brush image, and the brush axes fitted around the object for each way of
// wrapping the brush.
#pragma once

#include "core/kernel/axis_frame.h"

#include <functional>

struct Object;

// Ways of wrapping the brush (the low two bits of its flags).
enum AppliqueWrap : int {
    APPLIQUE_FLAT = 0,       // flat in X and Z
    APPLIQUE_CYLINDER_X = 1, // cylinder around X
    APPLIQUE_CYLINDER_Z = 2, // cylinder around Z
    APPLIQUE_SPHERE_Z = 3,   // sphere around Z
};

// The object's extent in its own local coordinates, and the margin left
// around it per axis.
struct AppliqueBounds {
    Vector min{0, 0, 0};
    Vector max{0, 0, 0};
    Vector margin{0.1f, 0.1f, 0.1f};
};

// A sphere gives the cube of half-width size X; an object without points or
// a ground gives -size..+size per axis; otherwise the extent of its points.
// The margin is 0.001 of a positive extent (at least 0.001), else 0.1.
AppliqueBounds applique_bounds(const Object* object);

// Brush axes (position and size in the object's local coordinates, axes
// those of the object) fitted for the wrap method.
FrameSize fit_applique_axes(int wrap, const AppliqueBounds& bounds);

// The level of the brush at a world point (0 to 1); false when the point
// does not fall on the brush.
using AppliqueSampler = std::function<bool(const Vector& point, float* level)>;

// Moves every point that falls on the brush by (level - 0.5) · size Y of the
// brush along the wrap method's direction from the brush position (the
// brush Y axis reversed for flat; away from the X or Z axis for the
// cylinders; away from the position for the sphere). `axes` is the brush
// placement in world coordinates; with inverse the level is 1 - level. A
// point on the brush centre or axis has no direction and stays.
void applique_deform_points(Object* object, const FrameSize& axes, int wrap, bool inverse,
                            const AppliqueSampler& sample);
