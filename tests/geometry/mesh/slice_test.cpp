/*
 * Runs slice_objects on pairs of triangulated boxes and other meshes, then checks the pieces,
 * named PART.n under one PARTS object, by validity, signed volume, area and closure. Refused
 * slices must tell one message, return no parts and leave the input geometry byte for byte as it
 * was. SliceHooks lets tests see the status text, the undo question and the interrupt polls, and
 * failing the nth allocation covers every out-of-memory path. Later tests cover a grid over the
 * part edge limit, triangle soups welded before cutting, collecting picked objects with their
 * descendants, and the per-count limits of a part.
 */
#include "geometry/mesh/slice.h"

#include "core/kernel/memory.h"
#include "geometry/mesh/slice_parts.h"
#include "geometry/mesh/slice_steps.h"
#include "tests/geometry/mesh/slice_fixtures.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct SliceRun {
    // Owns the PARTS object; pieces point at its children and are valid only while parts lives.
    ObjectPtr parts;
    int outcome = -1;
    std::vector<const Object*> pieces;
};

SliceRun run_slice(std::initializer_list<Object*> objects, SliceHooks hooks = {})
{
    std::vector<Object*> list(objects);
    SliceRun run;
    run.parts.reset(slice_objects(list.data(), int(list.size()), hooks, &run.outcome));
    // On failure parts is null and pieces stays empty.
    if (run.parts)
        for (Node* n = run.parts->children.head; n->next; n = n->next)
            run.pieces.push_back(node_object(n));
    return run;
}

// Whether the point lies strictly inside the box.
bool inside(const Vector& p, Vector lo, Vector hi)
{
    // Strict bounds, so a point on a side of the box counts as outside.
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
}

// A copy of the geometry, to show that a failed slice changed nothing.
struct Snapshot {
    std::vector<Vector> points;
    std::vector<Edge> edges;
    std::vector<Face> faces;
    explicit Snapshot(const Object* o)
        : points(o->points, o->points + o->point_count), edges(o->edges, o->edges + o->edge_count),
          faces(o->faces, o->faces + o->face_count)
    {
    }
    bool same_as(const Object* o) const
    {
        // memcmp compares raw bytes, so any change to a coordinate or an index, however small,
        // makes the snapshot differ.
        return Snapshot(o).points.size() == points.size() &&
               std::memcmp(o->points, points.data(), points.size() * sizeof(Vector)) == 0 &&
               edges.size() == o->edge_count &&
               std::memcmp(o->edges, edges.data(), edges.size() * sizeof(Edge)) == 0 &&
               faces.size() == o->face_count &&
               std::memcmp(o->faces, faces.data(), faces.size() * sizeof(Face)) == 0;
    }
};

// Whether the piece's first face lies in a side plane of the box.
bool first_face_on_box(const Object* piece, Vector lo, Vector hi)
{
    // Exact float equality: a piece of A keeps its side coordinates exactly on the side planes.
    auto p = face_points(piece, 0);
    const float lo_v[3] = {lo.x, lo.y, lo.z};
    const float hi_v[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis)
        for (float plane : {lo_v[axis], hi_v[axis]}) {
            bool all = true;
            for (int k : p)
                all = all && (&piece->points[k].x)[axis] == plane;
            if (all)
                return true;
        }
    return false;
}

