/*
 * Fills the starting section and formers of a new forms object, and rewrites kept points when the
 * section plane or the symmetry changes. The routines reach u and v through forms_section_u and
 * forms_set_section_uv and the depth through forms_set_depth, so each works in either plane given
 * the sectionsXY flag. Formers lie line by line, S points per line: A, then B, then (two former
 * views) C and D, so slice s of line k is index k x S + s.
 */
#include "core/model/forms_shapes.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 100.0;

} // namespace

void forms_default_section(Vector* section, int P, int xy, int symmetry)
{
    for (int i = 0; i < P; ++i) {
        // With P = 8 the step is pi/4, so point 2 has a = pi/2: u = 100, v = 0 normally, or u = 0,
        // v = 100 with symmetry 2.
        const double a = i * (2 * kPi / P);
        Vector* p = section + i;
        *p = Vector{0, 0, 0};
        if (symmetry == 2)
            forms_set_section_uv(p, kRadius * std::cos(a), kRadius * std::sin(a), xy);
        else
            forms_set_section_uv(p, kRadius * std::sin(a), -kRadius * std::cos(a), xy);
    }
}

void forms_default_formers(Vector* formers, const FormsLayout& l)
{
    const int S = l.S;
    const int xy = l.sectionsXY;
    if (l.type == 4) {
        for (int s = 0; s < S; ++s) {
            formers[s] = Vector{0, 0, 0};
            // The depth s x 200 / (1 - S) + 100 runs from 100 at s = 0 to -100 at s = S - 1; with
            // S = 3 the depths are 100, 0 and -100. A single slice takes 100, which also keeps 1 -
            // S from being zero.
            forms_set_depth(&formers[s], S > 1 ? s * 200.0 / (1 - S) + 100 : 100, xy);
        }
        return;
    }
    for (int s = 0; s < S; ++s) {
        // The half step keeps slices off the poles: with S = 4, slice 0 has b = pi/8, depth about
        // 92.4 and half width about 38.3.
        const double b = s * (kPi / S) + (kPi / S) / 2;
        const double depth = kRadius * std::cos(b);
        const double r = kRadius * std::sin(b);
        Vector* a = &formers[s];
        Vector* bp = &formers[S + s];
        *a = *bp = Vector{0, 0, 0};
        forms_set_section_uv(a, -r, 0, xy);
        forms_set_section_uv(bp, r, 0, xy);
        forms_set_depth(a, depth, xy);
        forms_set_depth(bp, depth, xy);
        // Any type other than 0 stops here, with lines A and B filled.
        if (l.type != 0)
            continue;
        Vector* c = &formers[2 * S + s];
        Vector* d = &formers[3 * S + s];
        *c = Vector{0, -float(r), 0};
        *d = Vector{0, float(r), 0};
        forms_set_depth(c, depth, xy);
        forms_set_depth(d, depth, xy);
    }
}

void forms_turn_to_plane(Vector* points, int count, int toXY)
{
    for (int i = 0; i < count; ++i) {
        Vector& p = points[i];
        // Both coordinates are read before either is written, since each new value needs the
        // other's old one. Going to X-Y, u = -z becomes the new x, and the depth x becomes the new
        // z.
        const float x = p.x, z = p.z;
        if (toXY) {
            p.z = x;
            p.x = -z;
        } else {
            p.x = z;
            p.z = -x;
        }
    }
}

void forms_quarter_turn(Vector* points, int count, int xy, int entering)
{
    for (int i = 0; i < count; ++i) {
        Vector& p = points[i];
        // u and v are read before the point is rewritten; entering turns (100, 0) into (0, 100).
        const double u = forms_section_u(p, xy), v = p.y;
        if (entering)
            forms_set_section_uv(&p, -v, u, xy);
        else
            forms_set_section_uv(&p, v, -u, xy);
    }
}

void forms_exchange_former_views(Vector* formers, int S, int xy, int entering)
{
    // The line each new line is taken from (A, B, C, D = 0..3).
    static constexpr int kEntering[4] = {3, 2, 0, 1};
    static constexpr int kLeaving[4] = {2, 3, 1, 0};
    const int* from = entering ? kEntering : kLeaving;
    // Rotates a former a quarter about the depth axis in the direction of the section turn, (u, v)
    // to (-v, u) when entering, keeping the depth (z in X-Y, x in Y-Z).
    auto turned = [xy, entering](const Vector& p) {
        if (xy)
            return entering ? Vector{-p.y, p.x, p.z} : Vector{p.y, -p.x, p.z};
        return entering ? Vector{p.x, -p.z, p.y} : Vector{p.x, p.z, -p.y};
    };
    for (int s = 0; s < S; ++s) {
        // All four lines of the slice are copied before any is written, since every new line comes
        // from another; entering, new A is old D turned.
        const Vector old[4] = {formers[s], formers[S + s], formers[2 * S + s], formers[3 * S + s]};
        for (int line = 0; line < 4; ++line)
            formers[line * S + s] = turned(old[from[line]]);
    }
}
