/*
 * Tests how an object's point, edge and face arrays grow, stop at their limit and keep their data.
 * grown_object builds objects through add_point, the growing routine, so the tests can check that
 * entries survive each growth, that a failed allocation leaves the object as it was, and that
 * counts stop at MAX_ELEMENTS. pad_geometry_arrays and trim_geometry_arrays are checked to keep
 * every entry. The exact routines add_points, add_faces and add_edges are checked for the cache,
 * bounding box and state blocks they update or drop, for reusing edges, and for leaving nothing
 * half built when memory runs out.
 */
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "tests/core/object_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Gives the i-th test point (i, 2i, -1), so a stored x or y shows the index it was added at; at(3)
// is (3, 6, -1).
Vector at(int i)
{
    return Vector{static_cast<float>(i), static_cast<float>(2 * i), -1.0f};
}

// The object with n points added one by one through the growing routine.
Object* grown_object(int n)
{
    Object* o = new_object();
    for (int i = 0; i < n; i++) {
        Vector p = at(i);
        // add_point returns the new point's index, so any other value, -1 included, means an
        // addition was refused; the partly built object is freed and null returned so callers can
        // assert on it.
        if (add_point(o, &p) != i) {
            free_object(o, nullptr);
            return nullptr;
        }
    }
    return o;
}

} // namespace

TEST(ObjectGeometry, GrowingAdditionsKeepEveryEntryPastSeveralBlocks)
{
    // 2500 points pass two block ends; the sampled indices sit on each side of every thousand,
    // where growth copies the arrays.
    Object* o = grown_object(2500);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->point_count, 2500);
    for (int i : {0, 999, 1000, 1999, 2000, 2499}) {
        EXPECT_EQ(o->points[i].y, 2.0f * i) << i;
        EXPECT_EQ(o->point_marks[i], 15) << i;
    }
    // Edge i joins points i and i+1, so edge 1499 ends at point 1500, which is read again after
    // trimming.
    for (int i = 0; i < 1500; i++)
        ASSERT_EQ(add_edge(o, i, i + 1), i);
    ASSERT_EQ(add_face(o, 0, 1, 2), 0);
    EXPECT_EQ(o->face_colors[0], 255); // new per-face entries take the object's colours
    EXPECT_TRUE(trim_geometry_arrays(o));
    EXPECT_EQ(o->edges[1499].p[1], 1500);
    free_object(o, nullptr);
}

TEST(ObjectGeometry, ArraysGrowOnlyWhenABlockIsFull)
{
    MessageRecorder messages;
    Object* o = grown_object(1000);
    ASSERT_NE(o, nullptr);
    Vector p = at(1);
    // At 1000 points the arrays are full: the addition allocates, and a failed
    // allocation refuses it with its message and keeps the object as it was.
    mem_fail_nth(1);
    EXPECT_EQ(add_point(o, &p), -1);
    mem_fail_nth(0);
    EXPECT_EQ(o->point_count, 1000);
    EXPECT_EQ(messages.last_text(), "Encountered an error in gimmeBiggerObj - trying to clean up");
    EXPECT_EQ(o->points[999].x, 999.0f);
    // Grown to 2000: the next additions need no memory.
    EXPECT_EQ(add_point(o, &p), 1000);
    mem_fail_nth(1);
    // With 1001 points in arrays of 2000 this addition allocates nothing, so the armed failure is
    // still pending afterwards.
    EXPECT_EQ(add_point(o, &p), 1001);
    EXPECT_TRUE(mem_fail_pending());
    mem_fail_nth(0);
    free_object(o, nullptr);
}

TEST(ObjectGeometry, CountsStopAt32767)
{
    MessageRecorder messages;
    // Filling to MAX_ELEMENTS takes the growing path right up to the limit.
    Object* o = grown_object(MAX_ELEMENTS);
    ASSERT_NE(o, nullptr);
    Vector p = at(0);
    EXPECT_EQ(add_point(o, &p), -1);
    EXPECT_EQ(messages.last_text(), "Too many points");
    EXPECT_EQ(add_points(o, &p), -1);
    EXPECT_EQ(o->point_count, MAX_ELEMENTS);
    // gimmeBiggerObj returns 0 when it refuses; here it is asked for one more point than the limit
    // allows.
    EXPECT_EQ(gimmeBiggerObj(o, 1, 0, 0, 1), 0);
    EXPECT_TRUE(pad_geometry_arrays(o)); // padding never passes the limit
    EXPECT_TRUE(trim_geometry_arrays(o));
    EXPECT_EQ(o->points[MAX_ELEMENTS - 1].x, static_cast<float>(MAX_ELEMENTS - 1));
    free_object(o, nullptr);

    // An object made at exactly the limit by new_object_geometry is refused in the same way as a
    // grown one.
    Object* exact = new_object_geometry(MAX_ELEMENTS, 0, 0);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(add_point(exact, &p), -1);
    EXPECT_EQ(exact->point_count, MAX_ELEMENTS);
    free_object(exact, nullptr);

    // A request of any size is refused as too many, without the sum of count
    // and request overflowing.
    Object* small = new_object_geometry(10, 10, 10);
    ASSERT_NE(small, nullptr);
    Vector* points = small->points;
    // Each row asks INT_MAX of only one element kind, so each refusal message must name exactly
    // that kind.
    const int requests[][3] = {{INT_MAX, 0, 0}, {0, INT_MAX, 0}, {0, 0, INT_MAX}};
    const char* const refusals[] = {"Too many points", "Too many edges", "Too many faces"};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(gimmeBiggerObj(small, requests[i][0], requests[i][1], requests[i][2], 0), 0);
        EXPECT_EQ(messages.last_text(), refusals[i]);
    }
    // The unchanged points pointer shows that no refused request reallocated the arrays.
    EXPECT_EQ(small->points, points);
    EXPECT_EQ(small->point_count, 10);
    free_object(small, nullptr);
}

