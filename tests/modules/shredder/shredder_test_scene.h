// The shredder tests' scenes: small meshes, the effect run on them directly.
#pragma once

#include "modules/effects/shredder/shredder_effect.h"
#include "tests/modules/fx_test_mesh.h"
#include "tests/modules/shredder/shredder_reference.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ObjectPtr = std::unique_ptr<Object, ObjectFree>;

// A closed box of 12 triangles, its sides `size` long, centred at (x, y, z).
inline Object* box_mesh(float x, float y, float z, float size = 10)
{
    // Bits 0, 1 and 2 of the corner index pick the sign on x, y and z; corner 5 is (x+h, y-h,
    // z+h).
    const float h = size / 2;
    std::vector<Vector> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({x + ((i & 1) ? h : -h), y + ((i & 2) ? h : -h), z + ((i & 4) ? h : -h)});
    // Two triangles per side, as indices into the eight corners.
    return make_mesh(points, {{0, 2, 1},
                              {1, 2, 3},
                              {4, 5, 6},
                              {5, 7, 6},
                              {0, 1, 4},
                              {1, 5, 4},
                              {2, 6, 3},
                              {3, 6, 7},
                              {0, 4, 2},
                              {2, 4, 6},
                              {1, 3, 5},
                              {3, 7, 5}});
}

inline std::vector<Vector> points_of(const Object* object)
{
    // Copies the points out, so later changes to the object do not reach them.
    return {object->points, object->points + object->point_count};
}

inline int run_shredder(const ShredderCase& c, Object* object, RecordingServices& services)
{
    int32_t fields[24];
    for (int i = 0; i < 24; ++i)
        fields[i] = c.fields[i];
    // The root becomes the object's frame origin, the same point the reference reads from c.root.
    object->frame.origin = c.root;
    return shredder::fx_apply(services.get(), object, fields, c.flags, uint16_t(c.start),
                              uint16_t(c.end), uint16_t(c.frame), uint16_t(c.sub));
}

inline void expect_points(const std::vector<Vector>& expected, const Object* object,
                          const char* what)
{
    // ASSERT stops the check on a count mismatch before any point is indexed.
    ASSERT_EQ(int(expected.size()), object->point_count) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each coordinate may differ by 2e-3, which absorbs the float-against-double gap from the
        // reference.
        EXPECT_NEAR(object->points[i].x, expected[i].x, 2e-3) << what << " point " << i;
        EXPECT_NEAR(object->points[i].y, expected[i].y, 2e-3) << what << " point " << i;
        EXPECT_NEAR(object->points[i].z, expected[i].z, 2e-3) << what << " point " << i;
    }
}
