/*
 * Builds the meshes and subgroups shared by the topology tests. Fans and square grids are made
 * directly as point, edge and face arrays, where each face names three edges. make_grid's
 * numbering is what the split and latticize tests count against, so changing its order changes
 * their expected numbers.
 */
#include "topo_support.h"

#include "core/model/object_geometry.h"

#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "core/model/object_names.h"

#include <cmath>

namespace topo_test {

void add_subgroup(Object* object, const char* name, std::initializer_list<int> faces)
{
    Subgroup* s = new_subgroup(name);
    // One slot more than the listed faces, zeroed by MEMF_CLEAR, so even an empty list gets a
    // buffer.
    s->faces = static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t) * (faces.size() + 1), MEMF_CLEAR));
    for (int f : faces)
        s->faces[s->face_count++] = uint16_t(f);
    list_add_tail(&object->subgroups, &s->node);
}

std::vector<int> subgroup_faces(const Object* object, const char* name)
{
    const Subgroup* s = find_subgroup(name, &object->subgroups);
    // A missing subgroup gives the same empty vector as one with no faces.
    if (!s)
        return {};
    return std::vector<int>(s->faces, s->faces + s->face_count);
}

ObjectPtr make_fan(int n, bool closed)
{
    // An open fan drops the last rim edge and face: n = 4 gives 4 rim edges and faces closed, 3
    // open.
    const int rim = closed ? n : n - 1;
    Object* o = new_object_geometry(n + 1, n + rim, rim);
    o->points[0] = Vector{0, 0, 0};
    for (int i = 0; i < n; i++) {
        const double a = 2 * M_PI * i / n;
        vset(&o->points[i + 1], std::cos(a), std::sin(a), 0);
        o->edges[i] = Edge{{0, uint16_t(i + 1)}};
    }
    for (int i = 0; i < rim; i++)
        o->edges[n + i] = Edge{{uint16_t(i + 1), uint16_t((i + 1) % n + 1)}};
    for (int i = 0; i < rim; i++)
        o->faces[i] = Face{{uint16_t(i), uint16_t(n + i), uint16_t((i + 1) % n)}};
    return ObjectPtr(o);
}

ObjectPtr make_grid(int n)
{
    // For n = 2: side 3, 9 points, edges 0..5 along x, 6..11 along y, diagonals 12..15, and 8
    // faces.
    const int side = n + 1, h = n * side, v = n * side, d = n * n;
    Object* o = new_object_geometry(side * side, h + v + d, 2 * n * n);
    auto point = [&](int x, int y) { return uint16_t(y * side + x); };
    auto hor = [&](int x, int y) { return uint16_t(y * n + x); };
    // ver(x, y) is the y-th edge up column x; the loop below swaps its counters, so it fills
    // column y.
    auto ver = [&](int x, int y) { return uint16_t(h + x * n + y); };
    auto diag = [&](int x, int y) { return uint16_t(h + v + y * n + x); };
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++)
            o->points[point(x, y)] = Vector{float(x), float(y), 0};
    }
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < n; x++) {
            o->edges[hor(x, y)] = Edge{{point(x, y), point(x + 1, y)}};
            o->edges[ver(y, x)] = Edge{{point(y, x), point(y, x + 1)}};
        }
    }
    int f = 0;
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            o->edges[diag(x, y)] = Edge{{point(x, y), point(x + 1, y + 1)}};
            // Cell (x, y) owns faces 2(y·n + x) and the next. The first has corners (x,y),
            // (x+1,y), (x+1,y+1), below the diagonal; the second lies above it.
            o->faces[f++] = Face{{hor(x, y), ver(x + 1, y), diag(x, y)}};
            o->faces[f++] = Face{{diag(x, y), hor(x, y + 1), ver(x, y)}};
        }
    }
    return ObjectPtr(o);
}

} // namespace topo_test
