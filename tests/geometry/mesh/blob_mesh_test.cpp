/*
 * Checks how blob hierarchies, which are sphere elements with a strength, are turned into triangle
 * meshes. Passing a BlobEditor gives the raw display mesh, a soup with three points per face that
 * keeps the sphere shape. Passing none gives a shared-point render mesh that makes the object
 * plain, and mesh_shape checks it for closure, component count and Euler characteristic. Further
 * tests cover welding, splitting or stopping at BLOB_SIZE_LIMIT, interrupt polling through a
 * callback, scene-wide meshing driven by the pending flag, refusal messages and allocation
 * failures. They end with the command that replaces a hierarchy by its mesh and the recording of
 * blob attributes.
 */
#include "geometry/mesh/blob_mesh.h"

#include "core/kernel/memory.h"
#include "core/model/display_meshes.h"
#include "core/model/object_attachments.h"
#include "geometry/mesh/blob_weld.h"
#include "geometry/mesh/unify.h"

#include "blob_fixtures.h"
#include "mesh_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// Euclidean distance from p to (x, y, z), computed in double.
double distance_from(const Vector& p, double x, double y, double z)
{
    return std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z));
}

// Stands in for the input check. Polls are counted from zero, and the post-increment compares the
// old count, so only poll number interrupt_at returns 1. A value of -1 is never matched because
// the count starts at 0 and only grows.
struct InterruptFake {
    int calls = 0;
    int interrupt_at = -1; // the call that reports input, -1 never
    static int check(void* context)
    {
        auto* fake = static_cast<InterruptFake*>(context);
        return fake->calls++ == fake->interrupt_at ? 1 : 0;
    }
};

} // namespace

TEST(BlobMesh, LoneElementLiesAtItsVisibleRadius)
{
    const float R = 3.0f;
    ObjectPtr e(make_blob(1, -2, 0.5, R));
    int density = 5, complete = 1;
    density = 8;
    // The editor carries pointers to density and complete, and passing it selects the display
    // mesh.
    BlobEditor editor{&density, &complete};
    ASSERT_EQ(mesh_blob_object(e.get(), &editor), 1);
    ASSERT_GT(e->face_count, 100);
    EXPECT_EQ(e->point_count, 3 * e->face_count); // the raw display mesh is a soup
    for (int p = 0; p < e->point_count; p++)
        ASSERT_NEAR(distance_from(e->points[p], 1, -2, 0.5), R, 0.03 * R) << p;
    // Meshing leaves the edited radius exactly as it was, and with an editor the object keeps its
    // sphere shape.
    EXPECT_EQ(e->size.x, R); // the edited radius is kept exactly
    EXPECT_EQ(object_shape(e.get()), SHAPE_SPHERE);
    EXPECT_EQ(complete, 1);
    EXPECT_NE(e->cache, nullptr);
}

TEST(BlobMesh, RenderMeshIsClosedWithEulerTwo)
{
    // Without an editor each strength gives a render mesh. A closed, single component with V - E +
    // F = 2 is a sphere, and it must lie within 0.2 of the visible radius 2.
    for (float s : {1.0f, 1.5f, 4.0f}) {
        ObjectPtr e(make_blob(0, 0, 0, 2.0f, s));
        ASSERT_EQ(mesh_blob_object(e.get(), nullptr), 1);
        const MeshShape shape = mesh_shape(e.get());
        EXPECT_TRUE(shape.closed) << s;
        EXPECT_EQ(shape.components, 1) << s;
        EXPECT_EQ(shape.euler, 2) << s;
        EXPECT_EQ(object_shape(e.get()), SHAPE_PLAIN);
        EXPECT_EQ(e->size.x, 2.0f);
        for (int p = 0; p < e->point_count; p++)
            ASSERT_NEAR(distance_from(e->points[p], 0, 0, 0), 2.0, 0.2) << p;
    }
}

