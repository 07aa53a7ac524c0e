/*
 * Tests the editing commands for element deletion, edge flag bits, sharp-edge picking and random
 * face colours on small meshes. The deletion tests build a fixture whose faces record their own
 * index in the red channel, with a reversed subgroup and a state holding point and colour blocks.
 * After each deletion they check that colours, subgroup entries, cache entries and pick marks
 * followed the renumbered elements. Unsupported state blocks must be dropped. A memory test fails
 * each allocation in turn and expects the object to stay untouched until a run needs no failure.
 */
#include "editors/detail/detail_elements.h"

#include "core/kernel/memory.h"
#include "core/kernel/random_color.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "editors/common/pick_context.h"
#include "geometry/mesh/primitives.h"
#include "resources/commands/command_table_ids.h"
#include "tests/geometry/mesh/mesh_builders.h"
#include "tests/geometry/mesh/mesh_checks.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Sums both endpoints of each of the face's three edges; every corner appears twice among those
// six endpoints, so dividing by 6 gives the mean of the corners.
Vector face_centre(const Object* o, int f)
{
    Vector c{0, 0, 0};
    for (uint16_t e : o->faces[f].e) {
        for (uint16_t p : o->edges[e].p) {
            c.x += o->points[p].x / 6;
            c.y += o->points[p].y / 6;
            c.z += o->points[p].z / 6;
        }
    }
    return c;
}

// A 3 x 2 plane whose faces carry their own number as colour, a subgroup of
// every face backwards, and a state with Shape and Face Colors data.
ObjectPtr fixture(std::vector<Vector>* centres)
{
    // A 3 x 2 grid gives 4 x 3 = 12 points and 6 cells of two triangles, so 12 faces.
    ObjectPtr o(make_plane(30, 20, 3, 2));
    for (int f = 0; f < o->face_count; f++) {
        // The red byte holds the face's index, so after renumbering a face's colour still names
        // its old index.
        o->face_colors[3 * f] = uint8_t(f);
        centres->push_back(face_centre(o.get(), f));
    }
    Subgroup* model = new_subgroup("ALL");
    Subgroup* all = copy_subgroup(nullptr, o->face_count, model);
    free_subgroup(model);
    // The entries are stored in reverse so the test can tell whether deletion keeps the subgroup's
    // order as well as its contents.
    for (int f = 0; f < o->face_count; f++)
        all->faces[f] = uint16_t(o->face_count - 1 - f);
    list_add_tail(&o->subgroups, &all->node);
    State* state = new_state("S", STATE_SHAPE | STATE_FACE_COLORS);
    // Block sizes match the current counts: 12 bytes per point and 3 per face. The test expects
    // each block to survive only when its count is unchanged.
    insert_state_block(state, new_state_block(KIND_POINTS, 12u * o->point_count, 0));
    insert_state_block(state, new_state_block(KIND_FACE_COLORS, 3u * o->face_count, 0));
    list_add_tail(&o->states, &state->node);
    // Fills the cache so the test can check that cache entries move with their points.
    update_object_cache(o.get(), nullptr);
    return o;
}

