// Face colours of the shade modes. Until the hit shading with the scene's
// lights is joined here, a face shows its own surface colour (the per-face
// colour when the object has one), unlit.
#include "render/wire/face_colour.h"

#include "core/model/object.h"
#include "render/renderer/render_records.h"
#include "render/wire/wire_renderer.h"

uint32_t shade_face_colour(CRenderer* renderer, RenderFace* face, const float centroid[3],
                           bool colour)
{
    (void)renderer;
    (void)centroid;
    const Object* o = face->object;
    const uint8_t* c = &o->color[1];
    if (o->face_colors && face->kind == RFACE_TRIANGLE && face->face >= 0 &&
        face->face < o->face_count)
        c = &o->face_colors[3 * face->face];
    if (colour)
        return pack_pixel(c[0], c[1], c[2]);
    int grey = bw_grey(c[0], c[1], c[2]);
    grey = grey < 0 ? 0 : (grey > 255 ? 255 : grey);
    return pack_pixel(uint8_t(grey), uint8_t(grey), uint8_t(grey));
}