TEST(Slice, OverlappingCubesGiveThePartsAndVolumesExpected)
{
    // Box A is [0,2]^3; box B is placed so that no edge meets a face edge.
    const struct {
        Vector lo, hi;
        size_t parts;
        double common; // volume of A and B together
    } cases[] = {
        {{1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f}, 4, 0.75 * 1.25 * 1.5},
        {{-0.5f, 0.625f, 1.375f}, {1.5f, 2.625f, 3.375f}, 4, 1.5 * 1.375 * 0.625},
        // B pierces A: two holes in A, two caps of A inside B, B's two ends.
        {{0.5f, 0.25f, -1.0f}, {1.5f, 1.375f, 3.0f}, 6, 1.0 * 1.125 * 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common);
        MessageRecorder messages;
        Vector a_lo{0, 0, 0}, a_hi{2, 2, 2};
        auto a = make_box(a_lo, a_hi);
        auto b = make_box(c.lo, c.hi);
        SliceRun run = run_slice({a.get(), b.get()});
        ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE) << messages.last_text();
        EXPECT_EQ(messages.count(), 0u);
        ASSERT_EQ(run.pieces.size(), c.parts);
        EXPECT_STREQ(run.parts->name, "PARTS");

        // Sort the pieces: of A or of B, inside the other box or outside it.
        double a_out = 0, a_in = 0, b_out = 0, b_in = 0;
        int index = 1;
        for (const Object* piece : run.pieces) {
            EXPECT_TRUE(part_is_valid(piece));
            EXPECT_EQ(std::string(piece->name), "PART." + std::to_string(index++));
            double volume = measure(piece).volume;
            Vector centre = face_centre(piece, 0);
            // A piece whose first face lies on a side of A belongs to A; otherwise it belongs to
            // B. Its first face's centre then tells whether it lies inside the other box.
            if (first_face_on_box(piece, a_lo, a_hi))
                (inside(centre, c.lo, c.hi) ? a_in : a_out) += volume;
            else
                (inside(centre, a_lo, a_hi) ? b_in : b_out) += volume;
        }
        EXPECT_NEAR(a_in + b_in, c.common, 1e-3);        // A and B
        // Signed cone volumes add over pieces that together close a surface; B's inside faces face
        // the wrong way for A without B, so their volume is subtracted.
        EXPECT_NEAR(a_out - b_in, 8.0 - c.common, 1e-3); // A without B
        // For case 1, B is 2 × 2 × 2 = 8, so the union is 8 + 8 − 1.40625.
        double b_volume = double(c.hi.x - c.lo.x) * (c.hi.y - c.lo.y) * (c.hi.z - c.lo.z);
        EXPECT_NEAR(a_out + b_out, 8.0 + b_volume - c.common, 1e-3); // A or B
    }
}

TEST(Slice, CubeCutByAThinSlabGivesClosedHalves)
{
    MessageRecorder messages;
    auto cube = make_box({-1, -1, -1}, {1, 1, 1});
    // The slab spans z from −0.125 to 0.0625 and reaches past the cube in x and y, so it cuts the
    // cube into three layers.
    auto slab = make_box({-2.25f, -2.5f, -0.125f}, {2.75f, 2.5f, 0.0625f});
    SliceRun run = run_slice({cube.get(), slab.get()});
    ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE);
    // The cube: above, between and below the slab's faces; the slab: each of
    // its two faces inside the cube, and the rest.
    ASSERT_EQ(run.pieces.size(), 6u);
    const Object* top = nullptr;
    const Object* bottom = nullptr;
    const Object* cap_top = nullptr;
    const Object* cap_bottom = nullptr;
    for (const Object* piece : run.pieces) {
        ASSERT_TRUE(part_is_valid(piece));
        PartMeasure m = measure(piece);
        // Pieces whose size.z equals 32 are taken as flat, as the grid test below also does.
        bool flat = piece->size.z == 32.0f;
        // The cube's middle layer has its centroid near z = 0 and matches neither bound, so it is
        // left unassigned.
        if (!flat && m.centroid.z > 0.1f)
            top = piece;
        else if (!flat && m.centroid.z < -0.2f)
            bottom = piece;
        else if (flat && std::abs(m.area - 4.0) < 1e-4 && m.centroid.z > 0)
            cap_top = piece;
        else if (flat && std::abs(m.area - 4.0) < 1e-4)
            cap_bottom = piece;
    }
    ASSERT_TRUE(top && bottom && cap_top && cap_bottom);
    // Each half of the cube with the slab's face inside it is a closed solid.
    EXPECT_FALSE(surfaces_close({top}));
    EXPECT_TRUE(surfaces_close({top, cap_top}));
    EXPECT_TRUE(surfaces_close({bottom, cap_bottom}));
    // The cube above z = 0.0625 is 2 × 2 × 0.9375 = 3.75; the cap faces the other way, so the
    // signed volumes are subtracted.
    EXPECT_NEAR(std::abs(measure(top).volume - measure(cap_top).volume), 4 * (1 - 0.0625), 1e-3);
    EXPECT_NEAR(std::abs(measure(bottom).volume - measure(cap_bottom).volume), 4 * (1 - 0.125),
                1e-3);
}

