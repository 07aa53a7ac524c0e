// What each brush usage and each texture does to a shading sample, in the
// order of the object's map list.
#include "render/shading/sample_maps.h"

#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "render/brushes/brush_image.h"
#include "render/modules/texture_loader.h"
#include "render/renderer/map_subgroups.h"
#include "render/renderer/render_records.h"
#include "render/shading/map_usage.h"
#include "render/shading/shading_math.h"
#include "render/shading/trace_ray.h"

#include <cmath>
#include <cstring>

// The Usage page's order: Color, Reflect, Filter, Specular, Ambient,
// Environment, Stencil, Altitude, Hardness, Roughness, Shiny, Bright,
// Refr. Index, Fog Length.
const uint16_t usage_code_of_position[BRUSH_USAGE_COUNT] = {0, 1, 2, 5, 12, 4,  13,
                                                            3, 6, 7, 9, 10, 11, 8};
// The inverse of the table above: usage_position_of_code[usage_code_of_position[p]] == p for every
// position. For example, position 7 holds code 3 (Altitude), and code 3 maps back to position 7.
const uint16_t usage_position_of_code[BRUSH_USAGE_COUNT] = {0, 1,  2,  7,  5,  3, 8,
                                                            9, 13, 10, 11, 12, 4, 6};

namespace {

// Whether the map acts on the hit face: maps limited to a subgroup act only
// on its faces.
bool map_reaches_face(const TraceRay* ray, const RenderMap* map)
{
    // Subgroup number 0 means the map is not limited and acts on every hit.
    if (!map->subgroup)
        return true;
    const HitGeometry* hit = ray->hit;
    // A limited map needs a face hit, so spheres and grounds (face -1) never receive it.
    if (!hit || hit->face < 0)
        return false;
    const Subgroup* subgroup = find_subgroup_by_index(hit->object, map->subgroup);
    return subgroup && subgroup_has_face(subgroup, hit->face);
}

// Every usage but Ambient blends toward the brush value by the mix; a mix of
// 1.0 replaces exactly.
float mixed(float old, float value, float mix)
{
    // With a full mix the result is the brush value bit for bit, with no trip through the blend
    // arithmetic. Otherwise, for example, old 0.2, value 1.0 and mix 0.5 give 0.6.
    if (mix == 1.0f)
        return value;
    return static_cast<float>(old + (double(value) - old) * mix);
}

void mix_colour(Vector* old, const Vector& value, float mix)
{
    old->x = mixed(old->x, value.x, mix);
    old->y = mixed(old->y, value.y, mix);
    old->z = mixed(old->z, value.z, mix);
}

// A stencil hole: the surface lets everything behind it through.
void make_hole(ShadeSample* s)
{
    s->filter = Vector{1.0f, 1.0f, 1.0f};
    s->refraction = 1.0f;
    s->color = zero3();
    s->reflect = zero3();
    s->specular = zero3();
    s->brightness = 0.0f;
    s->shininess = 0.0f;
    s->fogLength = 0.0f;
    s->hardness = 0.0f;
    s->roughness = 0.0f;
}

void evaluate_texture(ShadeSample* s, const Vector& point, const RenderMap* map)
{
    // A texture map without a module or an evaluate entry leaves the sample unchanged.
    const TextureModule* module = map->module;
    if (!module || !module->evaluate)
        return;
    // Brings the point into the map's frame: its offset from the frame origin, projected on each
    // of the three axes.
    Vector p = sub3(point, map->axes.frame.origin);
    const Axes& ax = map->axes.frame.axes;
    const float local[3] = {static_cast<float>(dot3(p, ax.X)), static_cast<float>(dot3(p, ax.Y)),
                            static_cast<float>(dot3(p, ax.Z))};
    TextureAxes axes;
    static_assert(sizeof(TextureAxes) == sizeof(FrameSize), "same fifteen floats");
    // The texture's axes are a byte copy of the map's FrameSize, so the two layouts must agree;
    // the static_assert above checks only their sizes.
    std::memcpy(&axes, &map->axes, sizeof axes);
    TextureParams params; // the module works on its own copy
    static_assert(sizeof params.values == sizeof map->params);
    std::memcpy(params.values, map->params, sizeof params.values);
    // A partial mix keeps the sample as it was, so that blend_sample_back can pull the module's
    // changes back by 1 - mix. For example, mix 0.25 gives weight 0.75, and a colour moved from
    // 0.2 to 1.0 ends at 0.4.
    const bool blend = map->mix != 1.0f;
    ShadeSample saved;
    if (blend)
        saved = *s;
    module->evaluate(&params, texture_sample(s), local, &axes);
    if (blend)
        blend_sample_back(s, &saved, 1.0f - map->mix);
}

} // namespace

