/*
 * Splits v into its part d along the axis and the perpendicular part p, turns p by cos and sin
 * toward axis × p, and adds d back.
 */
#include "core/kernel/vector.h"

void vrotate(Vector* v, const Vector* axis, double cos, double sin)
{
    double d = vdot(v, axis);
    double px = v->x - d * axis->x;
    double py = v->y - d * axis->y;
    double pz = v->z - d * axis->z;
    double qx = axis->y * pz - axis->z * py;
    double qy = axis->z * px - axis->x * pz;
    double qz = axis->x * py - axis->y * px;
    vset(v, cos * px + sin * qx + d * axis->x, cos * py + sin * qy + d * axis->y,
         cos * pz + sin * qz + d * axis->z);
}