TEST(Slice, TouchingObjectsComeOutUnchanged)
{
    // B lies against A's side; their faces share a plane, not their corners.
    MessageRecorder messages;
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    // B touches A's side x = 2, so nothing is cut and each piece keeps its box's counts.
    auto b = make_box({2, 0.5f, 0.25f}, {3, 1.5f, 1.75f});
    SliceRun run = run_slice({a.get(), b.get()});
    ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE);
    ASSERT_EQ(run.pieces.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const Object* piece = run.pieces[i];
        const Object* original = i == 0 ? a.get() : b.get();
        EXPECT_EQ(piece->point_count, original->point_count);
        EXPECT_EQ(piece->edge_count, original->edge_count);
        EXPECT_EQ(piece->face_count, original->face_count);
        EXPECT_NEAR(measure(piece).volume, measure(original).volume, 1e-6);
        EXPECT_TRUE(surfaces_close({piece}));
    }
}

TEST(Slice, CoincidentFacesMergeIntoAPartOfTheirOwn)
{
    MessageRecorder messages;
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    // Both boxes follow make_box's diagonal rule, so their triangles on x = 2 coincide exactly and
    // become a part of 2 faces, leaving 10 faces to each box.
    auto b = make_box({2, 0, 0}, {4, 2, 2});
    SliceRun run = run_slice({a.get(), b.get()});
    ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE);
    ASSERT_EQ(run.pieces.size(), 3u);
    std::vector<int> faces;
    for (const Object* piece : run.pieces) {
        EXPECT_TRUE(part_is_valid(piece));
        faces.push_back(piece->face_count);
    }
    EXPECT_EQ(faces, (std::vector<int>{10, 2, 10}));
}

TEST(Slice, FacesKeepTheirColoursUnlessSplit)
{
    MessageRecorder messages;
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    auto b = make_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    // Red 200, green the face index and blue 7 mark A's faces; faces that are split come out
    // white, and every face gets mark 15.
    for (int f = 0; f < 12; ++f) {
        a->face_colors[f * 3] = 200;
        a->face_colors[f * 3 + 1] = uint8_t(f);
        a->face_colors[f * 3 + 2] = 7;
    }
    SliceRun run = run_slice({a.get(), b.get()});
    ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE);
    int kept = 0, white = 0;
    for (const Object* piece : run.pieces)
        for (int f = 0; f < piece->face_count; ++f) {
            const uint8_t* rgb = &piece->face_colors[f * 3];
            if (rgb[0] == 200 && rgb[2] == 7)
                ++kept;
            else if (rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255)
                ++white;
            EXPECT_EQ(piece->face_marks[f], 15);
        }
    EXPECT_GT(kept, 0);
    EXPECT_GT(white, 0);
}

TEST(Slice, EdgeThroughAFaceEdgeIsRefusedAndChangesNothing)
{
    // B's edge along x at y = z = 0.5 meets A's side x = 2 on that side's
    // diagonal, so the line where the two sides cross runs through an edge.
    MessageRecorder messages;
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    auto b = make_box({1, 0.5f, 0.5f}, {3, 2.5f, 2.5f});
    // Snapshots taken before the slice show that the refused run left both boxes unchanged.
    Snapshot before_a(a.get()), before_b(b.get());
    SliceRun run = run_slice({a.get(), b.get()});
    EXPECT_EQ(run.outcome, SLICE_OUTCOME_FAILED);
    EXPECT_EQ(run.parts, nullptr);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), SLICE_MSG_TOO_CLOSE);
    EXPECT_TRUE(before_a.same_as(a.get()));
    EXPECT_TRUE(before_b.same_as(b.get()));
}

