/*
 * Fits brush axes around an object and pushes the object's points along the levels of a brush.
 * applique_bounds measures the object in its own local coordinates and adds a margin per axis.
 * fit_applique_axes turns those bounds into a brush position and size for one of the four wrap
 * methods, and applique_deform_points moves each point the sampler accepts. Both the fitting and
 * the deforming choose the method from the low two bits of wrap alone, so any higher flag bits
 * make no difference.
 */
#include "geometry/mesh/applique.h"

#include "core/model/object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float MIN_SIZE_Y = 0.001f;
constexpr float DEFAULT_SIZE = 32.0f;

double dot(const Vector& a, const double d[3])
{
    return a.x * d[0] + a.y * d[1] + a.z * d[2];
}

// Subtracts the projection of d on axis, so that only the part of d across the axis is left; the
// result is a true perpendicular only for an axis of unit length.
void remove_along(const Vector& axis, double d[3])
{
    const double t = dot(axis, d);
    d[0] -= t * axis.x;
    d[1] -= t * axis.y;
    d[2] -= t * axis.z;
}

// Example: an extent of 50 gives max(0.05, 0.001) = 0.05, an extent of 0.2 gives the floor of
// 0.001, and a zero extent (a flat object) gives 0.1, so the brush still reaches past the object.
float margin_of(float extent)
{
    return extent > 0 ? std::max(extent * 0.001f, 0.001f) : 0.1f;
}

} // namespace

AppliqueBounds applique_bounds(const Object* object)
{
    AppliqueBounds b;
    const uint16_t shape = object_shape(object);
    const Vector s = object->size;
    // A sphere is measured from size X alone, so all three axes span -X..X.
    if (shape == SHAPE_SPHERE) {
        b.min = Vector{-s.x, -s.x, -s.x};
        b.max = Vector{s.x, s.x, s.x};
    } else if (object->point_count == 0 || shape == SHAPE_GROUND) {
        b.min = Vector{-s.x, -s.y, -s.z};
        b.max = s;
    } else {
        // Each point is first taken into the object's local frame, so the box follows the object's
        // own axes and not the world's.
        for (int i = 0; i < object->point_count; ++i) {
            Vector p;
            world_to_local(&p, &object->frame, &object->points[i]);
            if (i == 0) {
                b.min = b.max = p;
                continue;
            }
            b.min = Vector{std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
            b.max = Vector{std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
        }
    }
    b.margin = Vector{margin_of(b.max.x - b.min.x), margin_of(b.max.y - b.min.y),
                      margin_of(b.max.z - b.min.z)};
    return b;
}

FrameSize fit_applique_axes(int wrap, const AppliqueBounds& b)
{
    FrameSize f{};
    // The axes are always the identity; only the origin and the size depend on the wrap, and any
    // size a method does not set keeps DEFAULT_SIZE.
    f.frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    f.frame.origin = Vector{0, 0, 0};
    f.size = Vector{DEFAULT_SIZE, DEFAULT_SIZE, DEFAULT_SIZE};
    const Vector e{b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z};
    const Vector c{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2};
    switch (wrap & 3) {
    case APPLIQUE_FLAT:
        // Example: bounds of -1..1 on each axis with a margin of 0.002 give the origin (-1.002,
        // -1.002, -1.002), size X and size Z 2.004, and size Y 1.
        f.frame.origin = Vector{b.min.x - b.margin.x, b.min.y - b.margin.y, b.min.z - b.margin.z};
        f.size.x = e.x + 2 * b.margin.x;
        f.size.z = e.z + 2 * b.margin.z;
        f.size.y = e.y / 2;
        break;
    case APPLIQUE_CYLINDER_X:
        f.frame.origin = Vector{b.min.x - b.margin.x, c.y, c.z};
        f.size.x = e.x + 2 * b.margin.x;
        // Size Y is the mean of the Y and Z extents halved, which is an average radius of the
        // cross-section: extents of 4 and 2 give 1.5.
        f.size.y = (e.y + e.z) / 4;
        break;
    case APPLIQUE_CYLINDER_Z:
        f.frame.origin = Vector{c.x, c.y, b.min.z - b.margin.z};
        f.size.z = e.z + 2 * b.margin.z;
        f.size.y = (e.x + e.y) / 4;
        break;
    default:
        f.frame.origin = c;
        // The sphere wrap sits at the centre, with size Y the mean of the three extents halved.
        f.size.y = (e.x + e.y + e.z) / 6;
        break;
    }
    // A near-flat object would give a size Y close to zero and so almost no push; such a size is
    // replaced by 1.
    if (f.size.y < MIN_SIZE_Y)
        f.size.y = 1.0f;
    return f;
}

void applique_deform_points(Object* object, const FrameSize& axes, int wrap, bool inverse,
                            const AppliqueSampler& sample)
{
    const Vector& o = axes.frame.origin;
    const Axes& a = axes.frame.axes;
    for (int i = 0; i < object->point_count; ++i) {
        Vector& p = object->points[i];
        float level = 0;
        if (!sample(p, &level))
            continue;
        // d starts as the point's offset from the brush position, and each wrap method then turns
        // it into the direction of the push.
        double d[3] = {double(p.x) - o.x, double(p.y) - o.y, double(p.z) - o.z};
        switch (wrap & 3) {
        case APPLIQUE_FLAT:
            // The flat wrap ignores the offset: every point moves along the reversed brush Y axis,
            // so the length below is that axis's length.
            d[0] = -a.Y.x;
            d[1] = -a.Y.y;
            d[2] = -a.Y.z;
            break;
        case APPLIQUE_CYLINDER_X:
            remove_along(a.X, d);
            break;
        case APPLIQUE_CYLINDER_Z:
            remove_along(a.Z, d);
            break;
        default:
            break;
        }
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // On the centre or the axis there is no direction to push along.
        if (!(length > 1e-12))
            continue;
        // The move is (v - 0.5) · size Y along the unit direction. Example: with size Y 2, a level
        // of 1 moves the point one unit along d, a level of 0 moves it one unit against d, and a
        // level of 0.5 leaves it where it is.
        const double v = inverse ? 1.0 - level : level;
        const double step = (v - 0.5) * axes.size.y / length;
        p.x = float(p.x + step * d[0]);
        p.y = float(p.y + step * d[1]);
        p.z = float(p.z + step * d[2]);
    }
}
