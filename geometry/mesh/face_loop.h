// Filling traced outlines with triangles: each hole is bridged into the
// outline around it by a slit of two twin points, and the single loop that
// results is cut into ears. Engine code for Object/Convert Image.
#pragma once

#include "geometry/mesh/image_trace.h"

#include <array>
#include <string>
#include <vector>

// Points, edges (two point numbers) and faces (three edge numbers) as the
// conversion makes them, numbered in the order made.
struct TraceMesh {
    std::vector<ContourPoint> points;
    std::vector<std::array<int, 2>> edges;
    std::vector<std::array<int, 3>> faces;
};

// Adds a loop's points and one edge between each point and the next, the
// last joined back to the first.
void add_edge_loop(TraceMesh* mesh, const std::vector<ContourPoint>& loop);

// Fills the outline `index` of `loops` with its holes: first the islands
// inside its holes (each an outline of its own, recursively), then the
// outline itself. Every loop it finishes is marked in `done`. On success 1;
// on failure 0 with `why` telling what could not be done: what was made so
// far stays in the mesh, and a loop it could not bridge or finish keeps its
// outline as edges.
int face_loop(const std::vector<ContourLoop>& loops, int index, TraceMesh* mesh,
              std::vector<char>* done, std::string* why);

// The corner measure of the ear search at v between its neighbours p and n:
// -2 when the corner is not convex for a loop run with the filled side on
// its left (on the picture), else the cosine of the corner angle.
double ear_measure(const ContourPoint& p, const ContourPoint& v, const ContourPoint& n);

// Whether the segments ab and cd cross, or one touches the other between
// its ends; segments that only share an end point do not.
bool segments_meet(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c,
                   const ContourPoint& d);