TEST(Slice, FarPointsAreRefusedWithAMessage)
{
    // A point past the 16.16 range, and a group of meeting objects wider
    // than the exact arithmetic reaches.
    const struct {
        Vector lo, hi;
        const char* message;
    } cases[] = {
        {{40000, 0, 0}, {40002, 2, 2}, SLICE_MSG_TOO_FAR},
        {{-9000, 0, 0}, {9000, 2, 2}, SLICE_MSG_TOO_SPREAD},
    };
    for (const auto& c : cases) {
        MessageRecorder messages;
        auto a = make_box({0, 0, 0}, {2, 2, 2});
        auto b = make_box(c.lo, c.hi);
        SliceRun run = run_slice({a.get(), b.get()});
        EXPECT_EQ(run.outcome, SLICE_OUTCOME_FAILED);
        EXPECT_EQ(run.parts, nullptr);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), c.message);
    }
}

TEST(Slice, ObjectsFarApartSliceEachIntoItsParts)
{
    // Boxes that do not meet never cut each other, so their distance is no
    // limit; the meeting pair near +9000 is cut as usual.
    MessageRecorder messages;
    auto left = make_box({-9000, 0, 0}, {-8998, 2, 2});
    auto right = make_box({9000, 0, 0}, {9002, 2, 2});
    auto crossing = make_box({9001.25f, 0.75f, 0.5f}, {9003.25f, 2.75f, 2.5f});
    // The two boxes are 18000 apart but do not meet, so their spread is no limit.
    SliceRun apart = run_slice({left.get(), right.get()});
    ASSERT_EQ(apart.outcome, SLICE_OUTCOME_DONE);
    ASSERT_EQ(apart.pieces.size(), 2u);
    EXPECT_STREQ(apart.pieces[0]->name, "PART.1");
    EXPECT_STREQ(apart.pieces[1]->name, "PART.2");
    // Each part's frame origin is its box's centre, for example (−9000 + −8998) / 2 = −8999.
    EXPECT_NEAR(apart.pieces[0]->frame.origin.x, -8999, 1e-3);
    EXPECT_NEAR(apart.pieces[1]->frame.origin.x, 9001, 1e-3);
    SliceRun three = run_slice({left.get(), right.get(), crossing.get()});
    ASSERT_EQ(three.outcome, SLICE_OUTCOME_DONE);
    // Left stays whole, and right and crossing are cut into four pieces, five in all.
    EXPECT_EQ(three.pieces.size(), 5u);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(Slice, ObjectsFarFromTheOriginButCloseTogetherSlice)
{
    MessageRecorder messages;
    // Far from the origin but within a few units of each other, so the offset keeps the exact
    // values small.
    auto a = make_box({20000, -20000, 0}, {20002, -19998, 2});
    auto b = make_box({20001.25f, -19999.25f, 0.5f}, {20003.25f, -19997.25f, 2.5f});
    SliceRun run = run_slice({a.get(), b.get()});
    ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE);
    EXPECT_EQ(run.pieces.size(), 4u);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(Slice, SelfIntersectingObjectIsSplitButStaysOnePart)
{
    // Two boxes crossing each other, joined into one object.
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    auto b = make_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    // The two boxes merged into one object: b's edge points are shifted by 8 and its face edges by
    // 18.
    Object* both = new_object_geometry(16, 36, 24);
    ObjectPtr owner(both);
    for (int i = 0; i < 8; ++i) {
        both->points[i] = a->points[i];
        both->points[8 + i] = b->points[i];
    }
    for (int i = 0; i < 18; ++i) {
        both->edges[i] = a->edges[i];
        both->edges[18 + i] =
            Edge{{uint16_t(b->edges[i].p[0] + 8), uint16_t(b->edges[i].p[1] + 8)}};
    }
    for (int i = 0; i < 12; ++i) {
        both->faces[i] = a->faces[i];
        for (int k = 0; k < 3; ++k)
            both->faces[12 + i].e[k] = uint16_t(b->faces[i].e[k] + 18);
    }
    MessageRecorder messages;
    SliceRun run = run_slice({both});
    ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE);
    ASSERT_EQ(run.pieces.size(), 1u);
    EXPECT_GT(run.pieces[0]->face_count, 24);
    EXPECT_TRUE(part_is_valid(run.pieces[0]));
    // The faces are only split, never removed, so the volume stays 8 + 8 with the overlap counted
    // twice.
    EXPECT_NEAR(measure(run.pieces[0]).volume, 16.0, 1e-3);
}