TEST(BlobMesh, NeighbouringCubesShareTheirCrossingPoints)
{
    // The raw soup closes up by exact coordinates alone only when every
    // crossing point is computed identically by both cubes that meet it.
    for (int density : {5, 8, 13}) {
        ObjectPtr a(make_blob(0.3, -0.2, 0.1, 2.0f, 1.7f));
        add_child(a.get(), make_blob(2.6, 0.9, -0.4, 1.3f));
        int complete = 1;
        BlobEditor editor{&density, &complete};
        ASSERT_EQ(mesh_blob_object(a.get(), &editor), 1);
        // The soup holds separate copies of each point, so only merging coincident points lets
        // mesh_shape see shared edges.
        ASSERT_EQ(unify_object(a.get(), nullptr), 1);
        const MeshShape shape = mesh_shape(a.get());
        EXPECT_TRUE(shape.closed) << density;
        EXPECT_EQ(shape.components, 1) << density;
        EXPECT_EQ(shape.euler, 2) << density;
    }
}

TEST(BlobWeld, RimPointsStayAndShortInnerEdgesCollapse)
{
    // A fan of four triangles about a centre point, with one rim point close
    // to the centre: the rim never moves, so the only short edge stays.
    ObjectPtr fan = make_mesh({{0, 0, 0}, {0.01f, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                              {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}},
                              {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}});
    // The weld returns 1 even when nothing collapses.
    ASSERT_EQ(weld_blob_mesh(fan.get(), 0.1), 1);
    EXPECT_EQ(fan->point_count, 5);
    EXPECT_EQ(fan->face_count, 4);
}

TEST(BlobMesh, EachCubeIsWalkedOnce)
{
    // Two overlapping elements whose walks meet: a cube walked twice would
    // leave the same triangle twice in the raw soup.
    ObjectPtr a(make_blob(0, 0, 0, 2.0f));
    add_child(a.get(), make_blob(3.5, 0, 0, 2.0f));
    int density = 8, complete = 1;
    BlobEditor editor{&density, &complete};
    ASSERT_EQ(mesh_blob_object(a.get(), &editor), 1);
    // Corners are sorted before the key is built, so a triangle repeated in any vertex order gives
    // the same key. A set as large as the face count proves that no triangle appears twice.
    std::set<std::array<float, 9>> triangles;
    for (int f = 0; f < a->face_count; f++) {
        std::array<Vector, 3> corners;
        for (int v = 0; v < 3; v++)
            corners[v] = a->points[3 * f + v];
        std::sort(corners.begin(), corners.end(), [](const Vector& p, const Vector& q) {
            return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
        });
        std::array<float, 9> key;
        for (int v = 0; v < 3; v++) {
            key[3 * v] = corners[v].x;
            key[3 * v + 1] = corners[v].y;
            key[3 * v + 2] = corners[v].z;
        }
        triangles.insert(key);
    }
    EXPECT_GT(a->face_count, 100);
    EXPECT_EQ(int(triangles.size()), a->face_count);
}

TEST(BlobMesh, TouchingElementsMakeOneSurface)
{
    ObjectPtr a(make_blob(0, 0, 0, 2.0f));
    Object* b = make_blob(3.9, 0, 0, 2.0f);
    add_child(a.get(), b);
    // Meshing child b meshes the whole hierarchy into root a, which leaves b with no points.
    ASSERT_EQ(mesh_blob_object(b, nullptr), 1); // any member meshes the hierarchy
    ASSERT_EQ(b->point_count, 0);
    const MeshShape shape = mesh_shape(a.get());
    EXPECT_TRUE(shape.closed);
    EXPECT_EQ(shape.components, 1);
    EXPECT_EQ(shape.euler, 2);
    // Far apart they give two spheres in one target.
    ObjectPtr c(make_blob(0, 0, 0, 2.0f));
    add_child(c.get(), make_blob(10, 0, 0, 2.0f));
    ASSERT_EQ(mesh_blob_object(c.get(), nullptr), 1);
    EXPECT_EQ(mesh_shape(c.get()).components, 2);
    EXPECT_EQ(mesh_shape(c.get()).euler, 4);
}

TEST(BlobMesh, WeakElementsGiveNoMesh)
{
    // Strengths at or below 0.6 get a radius factor of 0, so no surface exists. The call still
    // succeeds, with zero faces and an unchanged size.
    for (float s : {0.6f, 0.5f, 0.0f}) {
        ObjectPtr e(make_blob(0, 0, 0, 2.0f, s));
        ASSERT_EQ(mesh_blob_object(e.get(), nullptr), 1) << s;
        EXPECT_EQ(e->face_count, 0) << s;
        EXPECT_EQ(e->size.x, 2.0f);
    }
}

