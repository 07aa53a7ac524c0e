// Random scenes for the octree and walk tests: scattered triangles of two
// sizes and spheres in the cube -1..1 as the render faces of one object, and
// a fan of triangles that share their edges and a corner, so that rays meet
// shared edges and ties between faces.
#pragma once

#include "core/model/object.h"
#include "render/tracer/octree.h"

#include <vector>

struct RandomScene {
    std::vector<RenderFace> faces;
    Object& mesh = *new_object();
    List objects{};
    // The fan's shared corner and its rim points (rim i and i + 1 bound
    // fan triangle i).
    Vector fanCentre{0.1f, 0.2f, 0.3f};
    std::vector<Vector> fanRim;

    // triangles scattered triangles (about half a unit across), then
    // fanTriangles around the point (0.1, 0.2, 0.3), then smallTriangles
    // (a twentieth of that, smaller than the deepest cells), then spheres.
    RandomScene(int triangles, int spheres, unsigned seed, int fanTriangles = 0,
                int smallTriangles = 0);
    ~RandomScene();
    RandomScene(const RandomScene&) = delete;
    RandomScene& operator=(const RandomScene&) = delete;

    // Every triangle in its hit-test form (after the tree is built).
    void prepare_edges();
};

// Builds the tree over the scene in the cube -1.3..1.3, with the leaves'
// search boxes when asked, and prepares the faces; false when the tree
// cannot be started.
bool build_random_tree(Octree* tree, RandomScene& scene, int depth, long budgetKb,
                       bool searchBoxes = true);