TEST(Slice, EscStopsTheRunSilently)
{
    MessageRecorder messages;
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    auto b = make_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    // The test is asked once to drop a waiting press, then at every 16th
    // record; the third real poll reports Esc.
    struct Counter {
        int asked = 0;
        int undo_asked = 0;
    } counter;
    SliceHooks hooks;
    hooks.context = &counter;
    hooks.check_interrupt = [](void* c) {
        auto* counter = static_cast<Counter*>(c);
        return ++counter->asked == 4 ? 1 : 0;
    };
    hooks.ask_undo = [](void* c) {
        ++static_cast<Counter*>(c)->undo_asked;
        return 1;
    };
    SliceRun run = run_slice({a.get(), b.get()}, hooks);
    EXPECT_EQ(run.outcome, SLICE_OUTCOME_ABORTED);
    EXPECT_EQ(run.parts, nullptr);
    EXPECT_EQ(counter.asked, 4);
    // An aborted run never asks for undo and tells nothing.
    EXPECT_EQ(counter.undo_asked, 0);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(Slice, StatusTextAndUndoComeInOrder)
{
    MessageRecorder messages;
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    auto b = make_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    struct Log {
        std::vector<std::string> events;
        int undo_answer = 1;
    } log;
    SliceHooks hooks;
    hooks.context = &log;
    hooks.show_status = [](void* c, const char* text) {
        static_cast<Log*>(c)->events.push_back(text ? text : "<idle>");
    };
    hooks.ask_undo = [](void* c) {
        static_cast<Log*>(c)->events.push_back("undo");
        return static_cast<Log*>(c)->undo_answer;
    };
    SliceRun run = run_slice({a.get(), b.get()}, hooks);
    EXPECT_EQ(run.outcome, SLICE_OUTCOME_DONE);
    // Status text first, then the null idle call (logged as "<idle>"), and undo is asked only
    // after that.
    EXPECT_EQ(log.events, (std::vector<std::string>{SLICE_MSG_STATUS, "<idle>", "undo"}));

    log.events.clear();
    log.undo_answer = 0;
    run = run_slice({a.get(), b.get()}, hooks);
    // Declining undo gives no parts and no message.
    EXPECT_EQ(run.outcome, SLICE_OUTCOME_DECLINED);
    EXPECT_EQ(run.parts, nullptr);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(Slice, MemoryFailuresTellOnceAndLeakNothing)
{
    auto a = make_box({0, 0, 0}, {2, 2, 2});
    auto b = make_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    // Each pass fails one allocation later; the loop ends once the armed failure never fires, so
    // every allocation has been failed once.
    for (int nth = 1;; ++nth) {
        MessageRecorder messages;
        mem_fail_nth(nth);
        SliceRun run = run_slice({a.get(), b.get()});
        bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE);
            break;
        }
        if (run.outcome == SLICE_OUTCOME_DONE) {
            // A failure in a display cache refresh is told by the cache and
            // the slice goes on.
            continue;
        }
        // Any other failed allocation must end the run with no parts and exactly one message.
        EXPECT_EQ(run.outcome, SLICE_OUTCOME_NO_MEMORY) << nth;
        EXPECT_EQ(run.parts, nullptr);
        ASSERT_EQ(messages.count(), 1u) << nth;
        EXPECT_EQ(messages.last_text(), "Not enough memory");
    }
}

} // namespace