TEST(ObjectGeometry, ElementCountsFitReportsTheFirstCountOverTheLimit)
{
    struct Case {
        long points, edges, faces;
        const char* refusal; // null when the counts fit
    };
    // The counts are long so values above the limit, up to three times MAX_ELEMENTS, can be passed
    // as they are.
    const long over = MAX_ELEMENTS + 1L;
    // Counts at the limit and all zero fit; otherwise the message names the first kind over, taken
    // in the order points, edges, faces, and only one message is given even when several are over.
    const Case cases[] = {
        {MAX_ELEMENTS, MAX_ELEMENTS, MAX_ELEMENTS, nullptr},
        {0, 0, 0, nullptr},
        {over, over, over, "Too many points"},
        {1, over, over, "Too many edges"},
        {1, 1, 3L * MAX_ELEMENTS, "Too many faces"},
    };
    for (const Case& c : cases) {
        // A recorder per case, so count() sees only the messages of this one call.
        MessageRecorder messages;
        EXPECT_EQ(element_counts_fit(c.points, c.edges, c.faces), c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last_text(), c.refusal);
        } else {
            EXPECT_EQ(messages.count(), 0u);
        }
    }
}

TEST(ObjectGeometry, PadAndTrimKeepTheData)
{
    // face_colors holds three entries per face, so index 2 is the last entry of the single face.
    Object* o = new_object_geometry(3, 2, 1);
    ASSERT_NE(o, nullptr);
    for (int i = 0; i < 3; i++)
        o->points[i] = at(i);
    o->edges[1] = Edge{{1, 2}};
    o->faces[0] = Face{{0, 1, 0}};
    o->face_colors[2] = 7;
    ASSERT_TRUE(pad_geometry_arrays(o));
    Vector p = at(3);
    // After padding, trimming must keep the added fourth point as well as the first three.
    EXPECT_EQ(add_point(o, &p), 3); // room without growth after padding
    ASSERT_TRUE(trim_geometry_arrays(o));
    EXPECT_EQ(o->points[2].y, 4.0f);
    EXPECT_EQ(o->points[3].x, 3.0f);
    EXPECT_EQ(o->edges[1].p[1], 2);
    EXPECT_EQ(o->faces[0].e[1], 1);
    EXPECT_EQ(o->face_colors[2], 7);
    free_object(o, nullptr);
}

TEST(ObjectGeometry, ExactPointAdditionUpdatesTheDerivedData)
{
    // One point at the origin with a built cache, forms data and a state holding a points block
    // and a props block, so the test can see what an exact addition drops and what it keeps.
    Object* o = new_object_geometry(1, 0, 0);
    ASSERT_NE(o, nullptr);
    o->points[0] = {0, 0, 0};
    update_object_cache(o, nullptr);
    o->forms = new_forms_data(2, 2, 4, 1);
    State* state = new_state("S", STATE_SHAPE | STATE_PROPS);
    insert_state_block(state, new_state_block(KIND_POINTS, 12, 0));
    insert_state_block(state, new_state_block(KIND_PROPS, PROPS_BLOCK_SIZE, 0));
    list_add_tail(&o->states, &state->node);

    Vector p = {10, -4, 2};
    // add_points returns the index of the first added point, here 1.
    ASSERT_EQ(add_points(o, &p), 1);
    EXPECT_EQ(o->point_count, 2);
    EXPECT_EQ(o->point_marks[1], 15);
    ASSERT_EQ(o->cache->point_slots, 2u);
    EXPECT_EQ(o->cache->points[1].world.x, 10.0f);
    // The new cache slot holds the world position but is marked stale.
    EXPECT_TRUE(cache_point_is_stale(&o->cache->points[1]));
    // The box grows from the single origin point to take in (10, -4, 2): its max x becomes 10 and
    // its min y -4.
    EXPECT_EQ(o->bbox_max.x, 10.0f);
    EXPECT_EQ(o->bbox_min.y, -4.0f);
    EXPECT_EQ(o->cache->entries[CACHE_BOX + 4].world.x, 10.0f);
    // The forms data is freed and the points block removed with the shape flag cleared, while the
    // props block stays.
    EXPECT_EQ(o->forms, nullptr);
    EXPECT_EQ(find_state_block(state, KIND_POINTS), nullptr);
    EXPECT_NE(find_state_block(state, KIND_PROPS), nullptr);
    EXPECT_FALSE(state->flags & STATE_SHAPE);
    free_object(o, nullptr);
}

