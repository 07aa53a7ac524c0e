// The unit polyhedra tables of particles.
#include "render/renderer/polyhedra.h"

namespace {

// Tetrahedron with its apex on +z and the other three corners at z = -1/3; each lies on the unit
// sphere, since 0.942809² + 0.333333² ≈ 1.
const float tetra_points[][3] = {{0, 0, 1},
                                 {0.942809f, 0, -0.333333f},
                                 {-0.471405f, 0.816497f, -0.333333f},
                                 {-0.471405f, -0.816497f, -0.333333f}};
// Three side triangles round the apex, then the base.
const uint16_t tetra_triangles[][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {3, 2, 1}};

const float pyramid_points[][3] = {{0, 0, 1},
                                   {0.866025f, 0, -0.5f},
                                   {0, 0.866025f, -0.5f},
                                   {-0.866025f, 0, -0.5f},
                                   {0, -0.866025f, -0.5f}};
// Four sides round the apex, then the square base split into two triangles.
const uint16_t pyramid_triangles[][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4},
                                         {0, 4, 1}, {2, 1, 3}, {4, 3, 1}};

const float octa_points[][3] = {{0, 0, 1},  {1, 0, 0},  {0, 1, 0},
                                {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
const uint16_t octa_triangles[][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1},
                                      {2, 1, 5}, {3, 2, 5}, {4, 3, 5}, {1, 4, 5}};

// Cube standing on a corner: point 0 on +z and point 6 on -z are opposite corners, and the other
// six alternate between z = 1/3 and z = -1/3.
const float corner_cube_points[][3] = {{0, 0, 1},
                                       {-0.910684f, 0.244017f, 0.333333f},
                                       {-0.666666f, -0.666666f, -0.333333f},
                                       {0.244017f, -0.910684f, 0.333333f},
                                       {0.666666f, 0.666666f, 0.333333f},
                                       {-0.244017f, 0.910684f, -0.333333f},
                                       {0, 0, -1},
                                       {0.910684f, -0.244017f, -0.333333f}};
// Two triangles for each of the six square sides. Kinds 4 and 5 both use this table, so their
// corner lists are numbered alike: for example, 0, 1, 2, 3 is the z = 1 side of the box.
const uint16_t cube_triangles[][3] = {{0, 1, 2}, {2, 3, 0}, {0, 4, 5}, {5, 1, 0},
                                      {0, 3, 7}, {7, 4, 0}, {6, 5, 4}, {4, 7, 6},
                                      {6, 7, 3}, {3, 2, 6}, {6, 2, 1}, {1, 5, 6}};

// The corners sit at ±1, which puts them √3 from the centre rather than on the unit sphere.
const float box_points[][3] = {{1, 1, 1},  {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},
                               {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};

// Icosahedron with poles on ±z and two rings of five at z = ±0.447214.
const float icosa_points[][3] = {{0, 0, 1},
                                 {0.894427f, 0, 0.447214f},
                                 {0.276393f, 0.850651f, 0.447214f},
                                 {-0.723607f, 0.525731f, 0.447214f},
                                 {-0.723607f, -0.525731f, 0.447214f},
                                 {0.276393f, -0.850651f, 0.447214f},
                                 {-0.894427f, 0, -0.447214f},
                                 {-0.276393f, -0.850651f, -0.447214f},
                                 {0.723607f, -0.525731f, -0.447214f},
                                 {0.723607f, 0.525731f, -0.447214f},
                                 {-0.276393f, 0.850651f, -0.447214f},
                                 {0, 0, -1}};
// Five triangles round the top pole, five and then five more in the middle band, and five round
// the bottom pole.
const uint16_t icosa_triangles[][3] = {{0, 1, 2},   {0, 2, 3},  {0, 3, 4},  {0, 4, 5},  {0, 5, 1},
                                       {2, 1, 9},   {3, 2, 10}, {4, 3, 6},  {5, 4, 7},  {1, 5, 8},
                                       {10, 9, 11}, {9, 8, 11}, {8, 7, 11}, {7, 6, 11}, {6, 10, 11},
                                       {2, 9, 10},  {1, 8, 9},  {5, 7, 8},  {4, 6, 7},  {3, 10, 6}};

// The counts are taken from the array sizes, so they always match their tables.
template <int P, int T>
constexpr Polyhedron make(const float (&points)[P][3], const uint16_t (&triangles)[T][3])
{
    return Polyhedron{points, P, triangles, T};
}

// Listed in kind order; particle_polyhedron reads entry kind - 1.
const Polyhedron polyhedra[] = {
    make(tetra_points, tetra_triangles), make(pyramid_points, pyramid_triangles),
    make(octa_points, octa_triangles),   make(corner_cube_points, cube_triangles),
    make(box_points, cube_triangles),    make(icosa_points, icosa_triangles),
};

// Kind 0 (no particle) keeps the face itself as one triangle.
const int primitive_counts[] = {1, 4, 6, 8, 12, 12, 20, 1};

} // namespace

const Polyhedron* particle_polyhedron(int kind)
{
    // Kinds 0 and 7 and any kind above 6 have no table.
    return kind >= 1 && kind <= 6 ? &polyhedra[kind - 1] : nullptr;
}

int particle_primitive_count(int kind)
{
    // For kinds 1-6 the count equals the triangle count of the kind's table; kind 6, for example,
    // gives 20. Kinds outside 0-7, kind 9 among them, give 1.
    return kind >= 0 && kind <= 7 ? primitive_counts[kind] : 1;
}