Vector map_sample_point(const TraceRay* ray, const RenderMap* map)
{
    const ShadeSample& s = ray->sample;
    const HitGeometry* hit = ray->hit;
    // Falls back to the hit point when the map has no rest points, there is no hit, the hit is not
    // on a face, or any corner index is past the rest point list.
    if (!map->points || !hit || hit->face < 0)
        return s.point;
    for (uint16_t corner : hit->cornerPoints)
        if (corner >= map->point_count)
            return s.point;
    const Vector& p0 = map->points[hit->cornerPoints[0]];
    const Vector& p1 = map->points[hit->cornerPoints[1]];
    const Vector& p2 = map->points[hit->cornerPoints[2]];
    // The rest point is the corner at index 0 weighted by 1 - a - b, with a and b on the other two
    // corners. For example, a = 0.2 and b = 0.3 give the weights 0.5, 0.2 and 0.3.
    double w0 = 1.0 - s.a - s.b;
    return v3(w0 * p0.x + s.a * p1.x + s.b * p2.x, w0 * p0.y + s.a * p1.y + s.b * p2.y,
              w0 * p0.z + s.a * p1.z + s.b * p2.z);
}

void apply_maps_at_sample(TraceRay* ray)
{
    CTraceHost* host = ray->tracer;
    ShadeSample& s = ray->sample;
    // The scratch block is fetched and zeroed before the hit check, so it is cleared even when
    // nothing was hit.
    s.scratch = host->SampleScratch();
    if (s.scratch)
        std::memset(s.scratch, 0, SAMPLE_SCRATCH_BYTES);
    if (!ray->hit)
        return;
    const List* maps = object_render_maps(ray->hit->object);
    // The walk stops at the node whose next is null, so that last node is never treated as a map.
    // Maps run in list order, and each one acts on what the earlier ones left.
    for (Node* n = maps->head; n->next; n = n->next) {
        const RenderMap* map = node_render_map(n);
        // Environment brushes do not change the sample; environment_brush_lookup applies them to
        // the reflected colour.
        if (map->kind == RMAP_BRUSH && map->usage == USAGE_ENVIRONMENT)
            continue;
        if (!map_reaches_face(ray, map))
            continue;
        // Brushes branch on their usage. A texture runs here only without the light bit, because
        // apply_light_textures evaluates light textures on a light's colour.
        if (map->kind == RMAP_BRUSH) {
            if (map->usage == USAGE_ALTITUDE)
                apply_altitude_brush(ray, map);
            else
                apply_brush_at_sample(ray, map);
        } else if (!(map->flags & TEXTURE_LIGHT)) {
            apply_texture_at_sample(ray, map);
        }
    }
}

void apply_brush_at_sample(TraceRay* ray, const RenderMap* map)
{
    ShadeSample& s = ray->sample;
    Vector point = map_sample_point(ray, map);
    float u, v;
    // When brush_coords reports the point outside the brush's limits, the sample is left
    // unchanged.
    if (!brush_coords(map, &point, &u, &v))
        return;
    Vector rgb;
    const int mask = brush_bilinear(map->brush, &rgb, u, v, map->flags);
    // A Stencil brush with a nonzero genlock mask byte punches a hole. The check comes before the
    // genlock test, so the hole wins even when the genlock flag is also set.
    if (map->usage == USAGE_STENCIL && mask) {
        make_hole(&s);
        return;
    }
    // With genlock on, texels carrying a mask byte leave the sample unchanged.
    if ((map->flags & BRUSH_USE_GENLOCK) && mask)
        return;
    const float mix = map->mix;
    // Scalar usages read only the red channel of the brush colour.
    const float value = rgb.x;
    switch (map->usage) {
    // Stencil texels without a mask byte colour the surface like a Color brush.
    case USAGE_COLOR:
    case USAGE_STENCIL:
        mix_colour(&s.color, rgb, mix);
        break;
    case USAGE_REFLECT:
        mix_colour(&s.reflect, rgb, mix);
        break;
    case USAGE_FILTER:
        mix_colour(&s.filter, rgb, mix);
        break;
    case USAGE_SPECULAR:
        mix_colour(&s.specular, rgb, mix);
        break;
    case USAGE_HARDNESS:
        // Hardness is kept in 0..255, so the 0..1 brush value is scaled up; a value of 0.5 gives
        // 127.5 before mixing.
        s.hardness = mixed(s.hardness, value * 255.0f, mix);
        break;
    case USAGE_ROUGHNESS:
        s.roughness = mixed(s.roughness, value, mix);
        break;
    case USAGE_FOG_LENGTH:
        s.fogLength =
            mixed(s.fogLength,
                  static_cast<float>(map->from + (double(map->to) - map->from) * value), mix);
        break;
    case USAGE_SHINY:
        s.shininess = mixed(s.shininess, value, mix);
        break;
    case USAGE_BRIGHT:
        s.brightness = mixed(s.brightness, value, mix);
        break;
    case USAGE_REFRACTION:
        // The brush value maps 0..1 onto a refractive index of 1.0..3.55; a value of 0.5 gives
        // 2.275.
        s.refraction = mixed(s.refraction, static_cast<float>(1.0 + value * 2.55), mix);
        break;
    case USAGE_AMBIENT:
        // Ambient adds the brush colour scaled by the mix instead of blending toward it, so
        // several Ambient brushes accumulate.
        s.ambient = madd3(s.ambient, mix == 1.0f ? 1.0 : mix, rgb);
        break;
    default: // altitude and environment have routines of their own
        break;
    }
}

