// Meshes and checks for the slice tests: triangulated boxes whose face
// diagonals follow one rule (so that equal faces of two boxes coincide), and
// the measures of a part (signed volume, area, centroid).
#pragma once

#include "core/model/object.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

// An axis-aligned box from lo to hi: 8 points, 18 edges, 12 faces wound
// outwards. Each side's diagonal joins its corner nearest lo to the one
// nearest hi.
inline ObjectPtr make_box(Vector lo, Vector hi)
{
    Object* object = new_object_geometry(8, 18, 12);
    for (int i = 0; i < 8; ++i)
        object->points[i] =
            Vector{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    // Sides as corner quads, counter-clockwise seen from outside; the first
    // corner is the one nearest lo, the third the one nearest hi.
    const int sides[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    int edges = 0;
    int faces = 0;
    auto edge = [&](int a, int b) {
        for (int e = 0; e < edges; ++e) {
            Edge& x = object->edges[e];
            if ((x.p[0] == a && x.p[1] == b) || (x.p[0] == b && x.p[1] == a))
                return e;
        }
        object->edges[edges] = Edge{{uint16_t(a), uint16_t(b)}};
        return edges++;
    };
    for (const auto& q : sides) {
        for (auto tri :
             {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
            int e0 = edge(tri[0], tri[1]);
            int e1 = edge(tri[1], tri[2]);
            int e2 = edge(tri[2], tri[0]);
            object->faces[faces++] = Face{{uint16_t(e0), uint16_t(e1), uint16_t(e2)}};
        }
    }
    return ObjectPtr(object);
}

// The three points of a face in its winding order.
inline std::array<int, 3> face_points(const Object* object, int face)
{
    const Face& f = object->faces[face];
    const Edge& e0 = object->edges[f.e[0]];
    const Edge& e1 = object->edges[f.e[1]];
    int a = e0.p[0];
    int b = e0.p[1];
    if (e1.p[0] != b && e1.p[1] != b)
        std::swap(a, b);
    int c = e1.p[0] == b ? e1.p[1] : e1.p[0];
    return {a, b, c};
}

// Twice the area vector of a face.
inline std::array<double, 3> face_normal(const Object* object, int face)
{
    auto p = face_points(object, face);
    const Vector& a = object->points[p[0]];
    const Vector& b = object->points[p[1]];
    const Vector& c = object->points[p[2]];
    double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

inline double face_area(const Object* object, int face)
{
    auto n = face_normal(object, face);
    return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

inline Vector face_centre(const Object* object, int face)
{
    auto p = face_points(object, face);
    Vector c{0, 0, 0};
    for (int k : p) {
        c.x += object->points[k].x / 3;
        c.y += object->points[k].y / 3;
        c.z += object->points[k].z / 3;
    }
    return c;
}

struct PartMeasure {
    double volume = 0; // signed volume of the cone from the origin over the faces
    double area = 0;
    Vector centroid{0, 0, 0};
};

inline PartMeasure measure(const Object* object)
{
    PartMeasure m;
    double cx = 0, cy = 0, cz = 0;
    for (int f = 0; f < object->face_count; ++f) {
        auto p = face_points(object, f);
        const Vector& a = object->points[p[0]];
        const Vector& b = object->points[p[1]];
        const Vector& c = object->points[p[2]];
        double area = face_area(object, f);
        m.area += area;
        m.volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                     double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                     double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                    6.0;
        cx += area * (a.x + b.x + c.x) / 3;
        cy += area * (a.y + b.y + c.y) / 3;
        cz += area * (a.z + b.z + c.z) / 3;
    }
    if (m.area > 0)
        m.centroid = Vector{float(cx / m.area), float(cy / m.area), float(cz / m.area)};
    return m;
}

// Every edge names two different points of the object, every face three
// different edges that close into a triangle of non-zero area.
inline ::testing::AssertionResult part_is_valid(const Object* object)
{
    for (int e = 0; e < object->edge_count; ++e) {
        const Edge& edge = object->edges[e];
        if (edge.p[0] >= object->point_count || edge.p[1] >= object->point_count ||
            edge.p[0] == edge.p[1])
            return ::testing::AssertionFailure() << "bad edge " << e;
    }
    for (int f = 0; f < object->face_count; ++f) {
        const Face& face = object->faces[f];
        for (int k = 0; k < 3; ++k)
            if (face.e[k] >= object->edge_count)
                return ::testing::AssertionFailure() << "face " << f << " names a missing edge";
        if (face.e[0] == face.e[1] || face.e[1] == face.e[2] || face.e[0] == face.e[2])
            return ::testing::AssertionFailure() << "face " << f << " repeats an edge";
        auto p = face_points(object, f);
        const Edge& e2 = object->edges[face.e[2]];
        bool closes = (e2.p[0] == p[2] && e2.p[1] == p[0]) || (e2.p[0] == p[0] && e2.p[1] == p[2]);
        if (!closes || p[0] == p[1] || p[1] == p[2] || p[0] == p[2])
            return ::testing::AssertionFailure() << "face " << f << " is no triangle";
        const Vector& a = object->points[p[0]];
        const Vector& b = object->points[p[1]];
        const Vector& c = object->points[p[2]];
        if (face_area(object, f) == 0)
            return ::testing::AssertionFailure()
                   << "face " << f << " is degenerate: (" << a.x << ", " << a.y << ", " << a.z
                   << ") (" << b.x << ", " << b.y << ", " << b.z << ") (" << c.x << ", " << c.y
                   << ", " << c.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Whether the faces of the objects together close: every edge, keyed by the
// positions of its ends, is used by an even number of faces.
inline bool surfaces_close(const std::vector<const Object*>& objects)
{
    using Key = std::tuple<float, float, float>;
    std::map<std::pair<Key, Key>, int> uses;
    for (const Object* object : objects)
        for (int f = 0; f < object->face_count; ++f) {
            auto p = face_points(object, f);
            for (int k = 0; k < 3; ++k) {
                const Vector& a = object->points[p[k]];
                const Vector& b = object->points[p[(k + 1) % 3]];
                Key ka{a.x, a.y, a.z}, kb{b.x, b.y, b.z};
                uses[ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka)]++;
            }
        }
    for (const auto& [edge, count] : uses)
        if (count % 2 != 0)
            return false;
    return true;
}
