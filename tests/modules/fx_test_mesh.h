// What the object effect tests share: small meshes built from points and
// triangles, a face's corners read the plain way, the built module files,
// and a services table that allocates from the program's memory and records
// the effect's reports.
#pragma once

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "modules/api/fx_module.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A mesh object: the points, and faces of three point numbers each; edges
// are shared between faces that have the same two points. Marks 0x0f.
inline Object* make_mesh(const std::vector<Vector>& points,
                         const std::vector<std::array<int, 3>>& triangles)
{
    std::vector<std::pair<int, int>> edges;
    std::map<std::pair<int, int>, int> numbers;
    std::vector<std::array<int, 3>> faces;
    const auto edge = [&](int a, int b) {
        const std::pair<int, int> key = std::minmax(a, b);
        const auto found = numbers.find(key);
        if (found != numbers.end())
            return found->second;
        edges.push_back({a, b});
        return numbers[key] = int(edges.size()) - 1;
    };
    for (const auto& t : triangles)
        faces.push_back({edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0])});
    Object* object = new_object_geometry(int(points.size()), int(edges.size()), int(faces.size()));
    if (!object)
        return nullptr;
    for (std::size_t i = 0; i < points.size(); ++i)
        object->points[i] = points[i];
    for (std::size_t i = 0; i < edges.size(); ++i)
        object->edges[i] = {{uint16_t(edges[i].first), uint16_t(edges[i].second)}};
    for (std::size_t i = 0; i < faces.size(); ++i)
        object->faces[i] = {{uint16_t(faces[i][0]), uint16_t(faces[i][1]), uint16_t(faces[i][2])}};
    return object;
}

// A grid of n x n points one unit apart at height z: 2 (n - 1)^2 faces.
inline Object* grid_mesh(int n, float z = 0)
{
    std::vector<Vector> points;
    std::vector<std::array<int, 3>> faces;
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k)
            points.push_back({float(k), float(r), z});
    for (int r = 0; r + 1 < n; ++r)
        for (int k = 0; k + 1 < n; ++k) {
            const int a = r * n + k;
            faces.push_back({a, a + 1, a + n + 1});
            faces.push_back({a, a + n + 1, a + n});
        }
    return make_mesh(points, faces);
}

// The built file of an effect module ("particle", "shredder").
inline std::string effect_module_file(const char* name)
{
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    return std::string(directory ? directory : "modules") + "/" + name + ".qfx";
}

// The corners of a face: both points of its first edge, then the other
// point of its second edge.
inline std::array<int, 3> corners_of(const Object* object, int face)
{
    const Face& f = object->faces[face];
    const Edge& a = object->edges[f.e[0]];
    const Edge& b = object->edges[f.e[1]];
    const int third = (b.p[0] != a.p[0] && b.p[0] != a.p[1]) ? b.p[0] : b.p[1];
    return {a.p[0], a.p[1], third};
}

// A services table over the program's allocator whose reports are kept
// (the table is the record's first member, so a report finds the record).
struct RecordingServices {
    FxServices table{};
    std::vector<std::string> reports;

    RecordingServices()
    {
        table.alloc = [](uint32_t size, int32_t clear) {
            return mem_alloc(size, clear ? MEMF_CLEAR : 0);
        };
        table.free = [](void* memory, uint32_t size) { mem_free(memory, size); };
        table.report = [](const FxServices* services, const char* text) {
            reinterpret_cast<RecordingServices*>(const_cast<FxServices*>(services))
                ->reports.push_back(text);
        };
    }
    const FxServices* get() const { return &table; }
};

struct ObjectFree {
    void operator()(Object* object) const { free_object(object, nullptr); }
};