TEST(DeleteElements, SurvivorsAndEverythingThatFollowsThem)
{
    // Expected counts come from the grid. Inner point 5 takes its 6 edges and 6 faces (23 - 6 =
    // 17, 12 - 6 = 6). Corner point 0 takes 2 edges and 1 face. An inner edge takes its two faces.
    // In {0, 0, 11, 300} the duplicate counts once and 300 is ignored, leaving 10 faces.
    struct Case {
        const char* what;
        int mode;
        std::vector<uint16_t> picked;
        int points, edges, faces;
    };
    // The 3 x 2 plane: 12 points, 23 edges, 12 faces. Point 5 is inside
    // (column 1, row 1): six edges and six faces meet there.
    const Case cases[] = {
        {"one face", PICK_FACES, {4}, 12, 23, 11},
        {"faces, repeated and out of range", PICK_FACES, {0, 0, 11, 300}, 12, 23, 10},
        {"an inner edge", PICK_EDGES, {5}, 12, 22, 10},
        {"a border edge keeps its points", PICK_EDGES, {0}, 12, 22, 11},
        {"an inner point", PICK_POINTS, {5}, 11, 17, 6},
        {"a corner point", PICK_POINTS, {0}, 11, 21, 11},
        {"everything", PICK_POINTS, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, 0, 0},
        {"nothing", PICK_FACES, {}, 12, 23, 12},
    };
    for (const Case& c : cases) {
        std::vector<Vector> centres;
        // Each case gets a fresh fixture so deletions never accumulate.
        ObjectPtr o = fixture(&centres);
        ASSERT_EQ(o->point_count, 12);
        ASSERT_EQ(o->edge_count, 23);
        ASSERT_EQ(delete_elements(o.get(), c.mode, c.picked.data(), int(c.picked.size()), nullptr,
                                  nullptr),
                  1)
            << c.what;
        EXPECT_EQ(o->point_count, c.points) << c.what;
        EXPECT_EQ(o->edge_count, c.edges) << c.what;
        EXPECT_EQ(o->face_count, c.faces) << c.what;
        EXPECT_TRUE(references_valid(o.get())) << c.what;
        // Colours follow their faces: each face still has the centre of the
        // old face named by its colour, and the old order is kept.
        int previous = -1;
        for (int f = 0; f < o->face_count; f++) {
            const int old = o->face_colors[3 * f];
            // Strictly rising old indices show that survivors keep their relative order.
            EXPECT_GT(old, previous) << c.what;
            previous = old;
            const Vector centre = face_centre(o.get(), f);
            EXPECT_FLOAT_EQ(centre.x, centres[old].x) << c.what << " face " << f;
            EXPECT_FLOAT_EQ(centre.z, centres[old].z) << c.what << " face " << f;
        }
        // The subgroup holds every surviving face, still backwards.
        const Subgroup* all = reinterpret_cast<const Subgroup*>(o->subgroups.head);
        ASSERT_EQ(all->face_count, o->face_count) << c.what;
        // After renumbering, subgroup entry i must be the face at count - 1 - i; deleting face 4
        // leaves 11 faces, with entry 0 naming face 10.
        for (int i = 0; i < all->face_count; i++)
            EXPECT_EQ(all->faces[i], o->face_count - 1 - i) << c.what;
        // Cache entries moved with their points; marks lost the pick bit.
        if (o->point_count) {
            ASSERT_EQ(o->cache->point_slots, uint32_t(o->point_count)) << c.what;
            for (int i = 0; i < o->point_count; i++) {
                EXPECT_EQ(o->cache->points[i].world.x, o->points[i].x) << c.what;
                EXPECT_EQ(o->point_marks[i] & ELEMENT_PICKED, 0) << c.what;
            }
        }
        // State data go only with a changed count.
        const State* s = reinterpret_cast<const State*>(o->states.head);
        const bool has_points = s->node.next && find_state_block(s, KIND_POINTS);
        const bool has_colors = s->node.next && find_state_block(s, KIND_FACE_COLORS);
        // A block stays only when the count it covers is unchanged; a deletion that keeps every
        // point keeps the point block.
        EXPECT_EQ(has_points, c.points == 12) << c.what;
        EXPECT_EQ(has_colors, c.faces == 12) << c.what;
    }
}

TEST(DeleteElements, DamagedReferencesGoWithTheDeletion)
{
    // Edge 2 names point 9 and face 1 names edge 7, neither of which exist.
    auto o = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}},
                       {{0, 1}, {1, 2}, {2, 9}, {2, 0}}, {{0, 1, 3}, {0, 7, 3}});
    const uint16_t picked[] = {3};
    ASSERT_EQ(delete_elements(o.get(), PICK_POINTS, picked, 1, nullptr, nullptr), 1);
    EXPECT_EQ(o->point_count, 3);
    EXPECT_EQ(o->edge_count, 3);
    EXPECT_EQ(o->face_count, 1);
    EXPECT_TRUE(references_valid(o.get()));
}

TEST(DeleteElements, RunningOutOfMemoryLeavesTheObject)
{
    // Allocation n is made to fail. A run that never reaches allocation n means every earlier
    // failure point has been covered, so the loop ends there.
    for (int n = 1;; n++) {
        std::vector<Vector> centres;
        ObjectPtr o = fixture(&centres);
        const uint16_t picked[] = {5};
        mem_fail_nth(n);
        const int result = delete_elements(o.get(), PICK_POINTS, picked, 1, nullptr, nullptr);
        // A failure still pending means delete_elements made fewer than n allocations.
        const bool failed = !mem_fail_pending();
        // Turns failure off so the fixture's teardown and the next run allocate normally.
        mem_fail_nth(0);
        if (!failed) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(o->point_count, 11);
            break;
        }
        // Every failed run must report 0 and leave all counts and the subgroup as they were.
        EXPECT_EQ(result, 0) << n;
        EXPECT_EQ(o->point_count, 12) << n;
        EXPECT_EQ(o->edge_count, 23) << n;
        EXPECT_EQ(o->face_count, 12) << n;
        EXPECT_EQ(reinterpret_cast<const Subgroup*>(o->subgroups.head)->face_count, 12) << n;
    }
}