TEST(BlobMesh, NoSphereFails)
{
    // A fresh object with no sphere element cannot be meshed.
    ObjectPtr plain(new_object());
    EXPECT_EQ(mesh_blob_object(plain.get(), nullptr), 0);
}

TEST(BlobMesh, RenderSplitsPastTheSizeLimitWithMapCopies)
{
    // Radius 10 at density 120 yields more render faces than BLOB_SIZE_LIMIT. The excess goes into
    // child pieces, each within MAX_ELEMENTS, each parented to e and each carrying a copy of the
    // kind-1 map.
    ObjectPtr e(make_blob(0, 0, 0, 10.0f));
    e->blob->density = 120;
    MapEntry* map = new_map(1);
    list_add_tail(&e->maps, &map->node);
    ASSERT_EQ(mesh_blob_object(e.get(), nullptr), 1);
    int pieces = 0, faces = e->face_count;
    for (Node* n = e->children.head; n->next; n = n->next) {
        const Object* piece = node_object(n);
        pieces++;
        faces += piece->face_count;
        EXPECT_LE(piece->point_count, MAX_ELEMENTS);
        EXPECT_LE(piece->edge_count, MAX_ELEMENTS);
        EXPECT_LE(piece->face_count, MAX_ELEMENTS);
        EXPECT_GT(piece->face_count, 0);
        ASSERT_NE(piece->maps.head->next, nullptr);
        EXPECT_EQ(reinterpret_cast<const MapEntry*>(piece->maps.head)->kind, 1);
        EXPECT_EQ(piece->parent, e.get());
    }
    EXPECT_GE(pieces, 1);
    // Root and pieces together exceed the limit, which shows the mesh was split and not cut short.
    EXPECT_GT(faces, BLOB_SIZE_LIMIT);
    EXPECT_LE(e->point_count, MAX_ELEMENTS);
    EXPECT_LE(e->face_count, MAX_ELEMENTS);
}

TEST(BlobMesh, DisplayStopsAtTheSizeLimit)
{
    // With an editor the same grid is not split. The display soup stops a little past the limit,
    // with no children created and complete left at 1.
    ObjectPtr e(make_blob(0, 0, 0, 10.0f));
    int density = 5, complete = 1;
    density = 120;
    BlobEditor editor{&density, &complete};
    ASSERT_EQ(mesh_blob_object(e.get(), &editor), 1);
    // The soup reaches the limit by its points, three per face.
    EXPECT_GT(e->point_count, BLOB_SIZE_LIMIT);
    EXPECT_LT(e->point_count, BLOB_SIZE_LIMIT + 40);
    EXPECT_TRUE(list_is_empty(&e->children));
    EXPECT_EQ(complete, 1);
}

// Polls are the cube count divided by 32 and rounded up; for example 70 cubes give (70 + 31) / 32
// = 3 polls. More than 64 cubes guarantees at least three polls.
TEST(BlobMesh, InterruptTestEveryThirtyTwoCubes)
{
    ObjectPtr e(make_blob(0, 0, 0, 2.0f));
    add_child(e.get(), make_blob(2, 1, 0, 1.5f));
    int density = 5, complete = 1;
    density = 10;
    InterruptFake fake;
    BlobEditor editor{&density, &complete, nullptr, &InterruptFake::check, &fake};
    BlobMesher mesher(e.get(), &editor);
    // set_up must succeed before polygonize walks the cubes.
    ASSERT_EQ(mesher.set_up(), BLOB_OK);
    ASSERT_EQ(mesher.polygonize(), BLOB_OK);
    ASSERT_GT(mesher.cubes_walked(), 64);
    EXPECT_EQ(fake.calls, (mesher.cubes_walked() + 31) / 32);
}

