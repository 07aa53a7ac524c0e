// The four wrap methods of a brush: a point in the brush's axis frame
// becomes image coordinates (u, v) in 0..1, with Repeat and Mirror tiling.
#include "render/renderer/render_records.h"
#include "render/shading/map_usage.h"
#include "render/shading/sample_maps.h"
#include "render/shading/shading_math.h"

#include <cmath>

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double PI = 3.141592653589793;

struct Local {
    double x, y, z;
};

Local to_local(const RenderMap* map, const Vector* point)
{
    Vector p = sub3(*point, map->axes.frame.origin);
    const Axes& a = map->axes.frame.axes;
    return Local{dot3(p, a.X), dot3(p, a.Y), dot3(p, a.Z)};
}

// Fraction along a length: without Repeat the coordinate must lie in the
// size (its end included only where `endIncluded`); with Repeat the
// fractional part, mirrored on odd tiles with Mirror. `sign` becomes -1 on a
// mirrored tile.
bool length_fraction(double c, double size, uint16_t flags, bool endIncluded, double* out,
                     double* sign)
{
    *sign = 1.0;
    if (size == 0.0)
        return false;
    double q = c / size;
    if (!(flags & BRUSH_WRAP_REPEAT)) {
        if (q < 0.0 || q > 1.0 || (!endIncluded && q == 1.0))
            return false;
        *out = q;
        return true;
    }
    double whole = std::floor(q);
    double f = q - whole;
    if ((flags & BRUSH_WRAP_MIRROR) && std::fmod(std::fabs(whole), 2.0) == 1.0) {
        f = 1.0 - f;
        *sign = -1.0;
    }
    *out = f;
    return true;
}

// atan2(a, -b) / 2pi + 0.5 and its gradient (a B - b A) / (2pi (a^2 + b^2));
// on the axis 0.5 with no gradient.
double angle_coord(double a, double b, const Vector& A, const Vector& B, Vector* grad)
{
    double r2 = a * a + b * b;
    if (r2 == 0.0) {
        if (grad)
            *grad = zero3();
        return 0.5;
    }
    if (grad)
        *grad = scale3(sub3(scale3(B, a), scale3(A, b)), 1.0 / (TWO_PI * r2));
    return std::atan2(a, -b) / TWO_PI + 0.5;
}

// The shared body: `limits` applies the depth and radius tests (all usages
// but Altitude); grad pointers, when given, receive the gradients.
int coords(const RenderMap* map, const Vector* point, bool limits, float* u, float* v, Vector* gu,
           Vector* gv)
{
    const Local p = to_local(map, point);
    const Vector& size = map->axes.size;
    const Axes& ax = map->axes.frame.axes;
    uint16_t flags = map->flags;
    double sy = size.y;
    double fu, fv, sign;
    switch (flags & BRUSH_WRAP_METHOD) {
    case BRUSH_WRAP_FLAT: {
        if (limits && (p.y < 0.0 || p.y > sy))
            return 0;
        if (!length_fraction(p.x, size.x, flags, true, &fu, &sign))
            return 0;
        if (gu)
            *gu = scale3(ax.X, sign / size.x);
        if (!length_fraction(p.z, size.z, flags, true, &fv, &sign))
            return 0;
        if (gv)
            *gv = scale3(ax.Z, sign / size.z);
        break;
    }
    case BRUSH_WRAP_CYLINDER_X: {
        if (!length_fraction(p.x, size.x, flags, false, &fu, &sign))
            return 0;
        if (limits && !(p.y * p.y + p.z * p.z > sy * sy))
            return 0;
        if (gu)
            *gu = scale3(ax.X, sign / size.x);
        fv = angle_coord(p.z, p.y, ax.Z, ax.Y, gv);
        break;
    }
    case BRUSH_WRAP_CYLINDER_Z: {
        if (!length_fraction(p.z, size.z, flags, false, &fv, &sign))
            return 0;
        if (limits && !(p.x * p.x + p.y * p.y > sy * sy))
            return 0;
        if (gv)
            *gv = scale3(ax.Z, sign / size.z);
        fu = angle_coord(p.x, p.y, ax.X, ax.Y, gu);
        break;
    }
    default: { // sphere around Z
        double rho2 = p.x * p.x + p.y * p.y;
        double r2 = rho2 + p.z * p.z;
        if (limits && !(r2 > sy * sy))
            return 0;
        fu = angle_coord(p.x, p.y, ax.X, ax.Y, gu);
        if (rho2 == 0.0) {
            fv = limits ? std::atan2(p.z, 0.0) / PI + 0.5 : (p.z >= 0.0 ? 1.0 : 0.0);
            if (gv)
                *gv = zero3();
            if (gu)
                *gu = zero3();
        } else {
            double rho = std::sqrt(rho2);
            fv = std::atan2(p.z, rho) / PI + 0.5;
            if (gv) {
                Vector drho = scale3(add3(scale3(ax.X, p.x), scale3(ax.Y, p.y)), 1.0 / rho);
                *gv = scale3(sub3(scale3(ax.Z, rho), scale3(drho, p.z)), 1.0 / (PI * r2));
            }
        }
        break;
    }
    }
    *u = static_cast<float>(fu);
    *v = static_cast<float>(fv);
    return 1;
}

} // namespace

int brush_coords(const RenderMap* map, const Vector* point, float* u, float* v)
{
    return coords(map, point, map->usage != USAGE_ALTITUDE, u, v, nullptr, nullptr);
}

int brush_coords_with_gradient(const RenderMap* map, const Vector* point, float* u, float* v,
                               Vector* gradU, Vector* gradV)
{
    return coords(map, point, false, u, v, gradU, gradV);
}
