// The span and ground walk of the scanline renderer, and its sample shading
// built from the hit shading's steps.
#include "render/raster/scanline_host.h"

#include "core/model/object.h"
#include "render/raster/scan_buckets.h"
#include "render/renderer/render_records.h"
#include "render/renderer/renderer.h"
#include "render/shading/shading_math.h"

#include <cmath>

namespace {

// Distance a ray must travel before it may meet anything, so that a ray
// leaving a surface does not meet it again.
constexpr float WALK_EPSILON = 1e-3f;
// Slack of the inside test, in units of the triangle's heights.
constexpr double INSIDE_SLACK = 1e-5;

} // namespace

void CScanlineHost::SetUp(CRenderer* renderer, int resolveDepth, bool secondColour)
{
    owner = renderer;
    scene = TraceScene{};
    scene.ambient = v3(renderer->ambient[0], renderer->ambient[1], renderer->ambient[2]);
    const float(*g)[3] = renderer->gradient;
    scene.horizon = v3(g[0][0], g[0][1], g[0][2]);
    scene.zenith = v3(g[1][0], g[1][1], g[1][2]);
    scene.nadir = v3(g[2][0], g[2][1], g[2][2]);
    scene.zenithOn = renderer->skyGradient;
    scene.nadirOn = renderer->groundGradient;
    // Fog values: length, top height, bottom height, thickness.
    scene.fogOn = renderer->fogOn;
    scene.fogLength = renderer->fog[0];
    scene.fogTop = renderer->fog[1];
    scene.fogBottom = renderer->fog[2];
    scene.fogColor = v3(renderer->fogColor[0], renderer->fogColor[1], renderer->fogColor[2]);
    scene.globalBrush = renderer->globalBrush;
    scene.secondColorInUse = secondColour ? 1 : 0;
    scene.resolveDepth = resolveDepth;
    scene.lights = renderer->lights;
    scene.lightCount = static_cast<int32_t>(renderer->lightsSize / sizeof(Object*));
    scene.epsilon = WALK_EPSILON;
    grounds = renderer->grounds;
    groundCount = static_cast<int>(renderer->groundsSize / sizeof(Object*));
}

TraceRand& CScanlineHost::Random()
{
    return owner->traceRand;
}

bool CScanlineHost::Skipped(const TraceRay* ray, const void* item) const
{
    if (item == ray->skip.item)
        return true;
    for (int i = 0; i < skipCount; ++i)
        if (skips[i] == item)
            return true;
    return false;
}

void CScanlineHost::AddSkip(TraceRay* ray, const void* item, uint16_t kind)
{
    (void)ray;
    (void)kind;
    if (skipCount < MAX_SKIPS)
        skips[skipCount++] = item;
}

void CScanlineHost::ReleaseSkips(TraceRay* ray)
{
    (void)ray;
    skipCount = 0;
}

bool CScanlineHost::Walk(TraceRay* ray)
{
    if (ray->shadow)
        return false;
    const Vector& o = ray->origin;
    const Vector& d = ray->direction;
    float bestT = 0.0f;
    const void* best = nullptr;
    uint16_t bestKind = 0;
    // The first span, nearest first, whose triangle the ray meets.
    for (ScanSpan* s = walkSpans ? spans : nullptr; s; s = s->next) {
        const RenderFace* f = s->face;
        if (!f || f->kind == RFACE_SPHERE || Skipped(ray, f))
            continue;
        const double denom = vdot(&d, &f->normal);
        if (denom == 0.0)
            continue;
        Vector toA;
        vsub(&toA, &f->p[0], &o);
        const double t = vdot(&toA, &f->normal) / denom;
        if (!(t > WALK_EPSILON))
            continue;
        Vector p;
        vaddscaled(&p, &o, t, &d);
        Vector ap;
        vsub(&ap, &p, &f->p[0]);
        const double a = vdot(&ap, &f->p[1]);
        const double b = vdot(&ap, &f->p[2]);
        if (f->n <= 0.0f || f->m <= 0.0f || a < -INSIDE_SLACK * f->n || b < -INSIDE_SLACK * f->m ||
            a / f->n + b / f->m > 1.0 + INSIDE_SLACK)
            continue;
        bestT = static_cast<float>(t);
        best = f;
        bestKind = f->kind;
        hitA = static_cast<float>(a);
        hitB = static_cast<float>(b);
        break;
    }
    // A ground nearer than the face (or without one) wins.
    for (int i = 0; i < groundCount; ++i) {
        Object* g = grounds[i];
        if (Skipped(ray, g) || d.z == 0.0f)
            continue;
        const double t = (double(g->frame.origin.z) - o.z) / d.z;
        if (!(t > WALK_EPSILON) || (best && t >= bestT))
            continue;
        bestT = static_cast<float>(t);
        best = g;
        bestKind = SCAN_HIT_GROUND;
    }
    if (!best)
        return false;
    ray->hitItem = best;
    ray->hitKind = bestKind;
    ray->hitT = bestT;
    return true;
}

void CScanlineHost::DescribeHit(const TraceRay* ray, HitGeometry* out)
{
    if (ray->hitKind == SCAN_HIT_GROUND) {
        describe_ground_hit(static_cast<Object*>(const_cast<void*>(ray->hitItem)), out);
        return;
    }
    describe_face_hit(static_cast<const RenderFace*>(ray->hitItem), hitA, hitB, out);
}

// --- Sample shading ----------------------------------------------------------------

namespace {

// Straight on, no bending, through the same spans.
void transmit_straight_on(TraceRay* ray, void* context)
{
    auto* host = static_cast<CScanlineHost*>(context);
    TraceRay child;
    start_child_ray(&child, ray);
    child.skip.kind = ray->hitKind;
    child.direction = ray->direction;
    const bool spans = host->walkSpans;
    scanline_trace(&child, host);
    host->walkSpans = spans;
    ray->transmittedColor = child.color;
    ray->transmittedColor2 = child.color2;
}

// The mirrored ray sees only the grounds and the background.
void reflect_off_grounds(TraceRay* ray, void* context)
{
    auto* host = static_cast<CScanlineHost*>(context);
    TraceRay child;
    start_child_ray(&child, ray);
    child.skip.kind = ray->hitKind;
    const Vector& d = ray->direction;
    const Vector& n = ray->sample.normal;
    child.direction = d;
    vaddscaled(&child.direction, &d, -2.0 * vdot(&d, &n), &n);
    const bool spans = host->walkSpans;
    host->walkSpans = false;
    scanline_trace(&child, host);
    host->walkSpans = spans;
    ray->reflectedColor = child.color;
}

} // namespace

void scanline_trace(TraceRay* ray, CScanlineHost* host)
{
    // The lights cast no shadows: shadow rays see nothing here.
    shade_ray(ray, ChildTracing{false, transmit_straight_on, reflect_off_grounds, host});
}