int environment_brush_lookup(TraceRay* ray)
{
    if (!ray->hit)
        return 0;
    const List* maps = object_render_maps(ray->hit->object);
    // Only the first Environment brush that reaches the hit face is used; the function returns as
    // soon as it is found.
    for (Node* n = maps->head; n->next; n = n->next) {
        const RenderMap* map = node_render_map(n);
        if (map->kind != RMAP_BRUSH || map->usage != USAGE_ENVIRONMENT ||
            !map_reaches_face(ray, map))
            continue;
        const Vector& d = ray->direction;
        const Vector& nrm = ray->sample.normal;
        // Mirrors the ray direction about the shading normal, r = d - 2(d·n)n, and looks that
        // direction up in the brush's sphere map.
        Vector r = madd3(d, -2.0 * dot3(d, nrm), nrm);
        sphere_map_lookup(map->brush, &ray->reflectedColor, &r);
        return 1;
    }
    return 0;
}

void apply_altitude_brush(TraceRay* ray, const RenderMap* map)
{
    ShadeSample& s = ray->sample;
    // Without a brush image there are no slopes to read, and the normal stays as it is.
    if (!map->brush)
        return;
    Vector point = map_sample_point(ray, map);
    float u, v;
    Vector gu, gv;
    if (!brush_coords_with_gradient(map, &point, &u, &v, &gu, &gv))
        return;

    // A tangent: the normal with its smallest component zeroed and the other
    // two swapped, one of them negated; the second tangent across both.
    const Vector& n = s.normal;
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    Vector t1;
    // Zeroing the smallest component of the normal keeps t1 well away from zero length, and t1 is
    // perpendicular to n. For example, n = (0,0,1) gives t1 = (0,-1,0) and t2 = (1,0,0).
    if (ax <= ay && ax <= az)
        t1 = v3(0.0, -double(n.z), n.y);
    else if (ay <= az)
        t1 = v3(n.z, 0.0, -double(n.x));
    else
        t1 = v3(-double(n.y), n.x, 0.0);
    t1 = unit3(t1);
    Vector t2 = cross3(n, t1);
    // The tangents the gradients are measured along, in the brush's space.
    Vector m1 = t1, m2 = t2;
    double s1 = 1.0, s2 = 1.0;

    // With rest points the brush lives in the rest shape: carry the tangents
    // through the face's edges into it and keep how much they stretch.
    const HitGeometry* hit = ray->hit;
    // Without rest points, or when any corner index is out of range for either point list, the
    // world tangents are used with a stretch of 1.
    if (map->points && hit && hit->face >= 0 && hit->object && hit->object->points) {
        const Object* object = hit->object;
        bool valid = true;
        for (uint16_t corner : hit->cornerPoints)
            valid = valid && corner < map->point_count && corner < object->point_count;
        if (valid) {
            const Vector* w = object->points;
            const Vector* r = map->points;
            const uint16_t* c = hit->cornerPoints;
            Vector e1 = sub3(w[c[1]], w[c[0]]), e2 = sub3(w[c[2]], w[c[0]]);
            Vector r1 = sub3(r[c[1]], r[c[0]]), r2 = sub3(r[c[2]], r[c[0]]);
            double g11 = dot3(e1, e1), g12 = dot3(e1, e2), g22 = dot3(e2, e2);
            // This is the determinant of the face edges' Gram matrix. It is zero for a degenerate
            // face, which keeps the world tangents.
            double det = g11 * g22 - g12 * g12;
            if (det != 0.0) {
                auto carry = [&](const Vector& t, double* scale) {
                    double b1 = dot3(t, e1), b2 = dot3(t, e2);
                    // Solves for the edge combination alpha e1 + beta e2 whose dot products with
                    // e1 and e2 match those of t, then builds the same combination from the rest
                    // edges. The length of that rest vector is how far the unit tangent stretches.
                    double alpha = (b1 * g22 - b2 * g12) / det;
                    double beta = (b2 * g11 - b1 * g12) / det;
                    Vector rest = add3(scale3(r1, alpha), scale3(r2, beta));
                    *scale = std::sqrt(dot3(rest, rest));
                    return unit3(rest);
                };
                m1 = carry(t1, &s1);
                m2 = carry(t2, &s2);
            }
        }
    }

    const BrushBumpMap* slopes = brush_slope_map(map->brush, map->flags);
    float sx, sy;
    const bool topDown = map->brush->image && map->brush->image->dib.IsTopDown();
    brush_slopes_bilinear(slopes, topDown, u, v, map->flags, &sx, &sy);
    // Inverse Video flips the slopes, so raised areas of the image become dents.
    if (map->flags & BRUSH_INVERSE_VIDEO) {
        sx = -sx;
        sy = -sy;
    }
    // The bump strength is the map's Y size scaled by the mix; a mix of 0 leaves the normal
    // unchanged apart from renormalising.
    const double h = double(map->axes.size.y) * map->mix;
    // Each tilt is the slope's change along the rest-space tangent: the two image slopes weighted
    // by how fast u and v change along that tangent, times its stretch.
    const double f1 = (sx * dot3(gu, m1) * s1 + sy * dot3(gv, m1) * s1) * h;
    const double f2 = (sx * dot3(gu, m2) * s2 + sy * dot3(gv, m2) * s2) * h;
    // The bump tilts the world normal along the world tangents.
    s.normal = unit3(sub3(n, add3(scale3(t1, f1), scale3(t2, f2))));
}

