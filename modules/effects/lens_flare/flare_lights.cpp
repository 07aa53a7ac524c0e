#include "modules/effects/lens_flare/flare_lights.h"

#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "modules/effects/lens_flare/flare_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Lamp word: the low two bits make a light; this bit leaves it out of flares.
constexpr uint16_t LAMP_KIND_BITS = 0x0003;
constexpr uint16_t LAMP_NO_FLARE = 0x0010;
// Lights this close to the camera plane, or behind it, get no flare.
constexpr double MIN_DEPTH = 0.0001;
constexpr double BYTE_TO_UNIT = 0.00392157;

// An object blocks light instead of filtering it when its shininess byte is
// set, as the renderers' shadows do.
bool is_opaque(const Object* o)
{
    return o->properties[PROPERTY_SHININESS] != 0;
}

// Multiplies the colour by a filter colour (bytes R, G, B); false when the
// colour became black, which ends the walk.
bool filter_by(Vector& colour, const uint8_t rgb[3], bool opaque)
{
    if (opaque || (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0)) {
        colour = Vector{0.0f, 0.0f, 0.0f};
        return false;
    }
    colour.x = float(colour.x * (rgb[0] * BYTE_TO_UNIT));
    colour.y = float(colour.y * (rgb[1] * BYTE_TO_UNIT));
    colour.z = float(colour.z * (rgb[2] * BYTE_TO_UNIT));
    return colour.x != 0.0f || colour.y != 0.0f || colour.z != 0.0f;
}

// Whether the segment from a to b passes through the triangle p, q, r
// (ends excluded).
bool segment_crosses_triangle(const Vector& a, const Vector& b, const Vector& p, const Vector& q,
                              const Vector& r)
{
    Vector d, e1, e2, h, s, k;
    vsub(&d, &b, &a);
    vsub(&e1, &q, &p);
    vsub(&e2, &r, &p);
    vcross(&h, &d, &e2);
    const double det = vdot(&e1, &h);
    if (std::fabs(det) < 1e-12)
        return false;
    const double inv = 1.0 / det;
    vsub(&s, &a, &p);
    const double u = vdot(&s, &h) * inv;
    if (u < 0.0 || u > 1.0)
        return false;
    vcross(&k, &s, &e1);
    const double v = vdot(&d, &k) * inv;
    if (v < 0.0 || u + v > 1.0)
        return false;
    const double t = vdot(&e2, &k) * inv;
    return t > 0.0 && t < 1.0;
}

// Whether the segment from a to b comes within radius of the centre.
bool segment_meets_sphere(const Vector& a, const Vector& b, const Vector& centre, double radius)
{
    Vector d, w;
    vsub(&d, &b, &a);
    vsub(&w, &centre, &a);
    const double dd = vdot(&d, &d);
    const double t = dd > 0.0 ? std::clamp(vdot(&w, &d) / dd, 0.0, 1.0) : 0.0;
    Vector nearest;
    vaddscaled(&nearest, &a, t, &d);
    return vdist(&nearest, &centre) <= std::fabs(radius);
}

// Filters the colour by every face of the mesh that the segment crosses;
// false once it is black.
bool filter_by_faces(Vector& colour, const Object* o, const Vector& a, const Vector& b)
{
    for (int f = 0; f < o->face_count; ++f) {
        int c[3];
        if (!face_corners(o, f, c))
            continue; // a face with a bad edge or point number crosses nothing
        if (!segment_crosses_triangle(a, b, o->points[c[0]], o->points[c[1]], o->points[c[2]]))
            continue;
        const uint8_t* rgb = o->face_filters ? o->face_filters + 3 * f : o->filter + 1;
        if (!filter_by(colour, rgb, is_opaque(o)))
            return false;
    }
    return true;
}

} // namespace

const Object* find_flare_camera(const List* objects)
{
    for (const Object* o = first_object(objects); o; o = next_object(o, objects))
        if (std::strncmp(o->name, "CAMERA", NAME_SIZE) == 0)
            return o;
    return nullptr;
}

Vector flare_visibility(const List* objects, const Object* camera, const Object* light)
{
    Vector colour{1.0f, 1.0f, 1.0f};
    const Vector& a = camera->frame.origin;
    const Vector& b = light->frame.origin;
    for (const Object* o = first_object(objects); o; o = next_object(o, objects)) {
        if (o == camera || o == light || o->fog_length != 0.0f)
            continue;
        bool lit = true;
        switch (object_shape(o)) {
        case SHAPE_PLAIN:
            lit = filter_by_faces(colour, o, a, b);
            break;
        case SHAPE_SPHERE:
            if (segment_meets_sphere(a, b, o->frame.origin, o->size.x))
                lit = filter_by(colour, o->filter + 1, is_opaque(o));
            break;
        case SHAPE_GROUND: {
            const double h = o->frame.origin.z;
            if ((h - a.z) * (h - b.z) < 0.0)
                lit = filter_by(colour, o->filter + 1, is_opaque(o));
            break;
        }
        default:
            break;
        }
        if (!lit)
            break;
    }
    return colour;
}

bool next_flare_light(FlareState& s)
{
    const Object* camera = s.camera;
    const Axes& axes = camera->frame.axes;
    const Object* o = s.light ? next_object(s.light, s.objects) : first_object(s.objects);
    for (; o; o = next_object(o, s.objects)) {
        if ((o->lamp & LAMP_KIND_BITS) == 0 || (o->lamp & LAMP_NO_FLARE) || o == camera)
            continue;
        Vector v;
        vsub(&v, &o->frame.origin, &camera->frame.origin);
        const double x = vdot(&v, &axes.X);
        const double depth = vdot(&v, &axes.Y);
        const double z = vdot(&v, &axes.Z);
        if (!(depth > MIN_DEPTH))
            continue;
        const Vector seen = flare_visibility(s.objects, camera, o);
        if (seen.x == 0.0f && seen.y == 0.0f && seen.z == 0.0f)
            continue;
        const float sx = float(camera->size.y / (camera->size.x * depth) * x);
        const float sy = float(camera->size.y / (camera->size.z * depth) * z);
        // A camera without a lens width or height sees no place for it.
        if (!std::isfinite(sx) || !std::isfinite(sy))
            continue;
        s.light = o;
        s.light_position = Vector{float(x), float(depth), float(z)};
        s.sx = sx;
        s.sy = sy;
        s.visibility[0] = seen.x;
        s.visibility[1] = seen.y;
        s.visibility[2] = seen.z;
        s.light_color[0] = o->intensity.x;
        s.light_color[1] = o->intensity.y;
        s.light_color[2] = o->intensity.z;
        s.off_axis = float(depth / vlength(&v));
        s.light_active = true;
        s.element_active = false;
        s.step = FLARE_HALO_STEP;
        return true;
    }
    s.light_active = false;
    return false;
}
