// Checks of mesh invariants shared by the mesh operation tests.
#pragma once

#include "core/model/object.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

// Every edge names two different points the object has, every face three
// different edges the object has that close into a triangle.
inline ::testing::AssertionResult references_valid(const Object* o)
{
    for (int e = 0; e < o->edge_count; e++) {
        const Edge& edge = o->edges[e];
        if (edge.p[0] >= o->point_count || edge.p[1] >= o->point_count)
            return ::testing::AssertionFailure() << "edge " << e << " names a missing point";
        if (edge.p[0] == edge.p[1])
            return ::testing::AssertionFailure() << "edge " << e << " is degenerate";
    }
    for (int f = 0; f < o->face_count; f++) {
        std::map<int, int> corners;
        std::set<int> edges;
        for (int k = 0; k < 3; k++) {
            const int e = o->faces[f].e[k];
            if (e >= o->edge_count)
                return ::testing::AssertionFailure() << "face " << f << " names a missing edge";
            edges.insert(e);
            corners[o->edges[e].p[0]]++;
            corners[o->edges[e].p[1]]++;
        }
        if (edges.size() != 3 || corners.size() != 3)
            return ::testing::AssertionFailure() << "face " << f << " is no triangle";
        for (auto [point, uses] : corners) {
            if (uses != 2)
                return ::testing::AssertionFailure() << "face " << f << " does not close";
        }
    }
    return ::testing::AssertionSuccess();
}

// Faces per edge: a closed mesh has two on every edge.
inline std::map<int, int> faces_per_edge(const Object* o)
{
    std::map<int, int> uses;
    for (int e = 0; e < o->edge_count; e++)
        uses[e] = 0;
    for (int f = 0; f < o->face_count; f++)
        for (int k = 0; k < 3; k++)
            uses[o->faces[f].e[k]]++;
    return uses;
}

inline bool is_closed(const Object* o)
{
    for (auto [edge, uses] : faces_per_edge(o)) {
        if (uses != 2)
            return false;
    }
    return o->face_count > 0;
}

// No two edges join the same pair of points, no two faces use the same edges,
// no two points coincide.
inline ::testing::AssertionResult no_duplicates(const Object* o)
{
    std::set<std::tuple<float, float, float>> points;
    for (int i = 0; i < o->point_count; i++) {
        if (!points.insert({o->points[i].x, o->points[i].y, o->points[i].z}).second)
            return ::testing::AssertionFailure() << "point " << i << " repeats";
    }
    std::set<std::pair<int, int>> edges;
    for (int e = 0; e < o->edge_count; e++) {
        int a = o->edges[e].p[0], b = o->edges[e].p[1];
        if (a > b)
            std::swap(a, b);
        if (!edges.insert({a, b}).second)
            return ::testing::AssertionFailure() << "edge " << e << " repeats";
    }
    std::set<std::set<int>> faces;
    for (int f = 0; f < o->face_count; f++) {
        if (!faces.insert({o->faces[f].e[0], o->faces[f].e[1], o->faces[f].e[2]}).second)
            return ::testing::AssertionFailure() << "face " << f << " repeats";
    }
    return ::testing::AssertionSuccess();
}
