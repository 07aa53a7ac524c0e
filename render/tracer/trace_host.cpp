// What shading asks of the tracer: the walk of a ray with its skip entries,
// the geometry of the hit, and the pool the skip entries come from.
#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "render/tracer/ray_tracer.h"

bool CRayTracer::Walk(TraceRay* ray)
{
    // The items the ray starts on or has passed, pre-marked for the walk.
    int count = 0;
    for (const SkipEntry* e = ray->skip.item ? &ray->skip : ray->skip.next; e; e = e->next) {
        if (!e->item)
            continue;
        if (count == walkMarkCapacity) {
            int capacity = walkMarkCapacity ? 2 * walkMarkCapacity : 80;
            auto* grown = static_cast<WalkMark*>(mem_alloc(sizeof(WalkMark) * capacity, 0));
            if (!grown)
                break; // the rest are tested like any item
            for (int i = 0; i < count; ++i)
                grown[i] = walkMarks[i];
            mem_free(walkMarks, sizeof(WalkMark) * walkMarkCapacity);
            walkMarks = grown;
            walkMarkCapacity = capacity;
        }
        walkMarks[count].item = static_cast<OctreeItem*>(const_cast<void*>(e->item));
        walkMarks[count].word = e->kind;
        ++count;
    }
    WalkRay w{};
    w.origin = ray->origin;
    w.direction = ray->direction;
    w.shadow = ray->shadow;
    octree_walk(&octree, &w, walkMarks, count, groundList, groundCount);
    ray->hitItem = w.item;
    ray->hitKind = w.kind;
    ray->hitT = w.t;
    hitA = w.a;
    hitB = w.b;
    return w.item != nullptr;
}

void CRayTracer::DescribeHit(const TraceRay* ray, HitGeometry* out)
{
    const auto* item = static_cast<const OctreeItem*>(ray->hitItem);
    uint16_t kind = item->kind & ITEM_KIND_MASK;
    if (kind == ITEM_GROUND) {
        describe_ground_hit(item->object, out);
        return;
    }
    describe_face_hit(item, hitA, hitB, out);
    // Particle triangles are flat: their face number is the face they stand
    // on, whose corner normals are not theirs.
    if (kind == ITEM_FLAT_FACE) {
        out->kind = HIT_FLAT_FACE;
        out->corners = nullptr;
    }
}

void CRayTracer::AddSkip(TraceRay* ray, const void* item, uint16_t kind)
{
    if (!freeSkips && !GrowSkipPool())
        return; // the item is met again at distance zero at worst
    SkipEntry* e = freeSkips;
    freeSkips = e->next;
    e->item = item;
    e->kind = kind;
    e->next = ray->skip.next;
    ray->skip.next = e;
}

void CRayTracer::ReleaseSkips(TraceRay* ray)
{
    while (SkipEntry* e = ray->skip.next) {
        ray->skip.next = e->next;
        e->next = freeSkips;
        e->item = nullptr;
        freeSkips = e;
    }
}
