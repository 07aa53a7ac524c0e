#include "editors/common/face_shade.h"

#include "core/model/object.h"

#include <algorithm>
#include <cmath>

bool face_corners(const Object* object, int face, int corners[3])
{
    if (!object->faces || !object->edges || !object->points || face < 0 ||
        face >= object->face_count)
        return false;
    const Face& f = object->faces[face];
    if (f.e[0] >= object->edge_count || f.e[1] >= object->edge_count)
        return false;
    const Edge& first = object->edges[f.e[0]];
    const Edge& second = object->edges[f.e[1]];
    corners[0] = first.p[0];
    corners[1] = first.p[1];
    corners[2] = second.p[0] == first.p[0] || second.p[0] == first.p[1] ? second.p[1] : second.p[0];
    for (int i = 0; i < 3; ++i)
        if (corners[i] >= object->point_count)
            return false;
    return true;
}

namespace {

// Channel c (0 red, 1 green, 2 blue) of a per-face list, or of the object's
// own pad-R-G-B colour when there is no list.
int channel(const uint8_t* list, const uint8_t own[4], int face, int c)
{
    return list ? list[3 * face + c] : own[1 + c];
}

} // namespace

uint32_t FaceShade(const Object* object, int face, const int corners[3], const Vector& forward)
{
    const Vector* p = object->points;
    Vector a, b, n;
    vsub(&a, &p[corners[1]], &p[corners[0]]);
    vsub(&b, &p[corners[2]], &p[corners[0]]);
    vnormalize(&a);
    vnormalize(&b);
    vcross(&n, &a, &b);
    vnormalize(&n);
    const double intensity = std::min(std::fabs(vdot(&n, &forward)), 1.0);
    uint32_t shade = SHADE_FACE;
    for (int c = 0; c < 3; ++c) {
        int v = std::max({channel(object->face_colors, object->color, face, c),
                          channel(object->face_filters, object->filter, face, c),
                          channel(object->face_reflects, object->reflect, face, c)});
        shade |= uint32_t(int(v * intensity)) << (16 - 8 * c);
    }
    return shade;
}
