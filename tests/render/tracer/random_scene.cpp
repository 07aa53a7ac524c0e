/*
 * Builds the random scenes the tracer tests use and grows an octree over one. The constructor
 * fills one vector of render faces in a fixed order: scattered triangles, the fan, the small
 * triangles, then spheres. All of them are drawn from one generator seeded by the caller, so a
 * seed gives the same scene each time, and the faces hang on one object that is the only entry of
 * the objects list. build_random_tree starts the tree over that list, runs build steps until a
 * step returns something other than 1, and only then puts the triangles in their hit-test form.
 * The destructor detaches the faces, which the vector owns, before freeing the object.
 */
#include "tests/render/tracer/random_scene.h"

#include <cmath>
#include <random>

RandomScene::RandomScene(int triangles, int spheres, unsigned seed, int fanTriangles,
                         int smallTriangles)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-1.0f, 1.0f);
    std::uniform_real_distribution<float> small(-0.25f, 0.25f);
    std::uniform_real_distribution<float> radius(0.02f, 0.2f);
    // Each face's place in this vector is also its face number, so the four groups follow one
    // another. For example, 300 triangles, 24 fan, 1500 small and 40 spheres put the spheres at
    // 1824..1863.
    faces.resize(triangles + fanTriangles + smallTriangles + spheres);
    auto face = [&](int i, uint16_t kind) -> RenderFace& {
        RenderFace& f = faces[i];
        // The record is reset first, so every field the callers leave unset starts zeroed.
        f = RenderFace{};
        f.kind = kind;
        f.object = &mesh;
        f.face = i;
        return f;
    };
    // Corners around a random point, their spread shrunk by the factor.
    auto scatter = [&](int i, float shrink) {
        RenderFace& f = face(i, RFACE_TRIANGLE);
        Vector c{pos(rng), pos(rng), pos(rng)};
        // Each corner is offset from the centre by up to 0.25 / shrink per axis, so a shrink of 20
        // keeps the corners within 0.0125 of it.
        for (auto& p : f.p)
            p = Vector{c.x + small(rng) / shrink, c.y + small(rng) / shrink,
                       c.z + small(rng) / shrink};
    };
    for (int i = 0; i < triangles; ++i)
        scatter(i, 1.0f);
    // The fan lies in a tilted plane; neighbours share an edge, all share
    // the centre.
    const Vector centre = fanCentre;
    // The loop makes one more rim point than there are triangles, because triangle i needs rim i +
    // 1. The last point sits at angle 2π, which closes the fan onto the first point.
    for (int i = 0; i <= fanTriangles; ++i) {
        const double angle = 2.0 * M_PI * i / fanTriangles;
        fanRim.push_back(
            Vector{static_cast<float>(centre.x + 0.3 * std::cos(angle)),
                   static_cast<float>(centre.y + 0.3 * std::sin(angle)),
                   static_cast<float>(centre.z + 0.1 * std::cos(angle) + 0.05 * std::sin(angle))});
    }
    for (int i = 0; i < fanTriangles; ++i) {
        RenderFace& f = face(triangles + i, RFACE_TRIANGLE);
        f.p[0] = centre;
        f.p[1] = fanRim[i];
        f.p[2] = fanRim[i + 1];
    }
    const int firstSmall = triangles + fanTriangles;
    for (int i = firstSmall; i < firstSmall + smallTriangles; ++i)
        scatter(i, 20.0f);
    // The spheres take whatever places are left after the three triangle groups.
    for (int i = firstSmall + smallTriangles; i < static_cast<int>(faces.size()); ++i) {
        RenderFace& f = face(i, RFACE_SPHERE);
        f.p[0] = Vector{pos(rng) * 0.8f, pos(rng) * 0.8f, pos(rng) * 0.8f};
        // A sphere keeps its centre in p[0] and its radius in n.
        f.n = radius(rng);
    }
    mesh.type = SHAPE_PLAIN;
    mesh.face_records_a = faces.data();
    mesh.face_record_a_count = static_cast<uint16_t>(faces.size());
    list_new(&objects);
    list_add_tail(&objects, &mesh.node);
}

RandomScene::~RandomScene()
{
    list_remove(&mesh.node);
    mesh.face_records_a = nullptr;
    mesh.face_record_a_count = 0;
    free_object(&mesh, nullptr);
}

void RandomScene::prepare_edges()
{
    for (RenderFace& f : faces)
        if (f.kind == RFACE_TRIANGLE)
            compute_face_edges(&f);
}

bool build_random_tree(Octree* tree, RandomScene& scene, int depth, long budgetKb, bool searchBoxes)
{
    const float centre[3] = {0, 0, 0};
    const float size[3] = {2.6f, 2.6f, 2.6f};
    // The whole faces vector is counted as the items of the single object in the list.
    if (!octree_init(tree, nullptr, 0, &scene.objects, static_cast<int>(scene.faces.size()), depth,
                     budgetKb, centre, size))
        return false;
    tree->searchBoxes = searchBoxes;
    // Each call does one step of the build; any result other than 1 ends the loop.
    while (octree_build_step(tree) == 1) {
    }
    // The edges are computed only after the build has finished.
    scene.prepare_edges();
    return true;
}
