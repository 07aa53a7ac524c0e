// The particle tests' scene: a small mesh, the effect run on it directly,
// and the faces' corners before and after.
#pragma once

#include "modules/effects/particle/particle_effect.h"
#include "tests/modules/fx_test_mesh.h"
#include "tests/modules/particle/particle_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using ObjectPtr = std::unique_ptr<Object, ObjectFree>;

// Two triangles sharing an edge: a 10 x 10 square in a horizontal plane at
// height z, centred at (cx, cy).
inline Object* square_mesh(float cx, float cy, float z)
{
    return make_mesh(
        {{cx - 5, cy - 5, z}, {cx + 5, cy - 5, z}, {cx + 5, cy + 5, z}, {cx - 5, cy + 5, z}},
        {{0, 1, 2}, {0, 2, 3}});
}

// The corner positions of every face.
inline std::vector<std::array<Vector, 3>> face_positions(const Object* object)
{
    std::vector<std::array<Vector, 3>> faces;
    for (int f = 0; f < object->face_count; ++f) {
        const auto c = corners_of(object, f);
        faces.push_back({object->points[c[0]], object->points[c[1]], object->points[c[2]]});
    }
    return faces;
}

// Runs the effect on the object as the host would (root = the object).
inline int run_particle(const ParticleCase& c, Object* object, RecordingServices& services)
{
    int32_t fields[26];
    for (int i = 0; i < 26; ++i)
        fields[i] = c.fields[i];
    object->frame = c.root;
    return particle::fx_apply(services.get(), object, fields, c.flags, uint16_t(c.start),
                              uint16_t(c.end), uint16_t(c.frame), uint16_t(c.sub));
}

inline void expect_near(const Vector& a, const Vector& b, const char* what, int face, int corner)
{
    const double tolerance = 1e-3;
    EXPECT_NEAR(a.x, b.x, tolerance) << what << " face " << face << " corner " << corner;
    EXPECT_NEAR(a.y, b.y, tolerance) << what << " face " << face << " corner " << corner;
    EXPECT_NEAR(a.z, b.z, tolerance) << what << " face " << face << " corner " << corner;
}

// Every face of `after` lies where the plain computation puts face f with
// the corners `before[f]`.
inline void expect_as_computed(const ParticleCase& c,
                               const std::vector<std::array<Vector, 3>>& before,
                               const Object* after, const char* what)
{
    ASSERT_EQ(int(before.size()), after->face_count) << what;
    const auto moved = face_positions(after);
    for (int f = 0; f < after->face_count; ++f) {
        const auto expected = expected_corners(c, before[f], f, after->face_count);
        for (int k = 0; k < 3; ++k)
            expect_near(moved[f][k], expected[k], what, f, k);
    }
}
