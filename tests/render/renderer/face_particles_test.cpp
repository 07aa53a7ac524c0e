// Particles: the kind each face gets, the sizes of a face, the primitives a
// face becomes, and the same particles every time a frame is rendered.
#include "render/renderer/face_particles.h"

#include "core/kernel/crt_rand.h"
#include "core/kernel/memory.h"
#include "render/renderer/map_subgroups.h"
#include "render/renderer/render_records.h"
#include "render/renderer/trace_rand.h"
#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A plane of two triangles, faces as point triples, its subgroups as bit sets.
class FaceParticlesTest : public ::testing::Test {
protected:
    // Builds two triangles over four points: face 0 is the right triangle (0,0)-(4,0)-(0,4) and
    // face 1 is the other half of the 4 by 4 square. The object goes into the list so that
    // TearDown's free_object_list releases it along with any subgroups a test adds.
    void SetUp() override
    {
        list_new(&objects);
        object = make_mesh({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}}, {{0, 1, 2}, {1, 3, 2}});
        list_add_tail(&objects, &object->node);
        // An empty list passed to assign_face_particles wherever a test needs no particle object.
        list_new(&noParticles);
    }
    void TearDown() override { free_object_list(&objects, nullptr); }

    // Prepares the subgroups as a render does and turns faces into points.
    void prepare()
    {
        // Each call gets a fresh test renderer, and PrepareMapSubgroups must report 1, or the test
        // stops before the faces are converted.
        CTestRenderer renderer;
        ASSERT_EQ(renderer.PrepareMapSubgroups(&objects), 1);
        CRenderer::ConvertFacesToPoints(object);
    }

    // The output is sized with count_face_primitives, so expand_face_particles writes into exactly
    // as many records as the particles call for. Each call makes fresh generators.
    std::vector<RenderFace> expand(const FaceParticle* parts)
    {
        std::vector<RenderFace> out(count_face_primitives(object, parts));
        CrtRand crt;
        TraceRand trace;
        expand_face_particles(object, parts, out.data(), &crt, &trace, nullptr);
        return out;
    }

    List objects;
    List noParticles;
    Object* object = nullptr;
};

TEST_F(FaceParticlesTest, SubgroupKindsOverrideTheObjectsOwn)
{
    object->particle_kind = 0x0103; // octahedra, size mode 1
    object->particle_option = 7;
    object->particle_size = 2.5f;
    Subgroup* sub = add_subgroup(object, "SECOND", {1});
    sub->words[0] = 7; // spheres
    sub->words[1] = 9;
    sub->value = 1.5f;
    prepare();
    // Face 0 keeps the object's kind, option and size. On face 1, subgroup SECOND's words[0]
    // becomes the kind, words[1] the seed and value the size.
    ASSERT_TRUE(object_has_particles(object));
    CrtRand rand;
    FaceParticle* parts = assign_face_particles(object, 0, &rand, &noParticles);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts[0].word, 0x0103);
    EXPECT_EQ(parts[0].seed, 7);
    EXPECT_EQ(parts[0].size, 2.5f);
    EXPECT_EQ(parts[1].word, 7);
    EXPECT_EQ(parts[1].seed, 9);
    EXPECT_EQ(parts[1].size, 1.5f);
    // Face 0's octahedron gives eight triangles and face 1's sphere one primitive, which lands at
    // index 8, right after them.
    EXPECT_EQ(count_face_primitives(object, parts), 8 + 1);
    std::vector<RenderFace> faces = expand(parts);
    EXPECT_EQ(faces[0].kind, RFACE_PARTICLE);
    EXPECT_EQ(faces[8].kind, RFACE_SPHERE);
    EXPECT_EQ(faces[8].face, 1);
    free_face_particles(parts, object->face_count);

    // A renderer that draws no spheres gets icosahedra instead.
    parts = assign_face_particles(object, 1, &rand, &noParticles);
    // With spheres refused, face 1's kind comes out as 6 under PARTICLE_KIND_MASK. That face now
    // gives 20 triangles where it gave one sphere.
    EXPECT_EQ(parts[1].word & PARTICLE_KIND_MASK, 6);
    EXPECT_EQ(count_face_primitives(object, parts), 8 + 20);
    free_face_particles(parts, object->face_count);
}

