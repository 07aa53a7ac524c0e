/*
 * Builds a box lattice of points on a regular grid, with nx, ny, nz sections along each axis,
 * joined by edges along x, y and z, and no faces. The points are centred on zero and the frame
 * origin is at minus half the size. Point indices run x fastest, then y, then z. The edges are
 * written axis by axis in that order.
 */
#include "geometry/mesh/lattice_object.h"

#include "core/kernel/messages.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"

#include <cstdint>
#include <cstdio>

Object* make_deform_tool_object(double x_size, double y_size, double z_size, int nx, int ny, int nz)
{
    if (nx < 1 || ny < 1 || nz < 1) {
        error_message("Illegal Parameters");
        return nullptr;
    }
    // The corner counts are 64-bit so their products cannot overflow before the limit check.
    const int64_t ax = int64_t(nx) + 1, ay = int64_t(ny) + 1, az = int64_t(nz) + 1;
    const int64_t points = ax * ay * az;
    // Each axis contributes one edge fewer than its point count per line. For nx = ny = nz = 1
    // this gives 8 points and 24 - 4 - 4 - 4 = 12 edges, a cube.
    const int64_t edges = 3 * points - ay * az - ax * az - ax * ay;
    if (points > MAX_ELEMENTS || edges > MAX_ELEMENTS || ax > MAX_ELEMENTS || ay > MAX_ELEMENTS ||
        ax * ay > MAX_ELEMENTS) {
        error_message("Too many points in tool");
        return nullptr;
    }
    Object* o = new_object_geometry(int(points), int(edges), 0);
    if (!o) {
        error_no_memory();
        return nullptr;
    }
    o->size = Vector{float(x_size), float(y_size), float(z_size)};
    o->frame.origin = Vector{float(-x_size / 2), float(-y_size / 2), float(-z_size / 2)};
    // With ax = 3 and ay = 2, point (1, 1, 1) is at (1*2 + 1)*3 + 1 = 10.
    auto index = [&](int i, int j, int k) { return int((k * ay + j) * ax + i); };
    for (int k = 0; k <= nz; k++) {
        for (int j = 0; j <= ny; j++) {
            for (int i = 0; i <= nx; i++) {
                // Coordinates run from -size/2 to +size/2. x_size 4 with nx = 2 gives -2, 0 and 2.
                o->points[index(i, j, k)] = Vector{float(double(i) / nx * x_size - x_size / 2),
                                                   float(double(j) / ny * y_size - y_size / 2),
                                                   float(double(k) / nz * z_size - z_size / 2)};
            }
        }
    }
    int e = 0;
    auto edge = [&](int a, int b) {
        o->edges[e].p[0] = uint16_t(a);
        o->edges[e++].p[1] = uint16_t(b);
    };
    // Loops named outermost first.
    for (int i = 0; i < nx; i++)
        for (int k = 0; k <= nz; k++)
            for (int j = 0; j <= ny; j++)
                edge(index(i, j, k), index(i + 1, j, k));
    for (int j = 0; j < ny; j++)
        for (int i = 0; i <= nx; i++)
            for (int k = 0; k <= nz; k++)
                edge(index(i, j, k), index(i, j + 1, k));
    for (int k = 0; k < nz; k++)
        for (int j = 0; j <= ny; j++)
            for (int i = 0; i <= nx; i++)
                edge(index(i, j, k), index(i, j, k + 1));
    char name[48];
    std::snprintf(name, sizeof name, "DTOOL_%ld_%ld_%ld", long(nx), long(ny), long(nz));
    set_name_field(o->name, name);
    return o;
}
