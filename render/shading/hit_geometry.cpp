/*
 * Fills a HitGeometry record for a rendered face, a sphere object or the ground, clearing it first
 * so that any field left unset stays cleared. A face flagged as a sphere carries its centre in
 * p[0] and its radius in n. A triangle becomes a smooth face only when its face number lies within
 * the object's face list and the object has corner normals; otherwise it is flat.
 */
#include "core/kernel/clear_record.h"
#include "core/model/object.h"
#include "render/renderer/render_records.h"
#include "render/shading/trace_host.h"

void describe_face_hit(const RenderFace* face, float a, float b, HitGeometry* out)
{
    clear_record(out);
    Object* object = face->object;
    out->object = object;
    if (face->kind == RFACE_SPHERE) {
        out->kind = HIT_SPHERE;
        out->face = face->face;
        out->centre = face->p[0];
        out->radius = face->n;
        return;
    }
    out->face = face->face;
    out->normal = face->normal;
    out->a = a;
    out->b = b;
    out->n = face->n;
    out->m = face->m;
    const bool known = object && face->face >= 0 && face->face < object->face_count;
    if (known) {
        // After ConvertFacesToPoints a face holds its three point numbers.
        for (int i = 0; i < 3; ++i)
            out->cornerPoints[i] = object->faces[face->face].e[i];
    }
    const CornerNormals* corners = object ? object_corner_normals(object) : nullptr;
    if (known && corners) {
        out->kind = HIT_SMOOTH_FACE;
        out->corners = corners[face->face].n;
    } else {
        out->kind = HIT_FLAT_FACE;
    }
}

void describe_sphere_hit(Object* sphere, HitGeometry* out)
{
    clear_record(out);
    out->object = sphere;
    out->face = -1;
    out->kind = HIT_SPHERE;
    out->centre = sphere->frame.origin;
    out->radius = sphere->size.x;
}

void describe_ground_hit(Object* ground, HitGeometry* out)
{
    clear_record(out);
    out->object = ground;
    out->face = -1;
    out->kind = HIT_GROUND;
    // The ground is a horizontal plane at the height of its frame's origin.
    out->normal = Vector{0.0f, 0.0f, 1.0f};
    out->groundZ = ground->frame.origin.z;
}