TEST_F(FaceParticlesTest, RandomKindIsDrawnPerFaceFromTheSeed)
{
    object->particle_kind = 0x0018;
    object->particle_option = 3;
    prepare();
    CrtRand rand;
    FaceParticle* parts = assign_face_particles(object, 0, &rand, &noParticles);
    // A separate generator with the same seed is drawn once per face, in face order. Face 1's
    // expected kind therefore depends on face 0's draw having come first.
    CrtRand expected(3u * 0x9824u);
    for (int f = 0; f < 2; ++f) {
        int kind = 1 + ((expected.next() * 6) >> 15);
        EXPECT_EQ(parts[f].word, 0x0010 | kind) << f;
    }
    free_face_particles(parts, object->face_count);
}

TEST_F(FaceParticlesTest, FacesWithoutAParticleStayTriangles)
{
    Subgroup* sub = add_subgroup(object, "ONE", {0});
    sub->words[0] = 1; // tetrahedra on face 0 only
    prepare();
    CrtRand rand;
    FaceParticle* parts = assign_face_particles(object, 0, &rand, &noParticles);
    std::vector<RenderFace> faces = expand(parts);
    // The tetrahedron on face 0 gives four triangles, and face 1 passes through as one plain
    // triangle that still carries its face number.
    ASSERT_EQ(faces.size(), 4u + 1u);
    EXPECT_EQ(faces[4].kind, RFACE_TRIANGLE);
    EXPECT_EQ(faces[4].face, 1);
    free_face_particles(parts, object->face_count);
}

TEST_F(FaceParticlesTest, UnknownKindsFromADamagedFileStayTriangles)
{
    object->particle_kind = 0x000c;
    Subgroup* sub = add_subgroup(object, "ODD", {1});
    sub->words[0] = 0x000f;
    prepare();
    CrtRand rand;
    FaceParticle* parts = assign_face_particles(object, 0, &rand, &noParticles);
    std::vector<RenderFace> faces = expand(parts);
    // Neither the object's kind nor the subgroup's is drawn as a particle, so each of the two
    // faces yields one triangle.
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].kind, RFACE_TRIANGLE);
    EXPECT_EQ(faces[1].kind, RFACE_TRIANGLE);
    free_face_particles(parts, object->face_count);
}

TEST(TriangleSizesTest, RightAndEquilateralTriangles)
{
    const float a[3] = {0, 0, 0}, b[3] = {3, 0, 0}, c[3] = {0, 4, 0};
    double inscribed, enclosing, h[3];
    // For the 3-4-5 triangle, h[0] = 3 x 4 / 5 = 2.4 is the height from corner a, while h[1] and
    // h[2] are the legs 3 and 4, the heights from b and c.
    triangle_sizes(a, b, c, &inscribed, &enclosing, h);
    EXPECT_NEAR(inscribed, 1.0, 1e-9); // (3 + 4 - 5) / 2
    EXPECT_NEAR(enclosing, 2.5, 1e-9); // half the hypotenuse
    EXPECT_NEAR(h[0], 2.4, 1e-6);      // from the right angle to the hypotenuse
    EXPECT_NEAR(h[1], 3.0, 1e-6);
    EXPECT_NEAR(h[2], 4.0, 1e-6);
    const float d[3] = {0, 0, 0}, e[3] = {2, 0, 0}, f[3] = {1, std::sqrt(3.0f), 0};
    triangle_sizes(d, e, f, &inscribed, &enclosing, h);
    // In the equilateral triangle of side 2, the inscribed radius is 2 / (2 sqrt 3) and the
    // enclosing radius is twice that.
    EXPECT_NEAR(inscribed, 1.0 / std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(enclosing, 2.0 / std::sqrt(3.0), 1e-6);
}

struct SizeMode {
    const char* what;
    uint16_t word;
    double radius; // the distance of the octahedron's tips from the centre
};

class ParticleSizeTest : public FaceParticlesTest,
                         public ::testing::WithParamInterface<SizeMode> {};

TEST_P(ParticleSizeTest, OctahedronTipsLieAtTheSize)
{
    const SizeMode& c = GetParam();
    object->particle_kind = c.word;
    object->particle_size = 0.75f;
    prepare();
    CrtRand rand;
    FaceParticle* parts = assign_face_particles(object, 0, &rand, &noParticles);
    std::vector<RenderFace> faces = expand(parts);
    // Two faces times eight octahedron triangles; only the first eight, which belong to face 0,
    // are measured.
    ASSERT_EQ(faces.size(), 16u);
    // Face 0 is the right triangle (0,0)-(4,0)-(0,4); its centroid is the centre.
    Vector centre{4.0f / 3, 4.0f / 3, 0};
    double farthest = 0;
    for (int i = 0; i < 8; ++i)
        for (const Vector& p : faces[i].p)
            farthest = std::max(farthest, vdist(&p, &centre));
    EXPECT_NEAR(farthest, c.radius, 1e-5) << c.what;
    free_face_particles(parts, object->face_count);
}

// For legs 4 and 4, the inscribed radius is (4 + 4 - 4 sqrt 2) / 2 = 4 / (2 + sqrt 2), about 1.17.
// The enclosing radius is half the hypotenuse, 2 sqrt 2, about 2.83. The given mode takes
// particle_size 0.75 unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleSizeTest,
                         ::testing::Values(SizeMode{"inscribed", 0x0003,
                                                    4.0 / (2 + std::sqrt(2.0))},
                                           SizeMode{"enclosing", 0x0103, 2 * std::sqrt(2.0)},
                                           SizeMode{"given", 0x0303, 0.75}));