namespace {

// A flat grid of n by n unit squares at z = 0, each split along its diagonal
// from (i, j) to (i + 1, j + 1).
ObjectPtr make_grid(int n)
{
    // For n = 104: 105² = 11025 points, 2 × 104 × 105 + 104² = 32656 edges and 2 × 104² = 21632
    // faces.
    int points = (n + 1) * (n + 1);
    int edges = 2 * n * (n + 1) + n * n;
    Object* object = new_object_geometry(points, edges, 2 * n * n);
    // Points are numbered row by row, with i along x and j along y.
    auto at = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            object->points[at(i, j)] = Vector{float(i), float(j), 0};
    int e = 0;
    auto edge = [&](int a, int b) {
        object->edges[e] = Edge{{uint16_t(a), uint16_t(b)}};
        return e++;
    };
    // along_x is indexed by row then column and along_y by column then row, so each square finds
    // its four sides.
    std::vector<int> along_x(n * (n + 1)), along_y(n * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i < n; ++i)
            along_x[j * n + i] = edge(at(i, j), at(i + 1, j));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < n; ++j)
            along_y[i * n + j] = edge(at(i, j), at(i, j + 1));
    int f = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int diagonal = edge(at(i, j), at(i + 1, j + 1));
            int bottom = along_x[j * n + i], top = along_x[(j + 1) * n + i];
            int left = along_y[i * n + j], right = along_y[(i + 1) * n + j];
            // Each square gives two triangles on its diagonal: bottom, right, diagonal, then
            // diagonal, top, left.
            object->faces[f++] = Face{{uint16_t(bottom), uint16_t(right), uint16_t(diagonal)}};
            object->faces[f++] = Face{{uint16_t(diagonal), uint16_t(top), uint16_t(left)}};
        }
    return ObjectPtr(object);
}

TEST(Slice, PartOverTheCountLimitFailsTheWholeSlice)
{
    // The grid holds 32656 edges; a wall standing across its middle cuts
    // about 160 of its triangles without parting it, so its one part would
    // need more edges than an object can hold.
    auto grid = make_grid(104);
    ASSERT_EQ(grid->edge_count, 32656);
    // At y = 50.37 the wall lies between grid rows, and its x ends are not whole numbers, so it
    // meets no grid point.
    float y = 50.37f;
    auto wall = make_mesh({{10.3f, y, -1}, {90.7f, y, -1}, {90.7f, y, 1}, {10.3f, y, 1}},
                          {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{0, 1, 2}, {2, 3, 4}});
    Snapshot before_grid(grid.get()), before_wall(wall.get());
    MessageRecorder messages;
    SliceRun run = run_slice({grid.get(), wall.get()});
    EXPECT_EQ(run.outcome, SLICE_OUTCOME_FAILED);
    EXPECT_EQ(run.parts, nullptr);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), SLICE_MSG_PART_EDGES);
    // The failed part check leaves both input objects unchanged.
    EXPECT_TRUE(before_grid.same_as(grid.get()));
    EXPECT_TRUE(before_wall.same_as(wall.get()));
}

TEST(Slice, SmallerGridCutByTheWallStaysOnePart)
{
    // 40 by 40 unit squares, so the grid part's area stays 1600 after the cut.
    auto grid = make_grid(40);
    float y = 20.37f;
    auto wall = make_mesh({{5.3f, y, -1}, {30.7f, y, -1}, {30.7f, y, 1}, {5.3f, y, 1}},
                          {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{0, 1, 2}, {2, 3, 4}});
    MessageRecorder messages;
    SliceRun run = run_slice({grid.get(), wall.get()});
    ASSERT_EQ(run.outcome, SLICE_OUTCOME_DONE) << messages.last_text();
    // The grid in one piece, the wall above and below the grid's plane.
    ASSERT_EQ(run.pieces.size(), 3u);
    int grid_parts = 0;
    for (const Object* piece : run.pieces) {
        EXPECT_TRUE(part_is_valid(piece));
        if (piece->size.z == 32.0f) {
            ++grid_parts;
            // Cut triangles are split, so the grid part ends up with more faces than the grid had.
            EXPECT_GT(piece->face_count, grid->face_count);
            EXPECT_NEAR(measure(piece).area, 1600.0, 1e-2);
        }
    }
    EXPECT_EQ(grid_parts, 1);
}

} // namespace