void apply_texture_at_sample(TraceRay* ray, const RenderMap* map)
{
    evaluate_texture(&ray->sample, map_sample_point(ray, map), map);
}

void apply_light_textures(TraceRay* ray, Object* light, Vector* colour)
{
    const List* maps = object_render_maps(light);
    for (Node* n = maps->head; n->next; n = n->next) {
        const RenderMap* map = node_render_map(n);
        if (map->kind != RMAP_TEXTURE || !(map->flags & TEXTURE_LIGHT))
            continue;
        // The light's colour stands in the sample's colour; the rest of the
        // sample is the lit surface's.
        ShadeSample sample = ray->sample;
        sample.color = *colour;
        // The texture is evaluated at the hit point itself, without going through map_sample_point
        // and its rest points.
        evaluate_texture(&sample, ray->sample.point, map);
        *colour = sample.color;
    }
}

void blend_sample_back(ShadeSample* s, const ShadeSample* saved, float weight)
{
    auto back3 = [weight](Vector* now, const Vector& old) {
        // A triple is blended back only if some component differs from the saved one; returning
        // true lets the caller renormalise the normal.
        if (now->x == old.x && now->y == old.y && now->z == old.z)
            return false;
        *now = v3(now->x + (double(old.x) - now->x) * weight,
                  now->y + (double(old.y) - now->y) * weight,
                  now->z + (double(old.z) - now->z) * weight);
        return true;
    };
    auto back1 = [weight](float* now, float old) {
        if (*now != old)
            *now = static_cast<float>(*now + (double(old) - *now) * weight);
    };
    // A partly restored normal is no longer unit length, so it is normalised again.
    if (back3(&s->normal, saved->normal))
        s->normal = unit3(s->normal);
    back3(&s->color, saved->color);
    back3(&s->reflect, saved->reflect);
    back3(&s->filter, saved->filter);
    back3(&s->specular, saved->specular);
    // The point, the ambient addition and the host words are never blended back; only the groups
    // listed here are.
    back1(&s->fogLength, saved->fogLength);
    back1(&s->shininess, saved->shininess);
    back1(&s->hardness, saved->hardness);
    back1(&s->refraction, saved->refraction);
    back1(&s->brightness, saved->brightness);
    back1(&s->roughness, saved->roughness);
}
