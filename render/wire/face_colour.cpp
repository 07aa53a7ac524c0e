#include "render/wire/face_colour.h"

#include "render/raster/scanline_host.h"
#include "render/renderer/render_records.h"
#include "render/wire/wire_renderer.h"

uint32_t shade_face_colour(CScanlineHost* host, TraceRay* ray, const Vector& eye, RenderFace* face,
                           const float centroid[3], bool colour)
{
    init_trace_ray(ray, host);
    ray->origin = eye;
    Vector centre{centroid[0], centroid[1], centroid[2]};
    Vector d;
    vsub(&d, &centre, &eye);
    const double distance = vnormalize(&d);
    ray->direction = d;
    ray->hitItem = face;
    ray->hitKind = face->kind;
    ray->hitT = static_cast<float>(distance);

    // A flat face, its normal turned toward the camera.
    HitGeometry hit{};
    describe_face_hit(face, 0.0f, 0.0f, &hit);
    hit.kind = HIT_FLAT_FACE;
    hit.corners = nullptr;
    if (vdot(&hit.normal, &d) >= 0.0)
        vneg(&hit.normal, &hit.normal);
    set_up_surface(ray, &hit);
    light_hit(ray, false);
    fresnel_refract(ray);

    // A transmitting face lets light through by its filter: with the lit
    // colour c, the opacity f = 1 - filter and the transmission t = filter,
    // each channel is c f + (1 - c f) t.
    const ShadeSample& s = ray->sample;
    const float* c = &s.color.x;
    const float* filter = &s.filter.x;
    const bool transmits = s.filter.x != 0.0f || s.filter.y != 0.0f || s.filter.z != 0.0f;
    const double share = transmits ? ray->transmitted : 0.0;
    uint8_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        const double t = filter[i] * share;
        const double cf = c[i] * (1.0 - filter[i]);
        bytes[i] = unit_to_byte(static_cast<float>(cf + (1.0 - cf) * t));
    }
    if (colour)
        return pack_pixel(bytes[0], bytes[1], bytes[2]);
    int grey = bw_grey(bytes[0], bytes[1], bytes[2]);
    grey = grey < 0 ? 0 : (grey > 255 ? 255 : grey);
    return pack_pixel(uint8_t(grey), uint8_t(grey), uint8_t(grey));
}