namespace {

// The same faces with three points and three edges of their own each.
ObjectPtr as_triangle_soup(const Object* mesh)
{
    // Each face gets its own 3 points and 3 edges; the 12 faces of a box give 36 of each.
    Object* soup =
        new_object_geometry(mesh->face_count * 3, mesh->face_count * 3, mesh->face_count);
    for (int f = 0; f < mesh->face_count; ++f) {
        auto p = face_points(mesh, f);
        for (int k = 0; k < 3; ++k) {
            soup->points[f * 3 + k] = mesh->points[p[k]];
            soup->edges[f * 3 + k] = Edge{{uint16_t(f * 3 + k), uint16_t(f * 3 + (k + 1) % 3)}};
        }
        soup->faces[f] = Face{{uint16_t(f * 3), uint16_t(f * 3 + 1), uint16_t(f * 3 + 2)}};
    }
    return ObjectPtr(soup);
}

TEST(Slice, CoincidentPointsAndEdgesBecomeOneBeforeCutting)
{
    // A box given as twelve loose triangles slices like the welded box.
    auto welded = make_box({0, 0, 0}, {2, 2, 2});
    auto soup = as_triangle_soup(welded.get());
    auto b = make_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    MessageRecorder messages;
    SliceRun from_welded = run_slice({welded.get(), b.get()});
    SliceRun from_soup = run_slice({soup.get(), b.get()});
    ASSERT_EQ(from_soup.outcome, SLICE_OUTCOME_DONE);
    ASSERT_EQ(from_soup.pieces.size(), from_welded.pieces.size());
    // Welding makes the soup slice exactly like the welded box, piece for piece in the same order.
    for (size_t i = 0; i < from_soup.pieces.size(); ++i) {
        const Object* s = from_soup.pieces[i];
        const Object* w = from_welded.pieces[i];
        EXPECT_EQ(s->point_count, w->point_count);
        EXPECT_EQ(s->edge_count, w->edge_count);
        EXPECT_EQ(s->face_count, w->face_count);
        EXPECT_NEAR(measure(s).volume, measure(w).volume, 1e-6);
    }
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace

namespace {

TEST(SliceCollect, GroupsTakeEachDescendantOnceAfterItsPickedAncestor)
{
    // P has children C1 (with child G) and C2; C1 and then P are picked.
    ObjectPtr p(new_object());
    Object* c1 = new_object();
    Object* c2 = new_object();
    Object* g = new_object();
    for (auto [child, parent] : {std::pair{c1, p.get()}, {c2, p.get()}, {g, c1}}) {
        child->parent = parent;
        list_add_tail(&parent->children, &child->node);
    }
    List picked;
    list_new(&picked);
    list_add_tail(&picked, &c1->pick_node);
    list_add_tail(&picked, &p->pick_node);

    const struct {
        bool groups;
        std::vector<Object*> expected;
    } cases[] = {
        {true, {c1, g, p.get(), c2}},
        {false, {c1, p.get()}},
    };
    for (const auto& c : cases) {
        int count = 0;
        Object** objects = slice_collect_objects(&picked, c.groups, &count);
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(std::vector<Object*>(objects, objects + count), c.expected);
        slice_free_objects(objects, count);
    }
    List none;
    list_new(&none);
    int count = -1;
    // An empty pick list gives null and a count of 0.
    EXPECT_EQ(slice_collect_objects(&none, true, &count), nullptr);
    EXPECT_EQ(count, 0);
}

} // namespace

namespace {

// Each count past 32767 has its own message, faces before edges before
// points; the part is not made.
TEST(SlicePartObject, CountsPastTheLimitAreToldAndMakeNothing)
{
    const struct {
        int faces, edges, points;
        const char* message;
    } cases[] = {
        {32768, 32768, 32768, SLICE_MSG_PART_FACES},
        {3, 32768, 32768, SLICE_MSG_PART_EDGES},
        {3, 3, 32768, SLICE_MSG_PART_POINTS},
    };
    for (const auto& c : cases) {
        SliceWorkspace ws;
        slice_workspace_init(&ws);
        // Blank elements from slice_get_face, slice_get_edge and slice_get_point fill the part
        // lists; only their counts matter.
        for (int i = 0; i < c.faces; ++i)
            list_add_tail(&ws.part_faces, &slice_get_face(&ws)->node);
        for (int i = 0; i < c.edges; ++i)
            list_add_tail(&ws.part_edges, &slice_get_edge(&ws)->node);
        for (int i = 0; i < c.points; ++i)
            list_add_tail(&ws.part_points, &slice_get_point(&ws)->node);
        MessageRecorder messages;
        int result = -1;
        EXPECT_EQ(slice_build_part_object(&ws, &result), nullptr);
        EXPECT_EQ(result, SLICE_FAILED);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), c.message);
        slice_workspace_free(&ws);
    }
}

} // namespace