TEST(BlobMesh, SceneMeshingCarriesOnAfterAnInterruption)
{
    List objects;
    list_new(&objects);
    Object* a = make_blob(0, 0, 0, 2.0f, 1.5f);
    add_child(a, make_blob(2.5, 0, 0, 2.0f));
    Object* b = make_blob(20, 0, 0, 1.0f);
    list_add_tail(&objects, &a->node);
    list_add_tail(&objects, &b->node);
    a->state_flags |= STATE_FLAG_BLOB_PENDING;
    int density = 5, complete = 1;
    complete = 0;
    InterruptFake fake;
    fake.interrupt_at = 3; // somewhere in the first hierarchy walked (a, from the end)
    BlobEditor editor{&density, &complete, nullptr, &InterruptFake::check, &fake};

    // The fourth poll reports input, so the first call stops early. It returns 1 but leaves
    // complete at 0 and a still marked pending.
    EXPECT_EQ(mesh_scene_blobs(&editor, &objects, 8), 1);
    EXPECT_EQ(complete, 0);
    EXPECT_TRUE(a->state_flags & STATE_FLAG_BLOB_PENDING);
    // The spheres show their sphere meshes meanwhile.
    EXPECT_GT(a->point_count, 0);
    EXPECT_GT(node_object(a->children.head)->point_count, 0);
    EXPECT_EQ(a->size.x, 2.0f);

    // The fake's count has passed 3 and never matches again, so this call finishes a: it clears
    // the flag, sets complete, and moves the mesh off the child onto the root.
    EXPECT_EQ(mesh_scene_blobs(&editor, &objects, 8), 1);
    EXPECT_EQ(complete, 1);
    EXPECT_FALSE(a->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_GT(a->face_count, 100);
    EXPECT_EQ(a->point_count, 3 * a->face_count); // the raw display mesh
    EXPECT_EQ(node_object(a->children.head)->point_count, 0);

    // Once nothing is pending the call returns 0, and an empty list also returns 0 while setting
    // complete.
    EXPECT_EQ(mesh_scene_blobs(&editor, &objects, 8), 0); // nothing pending
    free_object_list(&objects, nullptr);
    List empty;
    list_new(&empty);
    complete = 0;
    EXPECT_EQ(mesh_scene_blobs(&editor, &empty, 8), 0);
    EXPECT_EQ(complete, 1);
}

TEST(BlobMesh, SceneMeshingSettlesOnASeedlessHierarchy)
{
    List objects;
    list_new(&objects);
    Object* weak = make_blob(0, 0, 0, 2.0f, 0.5f);
    list_add_tail(&objects, &weak->node);
    weak->state_flags |= STATE_FLAG_BLOB_PENDING;
    int density = 5, complete = 1;
    complete = 0;
    BlobEditor editor{&density, &complete};
    // A strength of 0.5 produces no surface, yet the hierarchy still counts as done: its flag is
    // cleared, complete is set and the next call finds nothing.
    EXPECT_EQ(mesh_scene_blobs(&editor, &objects, 8), 1);
    EXPECT_EQ(complete, 1);
    EXPECT_FALSE(weak->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_EQ(weak->face_count, 0);
    EXPECT_EQ(mesh_scene_blobs(&editor, &objects, 8), 0);
    free_object_list(&objects, nullptr);
}

TEST(BlobMesh, GridTooLargeIsRefusedWithAMessage)
{
    MessageLog log;
    ObjectPtr e(make_blob(0, 0, 0, 1.0f));
    int density = 5, complete = 1;
    // 32767 is the highest accepted density, but its grid is refused with one message containing
    // "too large", returning 0 and leaving the object unchanged.
    density = 32767;
    BlobEditor editor{&density, &complete};
    EXPECT_EQ(mesh_blob_object(e.get(), &editor), 0);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("too large"), std::string::npos);
    EXPECT_EQ(e->point_count, 0);
    EXPECT_EQ(e->size.x, 1.0f);
}

TEST(BlobMesh, FailedAllocationIsNotEnoughMemoryAndNoMesh)
{
    int failures = 0;
    // Allocation n fails on each pass. The loop stops at the first success that follows an
    // unbroken run of failures, and the n < 5000 assertion bounds the run.
    for (int n = 1;; n++) {
        ObjectPtr e(make_blob(0, 0, 0, 2.0f));
        add_child(e.get(), make_blob(1, 1, 0, 1.0f));
        MessageLog log;
        mem_fail_nth(n);
        const int ok = mesh_blob_object(e.get(), nullptr);
        mem_fail_nth(0);
        // The edited radius survives every failure.
        EXPECT_EQ(e->size.x, 2.0f) << n;
        if (ok) {
            EXPECT_TRUE(log.texts.empty()) << n;
            if (failures == n - 1)
                break; // the nth allocation was not reached: every one was tried
            continue;
        }
        failures++;
        // Told once: by the mesher, or by the geometry array routine that failed.
        ASSERT_EQ(log.texts.size(), 1u) << n;
        EXPECT_TRUE(log.texts[0] == "Not enough memory" ||
                    log.texts[0].find("gimmeBiggerObj") != std::string::npos)
            << n << log.texts[0];
        EXPECT_EQ(e->face_count, 0) << n;
        EXPECT_TRUE(list_is_empty(&e->children) || node_object(e->children.head)->face_count == 0)
            << n;
        ASSERT_LT(n, 5000);
    }
    EXPECT_GT(failures, 5);
}

TEST(BlobMeshCommand, MeshesAHierarchyKeepingItsGround)
{
    List objects, picked_list;
    list_new(&objects);
    list_new(&picked_list);
    Object* root = make_blob(0, 0, 0, 2.0f);
    Object* ground = new_object();
    ground->type = SHAPE_GROUND;
    ASSERT_EQ(build_ground_mesh(ground, 4, 100.0), 1);
    add_child(root, ground);
    add_child(root, make_blob(2, 0, 0, 1.5f));
    list_add_tail(&objects, &root->node);
    list_add_tail(&picked_list, &root->pick_node);

    // The command returns a new plain object without blob attributes whose mesh is closed. Its
    // first child is a copy of the ground, which keeps the ground shape and its 25 points.
    Object* result = mesh_blobs_for_command(root, BlobMeshPrefs{12, 4, 100.0}, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(object_shape(result), SHAPE_PLAIN);
    EXPECT_EQ(result->blob, nullptr);
    EXPECT_TRUE(mesh_shape(result).closed);
    Object* ground_copy = node_object(result->children.head);
    EXPECT_EQ(object_shape(ground_copy), SHAPE_GROUND);
    EXPECT_EQ(ground_copy->point_count, 25);

    // The result takes root's place as the only entry in the object list and in the picked list,
    // and both it and the ground copy are marked picked.
    place_meshed_blob(&objects, root, result, &picked_list, 0, nullptr);
    EXPECT_EQ(node_object(objects.head), result);
    EXPECT_EQ(objects.head->next->next, nullptr);
    EXPECT_EQ(pick_node_object(picked_list.head), result);
    EXPECT_TRUE(result->flags & OBJ_PICKED);
    EXPECT_TRUE(ground_copy->flags & OBJ_PICKED);
    free_object_list(&objects, nullptr);
}

TEST(BlobMeshCommand, NoSphereTellsTheMeshFailedOnce)
{
    MessageLog log;
    ObjectPtr plain(new_object());
    // A failed command returns null and shows exactly one message.
    EXPECT_EQ(mesh_blobs_for_command(plain.get(), BlobMeshPrefs{}, nullptr), nullptr);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "The Blob Mesh failed");
}

TEST(BlobAttributesCommand, RecordDensityAndPendingMesh)
{
    // Densities from 0 to 32767 inclusive are accepted.
    for (auto [value, accepted] :
         {std::pair{-1L, false}, {0L, true}, {8L, true}, {32767L, true}, {32768L, false}})
        EXPECT_EQ(blob_density_accepted(value), accepted) << value;

    ObjectPtr o(new_object());
    o->type = SHAPE_SPHERE;
    int complete = 1;
    float old = -1;
    // With no blob record yet, the old strength is reported as 0 and a record with strength 1 and
    // density 8 is created. Since 0 differs from 1.0, finish marks the mesh pending and clears
    // complete.
    ASSERT_EQ(begin_blob_attributes(o.get(), &old), 1);
    EXPECT_EQ(old, 0.0f);
    ASSERT_NE(o->blob, nullptr);
    EXPECT_EQ(o->blob->strength, 1.0f);
    EXPECT_EQ(o->blob->density, 8);
    EXPECT_EQ(finish_blob_attributes(o.get(), old, &complete), 1); // 0 -> 1.0 is a change
    EXPECT_TRUE(o->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_EQ(complete, 0);

    o->state_flags = 0;
    complete = 1;
    ASSERT_EQ(begin_blob_attributes(o.get(), &old), 1);
    EXPECT_EQ(old, 1.0f);
    // With the strength unchanged at 1.0, finish returns 0 and touches neither the flags nor
    // complete.
    EXPECT_EQ(finish_blob_attributes(o.get(), old, &complete), 0);
    EXPECT_EQ(o->state_flags, 0u);
    EXPECT_EQ(complete, 1);
}
