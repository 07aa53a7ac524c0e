/*
 * CFakeTracer stands in for the trace host. Tests build objects, spheres, planes and point lights
 * on it. The shading code then calls Walk to find the nearest hit by testing every item,
 * DescribeHit to turn that hit into geometry, and AddSkip and ReleaseSkips to mark items a given
 * ray must not meet at its start. Lights live in a vector whose data pointer is copied into the
 * scene after each addition. Objects and lights made here are freed in the destructor, while maps
 * and subgroups stay with the tests.
 */
#include "shading_fixtures.h"

#include "render/shading/shading_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CFakeTracer::CFakeTracer()
{
    // Defaults that single tests override, as the glass test does by setting resolveDepth to 1.
    scene.resolveDepth = 4;
    scene.epsilon = 1e-3f;
}

CFakeTracer::~CFakeTracer()
{
    // Maps and subgroups belong to the tests: forget them before freeing.
    for (auto* list : {&objects_, &lights_})
        for (Object* o : *list) {
            // Emptying both lists first keeps free_object away from nodes it does not own. Render
            // maps live in the tests, and subgroups live in subgroups_, which is destroyed only
            // after this body runs.
            list_new(&o->extra_maps);
            list_new(&o->subgroups);
            free_object(o, nullptr);
        }
}

Object* CFakeTracer::AddObject()
{
    Object* o = new_object();
    // Only channels 1 to 3 are set; channel 0 keeps whatever new_object gave it.
    o->color[1] = o->color[2] = o->color[3] = 255;
    objects_.push_back(o);
    return o;
}

void CFakeTracer::AddSphere(Object* object, Vector centre, float radius)
{
    // A sphere's normal stays zero; Walk and DescribeHit read it only for planes.
    items_.push_back(FakeItem{object, true, centre, radius, {}});
}

void CFakeTracer::AddPlane(Object* object, Vector point, Vector normal, float radius)
{
    // The normal is made unit here because the plane test in Walk and the normal passed on by
    // DescribeHit both take it as unit.
    items_.push_back(FakeItem{object, false, point, radius, unit3(normal)});
}

Object* CFakeTracer::AddLight(Vector position, Vector intensity, uint16_t lamp)
{
    Object* o = new_object();
    o->lamp = lamp;
    o->frame = identity_frame();
    o->frame.origin = position;
    o->intensity = intensity;
    lights_.push_back(o);
    // push_back may move the vector's storage, so the scene's pointer and count are refreshed
    // after every light to keep them from pointing at freed memory.
    UpdateLights();
    return o;
}

void CFakeTracer::UpdateLights()
{
    scene.lights = lights_.data();
    scene.lightCount = static_cast<int32_t>(lights_.size());
}

void CFakeTracer::AddMap(Object* object, RenderMap* map)
{
    // Only the node is linked, so the map must outlive any trace through this object.
    list_add_tail(object_render_maps(object), &map->node);
}

void CFakeTracer::AddSubgroupFace(Object* object, uint16_t index, int face)
{
    auto own = std::make_unique<OwnSubgroup>();
    std::memcpy(own->subgroup.name, &index, sizeof index); // the prepared form
    // Sets bit `face` in the 8 bytes of `bits`, so face must lie in 0..63. For example, face 10
    // sets bit 2 of byte 1.
    reinterpret_cast<uint8_t*>(own->bits)[face / 8] |= uint8_t(1u << (face % 8));
    own->subgroup.faces = own->bits;
    own->subgroup.face_count = 4;
    list_add_tail(&object->subgroups, &own->subgroup.node);
    // Each subgroup is held by unique_ptr, so its address, and the node linked into the object's
    // list, stays put as the vector grows.
    subgroups_.push_back(std::move(own));
}

bool CFakeTracer::Walk(TraceRay* ray)
{
    ++walks;
    // Starts far beyond any scene distance, so the first real hit always replaces it.
    double best = 1e30;
    const FakeItem* found = nullptr;
    for (const FakeItem& item : items_) {
        // An item the ray starts on or has passed is met again only well
        // away from the start (a refracted ray leaving a sphere).
        bool skipped = ray->skip.item == &item;
        // A pair recorded through AddSkip for this very ray counts as well as the ray's own skip
        // item.
        for (auto& s : skips_)
            skipped = skipped || (s.first == ray && s.second == &item);
        // A skipped item must be met beyond 1e-3; any other item may be met at any t above 0.
        const double minT = skipped ? 1e-3 : 0.0;
        double t = -1.0;
        if (item.sphere) {
            Vector oc = sub3(ray->origin, item.centre);
            // With a unit direction, the hit distances solve t² + 2bt + c = 0, giving -b ± √(b² −
            // c). For a ray from the origin along +Y and a unit sphere at (0,5,0): b = -5, c = 24,
            // disc = 1, so t0 = 4 and t1 = 6.
            double b = dot3(oc, ray->direction);
            double c = dot3(oc, oc) - double(item.radius) * item.radius;
            double disc = b * b - c;
            if (disc < 0.0)
                continue;
            double r = std::sqrt(disc);
            double t0 = -b - r, t1 = -b + r;
            // Takes the near root if it lies past minT, else the far root (a ray starting inside),
            // else a miss.
            t = t0 > minT ? t0 : (t1 > minT ? t1 : -1.0);
        } else {
            double dn = dot3(ray->direction, item.normal);
            // A ray parallel to the plane never meets it.
            if (dn == 0.0)
                continue;
            t = dot3(sub3(item.centre, ray->origin), item.normal) / dn;
            if (!(t > minT))
                continue;
            // A positive radius bounds the plane to a disc around its point.
            if (item.radius > 0.0f) {
                Vector off = sub3(madd3(ray->origin, t, ray->direction), item.centre);
                if (dot3(off, off) > double(item.radius) * item.radius)
                    continue;
            }
        }
        // Strict < keeps the first-added item on a tie.
        if (t > minT && t < best) {
            best = t;
            found = &item;
        }
    }
    if (!found)
        return false;
    // The FakeItem pointer is what DescribeHit later casts back, so it is valid only after Walk
    // has returned true.
    ray->hitItem = found;
    ray->hitKind = found->sphere ? 0 : 3;
    ray->hitT = static_cast<float>(best);
    return true;
}

void CFakeTracer::DescribeHit(const TraceRay* ray, HitGeometry* out)
{
    // ray must come from a Walk that returned true; otherwise hitItem is not a FakeItem.
    const FakeItem* item = static_cast<const FakeItem*>(ray->hitItem);
    *out = HitGeometry{};
    out->object = item->object;
    if (item->sphere) {
        out->kind = HIT_SPHERE;
        out->face = -1;
        out->centre = item->centre;
        out->radius = item->radius;
    } else {
        out->kind = HIT_FLAT_FACE;
        out->face = 0;
        out->normal = item->normal;
    }
}

void CFakeTracer::AddSkip(TraceRay* ray, const void* item, uint16_t)
{
    // The kind is ignored, and the same pair may be added more than once.
    skips_.emplace_back(ray, item);
}

void CFakeTracer::ReleaseSkips(TraceRay* ray)
{
    // Drops every pair for this ray, whichever item each names.
    skips_.erase(std::remove_if(skips_.begin(), skips_.end(),
                                [ray](const auto& s) { return s.first == ray; }),
                 skips_.end());
}

void start_ray(TraceRay* ray, CTraceHost* host, Vector origin, Vector direction)
{
    init_trace_ray(ray, host);
    ray->origin = origin;
    // Walk's sphere formula relies on this unit length.
    ray->direction = unit3(direction);
}