TEST(EdgeBits, TheFourCommands)
{
    struct Case {
        unsigned command;
        uint8_t before, after;
    };
    // Sharp sets bit 0x80 and Soft clears it, as in 0x4f to 0xcf and back. Quick sets 0x40 (0x8f
    // to 0xcf) and Unmake Quick clears it (0xdf to 0x9f). Soft on 0x1f changes nothing.
    const Case cases[] = {
        {ID_MAKE_SHARP_EDGES, 0x4f, 0xcf}, {ID_MAKE_SOFT_EDGES, 0xcf, 0x4f},
        {ID_MAKE_QUICK_EDGES, 0x8f, 0xcf}, {ID_UNMAKE_QUICK_EDGES, 0xdf, 0x9f},
        {ID_MAKE_SOFT_EDGES, 0x1f, 0x1f},
    };
    for (const Case& c : cases) {
        auto o = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {});
        o->edge_marks[0] = o->edge_marks[1] = c.before;
        o->edge_marks[2] = 0x0f;
        const EdgeBitsRow* row = find_edge_bits_row(c.command);
        ASSERT_NE(row, nullptr);
        // Index 40 is out of range and must be skipped. Edge 2 is not listed and must keep 0x0f.
        const uint16_t picked[] = {1, 0, 40};
        set_edge_bits(o.get(), picked, 3, row->and_mask, row->bits);
        EXPECT_EQ(o->edge_marks[0], c.after) << c.command;
        EXPECT_EQ(o->edge_marks[1], c.after) << c.command;
        EXPECT_EQ(o->edge_marks[2], 0x0f) << c.command;
    }
    // Commands without a row give null.
    EXPECT_EQ(find_edge_bits_row(ID_EDIT_DELETE), nullptr);
}

TEST(PickSharpEdges, PicksSharpEdgesWithTheirPoints)
{
    ObjectPtr o(make_plane(20, 20, 2, 2));
    CPickContext ctx;
    ctx.pick_mode = PICK_EDGES;
    ctx.current_object = o.get();
    ASSERT_EQ(ClearPicks(&ctx), 1);
    // Bit 0x80 is the sharp bit the Sharp command sets above.
    o->edge_marks[3] |= 0x80;
    o->edge_marks[9] |= 0x80;
    // An edge already picked stays as it is when Shift keeps the picks.
    o->edge_marks[0] |= ELEMENT_PICKED;
    element_picks_append(&ctx.picks.edges, 0);
    // Without keeping picks, the earlier pick of edge 0 is dropped. The result counts the newly
    // picked sharp edges, 3 and 9.
    EXPECT_EQ(pick_sharp_edges(&ctx, false), 2);
    ASSERT_EQ(ctx.picks.edges.count, 2);
    EXPECT_EQ(ctx.picks.edges.items[0], 3);
    EXPECT_EQ(ctx.picks.edges.items[1], 9);
    EXPECT_FALSE(o->edge_marks[0] & ELEMENT_PICKED);
    EXPECT_EQ(ctx.picks.points.count, 3); // the two edges share a point
    o->edge_marks[0] |= 0x80;
    // With keeping, edges 3 and 9 stay picked and only edge 0 is new, so the result is 1 and the
    // total is 3.
    EXPECT_EQ(pick_sharp_edges(&ctx, true), 1);
    EXPECT_EQ(ctx.picks.edges.count, 3);
    ctx.current_object = nullptr;
}

TEST(RandomFaceColors, SeededRunsRepeatAndPickedFacesGoBackwards)
{
    ObjectPtr a(make_plane(10, 10, 2, 1));
    ObjectPtr b(make_plane(10, 10, 2, 1));
    // Equal seeds must give equal colours on identical planes.
    CrtRand r1(17), r2(17);
    ASSERT_EQ(randomize_object_face_colors(a.get(), r1, nullptr), 1);
    ASSERT_EQ(randomize_object_face_colors(b.get(), r2, nullptr), 1);
    for (int i = 0; i < 3 * a->face_count; i++)
        EXPECT_EQ(a->face_colors[i], b->face_colors[i]);
    CrtRand expected(5);
    unsigned char first[3], second[3];
    random_color(first, expected);
    random_color(second, expected);
    CrtRand random(5);
    const uint16_t picked[] = {0, 3};
    // Picked faces take colours in reverse: face 3 gets the first draw and face 0 the second.
    ASSERT_EQ(randomize_picked_face_colors(a.get(), picked, 2, random, nullptr), 1);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(a->face_colors[3 * 3 + k], first[k]);
        EXPECT_EQ(a->face_colors[k], second[k]);
    }
}

} // namespace
