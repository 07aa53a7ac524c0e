#include "editors/common/face_shade.h"

#include "core/model/object_geometry.h"

#include "core/model/object.h"

#include <algorithm>
#include <cmath>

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
