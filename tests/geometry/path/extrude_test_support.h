// Spline outlines for the extrusion tests, and the checks a built mesh must
// pass: valid references and, for a closed solid, every edge on two faces.
#pragma once

#include "core/model/object.h"
#include "geometry/path/knot.h"
#include "tests/geometry/path/path_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

// A closed polygon outline in the x-z plane: straight spline segments whose
// handles run a third along each side, every knot a corner.
inline Object* polygon_outline(const std::vector<std::pair<double, double>>& xz)
{
    std::vector<Vector> at;
    for (const auto& p : xz)
        at.push_back(vec(p.first, 0, p.second));
    Object* object = make_path(at, true, true);
    const int n = object->knot_count;
    for (int i = 0; i < n; ++i) {
        Knot& k = object->knots[i];
        k.flags |= KNOT_DISCONTINUOUS;
        const Knot& prev = object->knots[(i + n - 1) % n];
        const Knot& next = object->knots[(i + 1) % n];
        Vector in, out;
        vsub(&in, &prev.frame.origin, &k.frame.origin);
        vsub(&out, &next.frame.origin, &k.frame.origin);
        k.lengths[KNOT_SIDE_X] = float(vnormalize(&in) / 3.0);
        k.lengths[KNOT_SIDE_Z] = float(vnormalize(&out) / 3.0);
        k.frame.axes.X = in;
        k.frame.axes.Z = out;
    }
    return object;
}

inline Object* square_outline(double half, double cx = 0, double cz = 0)
{
    return polygon_outline({{cx - half, cz - half},
                            {cx + half, cz - half},
                            {cx + half, cz + half},
                            {cx - half, cz + half}});
}

// Appends the knots of `more` (a closed outline) to `object` as a further
// chain; frees `more`.
inline void add_chain(Object* object, Object* more)
{
    const int n = object->knot_count, m = more->knot_count;
    auto* knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * (n + m), MEMF_CLEAR));
    for (int i = 0; i < n; ++i)
        knots[i] = object->knots[i];
    for (int i = 0; i < m; ++i) {
        knots[n + i] = more->knots[i];
        knots[n + i].next = uint16_t(knots[n + i].next + n);
        knots[n + i].prev = uint16_t(knots[n + i].prev + n);
    }
    mem_free(object->knots, sizeof(Knot) * n);
    object->knots = knots;
    object->knot_count = uint16_t(n + m);
    free_object(more, nullptr);
}

// A circle of four continuous knots with the usual quarter-circle handles.
inline Object* circle_outline(double r)
{
    Object* object =
        make_path({vec(r, 0, 0), vec(0, 0, r), vec(-r, 0, 0), vec(0, 0, -r)}, true, true);
    for (int i = 0; i < 4; ++i) {
        Knot& k = object->knots[i];
        k.lengths[KNOT_SIDE_X] = k.lengths[KNOT_SIDE_Z] = float(r * 0.5522847);
        const double a = i * M_PI / 2;
        vset(&k.frame.axes.Z, -std::sin(a), 0, std::cos(a));
        vset(&k.frame.axes.X, std::sin(a), 0, -std::cos(a));
    }
    return object;
}

// Faces using each edge.
inline std::vector<int> edge_use(const Object* mesh)
{
    std::vector<int> use(mesh->edge_count, 0);
    for (int f = 0; f < mesh->face_count; ++f)
        for (int e : mesh->faces[f].e)
            use.at(e)++;
    return use;
}

// Every reference lies in the mesh, every face closes into a triangle.
inline void expect_valid_references(const Object* mesh)
{
    for (int e = 0; e < mesh->edge_count; ++e) {
        EXPECT_LT(mesh->edges[e].p[0], mesh->point_count) << "edge " << e;
        EXPECT_LT(mesh->edges[e].p[1], mesh->point_count) << "edge " << e;
        EXPECT_NE(mesh->edges[e].p[0], mesh->edges[e].p[1]) << "edge " << e;
    }
    for (int f = 0; f < mesh->face_count; ++f) {
        std::map<int, int> corners;
        for (int e : mesh->faces[f].e) {
            ASSERT_LT(e, mesh->edge_count) << "face " << f;
            corners[mesh->edges[e].p[0]]++;
            corners[mesh->edges[e].p[1]]++;
        }
        EXPECT_EQ(corners.size(), 3u) << "face " << f;
        for (auto [point, count] : corners)
            EXPECT_EQ(count, 2) << "face " << f << " point " << point;
    }
}

// A closed solid: valid, and every edge on exactly two faces, no edge twice.
inline void expect_closed_mesh(const Object* mesh)
{
    expect_valid_references(mesh);
    const std::vector<int> use = edge_use(mesh);
    for (int e = 0; e < mesh->edge_count; ++e)
        EXPECT_EQ(use[e], 2) << "edge " << e;
    std::map<std::pair<int, int>, int> seen;
    for (int e = 0; e < mesh->edge_count; ++e) {
        const int a = mesh->edges[e].p[0], b = mesh->edges[e].p[1];
        const std::pair<int, int> key(std::min(a, b), std::max(a, b));
        EXPECT_EQ(seen[key]++, 0) << "edge " << e << " repeats";
    }
}

// The subgroups by name with their face counts, in order.
inline std::vector<std::pair<std::string, int>> subgroup_sizes(const Object* mesh)
{
    std::vector<std::pair<std::string, int>> sizes;
    for (Node* n = mesh->subgroups.head; n->next; n = n->next) {
        const Subgroup* s = reinterpret_cast<const Subgroup*>(n);
        sizes.push_back({s->name, s->face_count});
    }
    return sizes;
}

// The centre of a face.
inline Vector face_centre(const Object* mesh, int f)
{
    double x = 0, y = 0, z = 0;
    for (int e : mesh->faces[f].e)
        for (int p : mesh->edges[e].p) {
            x += mesh->points[p].x;
            y += mesh->points[p].y;
            z += mesh->points[p].z;
        }
    return vec(x / 6, y / 6, z / 6);
}