TEST_F(FaceParticlesTest, RandomPlacementIsTheSameEveryFrame)
{
    object->particle_kind = 0x0214; // cubes on a corner, random size, turned and placed
    object->particle_option = 1234;
    prepare();
    CrtRand rand;
    FaceParticle* parts = assign_face_particles(object, 0, &rand, &noParticles);
    // One count serves both runs, so the two expansions are compared record for record.
    long count = count_face_primitives(object, parts);
    std::vector<RenderFace> first(count), second(count);
    CrtRand crt;
    TraceRand trace;
    expand_face_particles(object, parts, first.data(), &crt, &trace, nullptr);
    // Generators left anywhere give the same particles: every face reseeds.
    crt.seed(77);
    trace.next();
    expand_face_particles(object, parts, second.data(), &crt, &trace, nullptr);
    for (long i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(first[i].p[k].x, second[i].p[k].x);
            EXPECT_EQ(first[i].p[k].z, second[i].p[k].z);
        }
    // The particles are turned: not every triangle lies flat in the plane.
    bool tilted = false;
    for (const RenderFace& f : first)
        tilted |= std::fabs(f.normal.z) < 0.99f;
    EXPECT_TRUE(tilted);
    free_face_particles(parts, object->face_count);
}

TEST_F(FaceParticlesTest, ParticleObjectFacesArePlacedAtEachFace)
{
    Object* particle = make_mesh({{10, 0, 0}, {12, 0, 0}, {10, 2, 0}}, {{0, 1, 2}});
    particle->frame.origin = Vector{10, 0, 0};
    particle->size = Vector{2, 1, 1};
    particle->particle_file = str_dup("shape.qob");
    CRenderer::ConvertFacesToPoints(particle);
    List particles;
    list_new(&particles);
    list_add_tail(&particles, &particle->node);
    object->particle_kind = 0x0309;
    object->particle_size = 3.0f;
    // The two file names differ only in letter case, yet parts[0].particle must be the particle
    // object, so the lookup matches names regardless of case.
    object->particle_file = str_dup("SHAPE.QOB");
    prepare();
    CrtRand rand;
    FaceParticle* parts = assign_face_particles(object, 0, &rand, &particles);
    ASSERT_EQ(parts[0].particle, particle);
    std::vector<RenderFace> faces = expand(parts);
    // The particle object has a single face, so each of the two faces becomes one triangle.
    ASSERT_EQ(faces.size(), 2u);
    // The particle's first point is its own origin: the face's centroid.
    EXPECT_NEAR(faces[0].p[0].x, 4.0 / 3, 1e-5);
    EXPECT_NEAR(faces[0].p[0].y, 4.0 / 3, 1e-5);
    // Its second point lies 2 / 2 (largest size) x 3 away.
    Vector centre = faces[0].p[0];
    EXPECT_NEAR(vdist(&faces[0].p[1], &centre), 3.0, 1e-5);
    free_face_particles(parts, object->face_count);
    // The particle object lives in its own list, not in objects, so it is freed here rather than
    // in TearDown.
    free_object_list(&particles, nullptr);
}

} // namespace