TEST(ObjectGeometry, ExactFaceAdditionReusesEdgesAndDropsFaceColorStates)
{
    // Point 0 and point 1 are already joined by edge 0, written as 1-0; each colour array carries
    // a distinct value at a distinct byte so its copy into the face can be traced.
    Object* o = new_object_geometry(4, 1, 0);
    ASSERT_NE(o, nullptr);
    o->edges[0] = Edge{{1, 0}};
    o->color[1] = 10;
    o->reflect[2] = 20;
    o->filter[3] = 30;
    State* state = new_state("S", STATE_FACE_COLORS);
    insert_state_block(state, new_state_block(KIND_FACE_COLORS, 0, 0));
    list_add_tail(&o->states, &state->node);

    // Edge 0 is reused even though its ends are reversed, so the face's first edge is 0.
    ASSERT_EQ(add_faces(o, 0, 1, 2, nullptr), 0);
    EXPECT_EQ(o->edge_count, 3); // 0-1 existed; 1-2 and 2-0 were added
    // find_face takes three edge indices and returns one more than the face's index.
    EXPECT_EQ(find_face(o, 0, 1, 2), 1);
    EXPECT_EQ(o->faces[0].e[0], 0);
    EXPECT_EQ(o->face_marks[0], 15);
    // Entry k of the new face takes byte k+1 of the object's array: color[1] to face_colors[0],
    // reflect[2] to face_reflects[1], filter[3] to face_filters[2].
    EXPECT_EQ(o->face_colors[0], 10);
    EXPECT_EQ(o->face_reflects[1], 20);
    EXPECT_EQ(o->face_filters[2], 30);
    // The face-colour block is dropped since the per-face colours changed.
    EXPECT_TRUE(list_is_empty(&state->blocks));

    // Only 1-3 and 3-2 are new, so the edge count goes from 3 to 5.
    ASSERT_EQ(add_faces(o, 2, 1, 3, nullptr), 1); // 1-2 is shared
    EXPECT_EQ(o->edge_count, 5);
    EXPECT_EQ(add_faces(o, 0, 1, 9, nullptr), -1); // no point 9
    // Point 4 does not exist among four points, so the edge is refused with -1.
    EXPECT_EQ(add_edges(o, 0, 4), -1);
    ASSERT_EQ(add_edges(o, 0, 3), 5);
    EXPECT_EQ(o->edge_marks[5], 15);
    free_object(o, nullptr);
}

TEST(ObjectGeometry, FailedExactAdditionsChangeNothing)
{
    // The first lambda returns -2 when the object itself could not be made, -3 when it was left
    // half built, and otherwise the face index or -1; the second gets that result and whether an
    // allocation failed.
    for_each_allocation_failure<int>(
        [] {
            Object* o = new_object_geometry(3, 0, 0);
            if (!o)
                return -2;
            MessageRecorder quiet;
            int face = add_faces(o, 0, 1, 2, nullptr);
            bool whole = face < 0 ? o->edge_count == 0 && o->face_count == 0
                                  : o->edge_count == 3 && o->face_count == 1;
            free_object(o, nullptr);
            return whole ? face : -3;
        },
        [](int face, bool failed) {
            EXPECT_NE(face, -3) << "half-built face";
            // Failed runs may return -1 or -2; only runs without a failure must produce face 0.
            if (!failed) {
                EXPECT_EQ(face, 0);
            }
        });
}

TEST(ObjectGeometry, FindEdgeAndFaceTakeTheLastMatchInAnyOrder)
{
    // Edges 0 and 2 join the same points in opposite directions; the faces hold edge indices.
    Object* o = new_object_geometry(3, 4, 2);
    ASSERT_NE(o, nullptr);
    o->edges[0] = Edge{{0, 1}};
    o->edges[1] = Edge{{1, 2}};
    o->edges[2] = Edge{{1, 0}};
    o->edges[3] = Edge{{2, 0}};
    o->faces[0] = Face{{0, 1, 3}};
    o->faces[1] = Face{{3, 2, 1}};
    // find_edge returns one more than the index of the last matching edge in either direction, 0
    // when none: 0-1 matches edges 0 and 2, giving 3.
    EXPECT_EQ(find_edge(o, 0, 1), 3);
    EXPECT_EQ(find_edge(o, 1, 0), 3);
    EXPECT_EQ(find_edge(o, 2, 1), 2);
    EXPECT_EQ(find_edge(o, 0, 0), 0);
    // find_face compares the three edges in any order with the same return rule: {1, 3, 0} matches
    // face 0, giving 1; {0, 1, 2} matches neither face, giving 0.
    EXPECT_EQ(find_face(o, 1, 3, 0), 1);
    EXPECT_EQ(find_face(o, 2, 1, 3), 2);
    EXPECT_EQ(find_face(o, 0, 1, 2), 0);
    free_object(o, nullptr);
}
