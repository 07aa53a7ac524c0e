// Small meshes built in code for the mesh operation tests.
#pragma once

#include "core/model/object.h"

#include <array>
#include <initializer_list>
#include <memory>

struct ObjectDeleter {
    void operator()(Object* object) const { free_object(object, nullptr); }
};
using ObjectPtr = std::unique_ptr<Object, ObjectDeleter>;

// An object with exactly these points, edges (point pairs) and faces (edge
// triples).
inline ObjectPtr make_mesh(std::initializer_list<Vector> points,
                           std::initializer_list<std::pair<int, int>> edges,
                           std::initializer_list<std::array<int, 3>> faces)
{
    Object* object = new_object_geometry(int(points.size()), int(edges.size()), int(faces.size()));
    int i = 0;
    for (const Vector& p : points)
        object->points[i++] = p;
    i = 0;
    for (auto [a, b] : edges)
        object->edges[i++] = Edge{{uint16_t(a), uint16_t(b)}};
    i = 0;
    for (auto f : faces)
        object->faces[i++] = Face{{uint16_t(f[0]), uint16_t(f[1]), uint16_t(f[2])}};
    return ObjectPtr(object);
}
