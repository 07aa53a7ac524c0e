/*
 * Advances the two object walks by one object per call. A null *walk ends a walk: after the bucket
 * walk the buckets skip to the zone and the face walk restarts at the list's first object; after
 * the face walk the phase becomes done.
 */
#include "render/raster/scan_walk.h"

#include "core/model/object.h"
#include "render/raster/scan_buckets.h"
#include "render/renderer/render_records.h"
#include "render/renderer/renderer.h"

int scan_walk_step(CRenderer* renderer, CScanBuckets* buckets, int callHook, int* phase,
                   Object** walk)
{
    Object* o = *walk;
    if (!o) {
        if (*phase == SCAN_WALK_BUCKETS) {
            buckets->SkipToZone();
            *phase = SCAN_WALK_FACES;
            *walk = first_object(&renderer->objects);
        } else {
            *phase = SCAN_WALK_DONE;
        }
        return STEP_MORE;
    }
    *walk = next_object(o, &renderer->objects);
    if (*phase == SCAN_WALK_BUCKETS)
        return buckets->AddDrawnObject(renderer, o) ? STEP_MORE : STEP_FAILED;
    // The face walk skips objects without render faces.
    if (object_render_face_count(o) > 0)
        renderer->PrepareFaceEdges(o, callHook);
    return STEP_MORE;
}
