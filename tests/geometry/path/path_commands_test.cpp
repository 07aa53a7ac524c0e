/*
 * Tests the path editing commands (deleting points, splitting and breaking segments, appending a
 * knot, and reporting a path's length) on a FakePathEditor. The editor counts undo requests,
 * erases, redraws and pick updates, and holds the knot records, marks and picks. Checks cover the
 * links, flags and re-solved segment lengths left on the knots, the picks and marks the editor
 * ends with, and the dropping of the knot block from a stored shape state. A shared harness fails
 * each allocation in turn and demands a clean refusal every time.
 */
#include "geometry/path/path_commands.h"

#include "core/kernel/memory.h"
#include "core/model/state.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_distance.h"
#include "geometry/path/path_objects.h"
#include "geometry/path/segment.h"
#include "path_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A copy of the knots taken before the command runs, so it survives the command replacing the
// array.
std::vector<Knot> knots_of(const Object* object)
{
    return std::vector<Knot>(object->knots, object->knots + object->knot_count);
}

// Compares every byte of every knot, so any changed field or link counts as a change.
bool same_knots(const Object* object, const std::vector<Knot>& knots)
{
    return object->knot_count == knots.size() &&
           std::memcmp(object->knots, knots.data(), sizeof(Knot) * knots.size()) == 0;
}

std::vector<int> picked_segments(const CPathEditContext& editor)
{
    return std::vector<int>(editor.path.picked_segments,
                            editor.path.picked_segments + editor.path.picked_segment_count);
}

std::vector<int> picked_knots(const CPathEditContext& editor)
{
    return std::vector<int>(editor.path.picked_knots,
                            editor.path.picked_knots + editor.path.picked_knot_count);
}

// Gives the object a state holding its knots, as a stored shape would.
void add_shape_state(Object* object)
{
    // The state is named "SHAPE" and holds a knot block sized for the current count, which is what
    // has_knot_data looks up. Commands that change the knots are expected to drop this block.
    State* state = new_state("SHAPE", STATE_SHAPE);
    StateBlock* block = new_state_block(KIND_KNOTS, sizeof(Knot) * object->knot_count, 0);
    insert_state_block(state, block);
    list_add_tail(&object->states, &state->node);
}

bool has_knot_data(const Object* object)
{
    const State* state = find_state(object, "SHAPE");
    return state && find_state_block(state, KIND_KNOTS);
}

using Setup = std::function<void(FakePathEditor&)>;
using Run = std::function<int(FakePathEditor&)>;

// Runs the command with each of its allocations failing in turn: every
// failure tells "Not enough memory" once and leaves knots and arrays as they
// were, without an undo copy; once no allocation fails the command succeeds.
void expect_memory_shortage_changes_nothing(const Setup& setup, const Run& run)
{
    // The run at n fails the nth allocation. The first n at which no failure fires is the success
    // case. Allocating nothing at all would be caught by the n > 1 check, since the failure path
    // would then never be tested.
    for (int n = 1; n < 50; n++) {
        FakePathEditor editor;
        setup(editor);
        std::vector<Knot> before = knots_of(editor.owned);
        MessageRecorder messages;
        mem_fail_nth(n);
        int result = run(editor);
        // Once the injected failure has fired, it is no longer pending.
        bool failed = !mem_fail_pending();
        mem_fail_nth(0);
        if (!failed) {
            EXPECT_EQ(result, 1);
            EXPECT_GT(n, 1);
            return;
        }
        SCOPED_TRACE(n);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "Not enough memory");
        EXPECT_TRUE(same_knots(editor.owned, before));
        // The editor's own knot count must also still match the snapshot.
        EXPECT_EQ(std::size_t{editor.path.knot_count}, before.size());
        EXPECT_EQ(editor.undo_asked, 0);
    }
    // Reached only if all 49 runs hit an injected failure.
    ADD_FAILURE() << "the command never succeeded";
}

// --- Delete points ---------------------------------------------------------

TEST(PathDeletePoints, MiddleKnotIsBridgedByOneSolvedSegment)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(30, 50, 0), vec(0, 100, 0)}, false));
    add_shape_state(editor.owned);
    editor.pick_knots({1});
    MessageRecorder messages;
    ASSERT_EQ(path_delete_points(&editor), 1);
    EXPECT_EQ(messages.count(), 0u);
    const Object* path = editor.owned;
    ASSERT_EQ(path->knot_count, 2);
    EXPECT_EQ(path->knots[1].frame.origin.y, 100.0f);
    // After the bridge, the first knot keeps only its next link and the last knot keeps only its
    // previous link.
    EXPECT_EQ(path->knots[0].flags, KNOT_HAS_NEXT);
    EXPECT_EQ(path->knots[1].flags, KNOT_HAS_PREV);
    expect_links_agree(path);
    const Knot* k = path->knots;
    // The bridge's length is solved again from the new ends and their Y axes, not carried over
    // from either old segment.
    EXPECT_EQ(k[0].lengths[KNOT_SEGMENT],
              path_segment_handle_length(&k[0].frame.origin, &k[0].frame.axes.Y, &k[1].frame.origin,
                                         &k[1].frame.axes.Y));
    // The last knot of an open path has no segment, so its length is 0.
    EXPECT_EQ(k[1].lengths[KNOT_SEGMENT], 0.0f);
    // The bridge is the picked segment; nothing else is picked.
    EXPECT_EQ(picked_segments(editor), std::vector<int>{0});
    // A picked mark is the four view bits (15) plus KNOT_MARK_PICKED.
    EXPECT_EQ(editor.path.segment_marks[0], 15 | KNOT_MARK_PICKED);
    EXPECT_EQ(editor.path.picked_knot_count, 0);
    EXPECT_EQ(editor.path.knot_count, 2);
    // The editor's record copy of each knot must agree with the object's knot.
    EXPECT_EQ(std::memcmp(&editor.path.records[1].knot, &k[1], sizeof(Knot)), 0);
    // Each side effect happens exactly once: one undo copy, one erase, one redraw and one pick
    // update.
    EXPECT_EQ(editor.undo_asked, 1);
    EXPECT_EQ(editor.dirty_erased, 1);
    EXPECT_EQ(editor.knots_drawn, 1);
    EXPECT_EQ(editor.picks_updated, 1);
    EXPECT_FALSE(has_knot_data(path));
}

TEST(PathDeletePoints, LoopStaysClosedAcrossDeletedKnots)
{
    FakePathEditor editor;
    // Deleting knots 0 and 1 of this five-knot loop leaves old knots 2, 3 and 4 as new knots 0, 1
    // and 2.
    editor.edit(make_path(
        {vec(0, 0, 0), vec(50, 0, 0), vec(50, 50, 0), vec(0, 50, 0), vec(-20, 20, 0)}, true));
    editor.pick_knots({0, 1});
    ASSERT_EQ(path_delete_points(&editor), 1);
    const Object* path = editor.owned;
    ASSERT_EQ(path->knot_count, 3);
    EXPECT_TRUE(path->type & TYPE_CLOSED_PATH);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(path->knots[i].flags, KNOT_LINKED);
    expect_links_agree(path);
    // The old knot 4 now runs to the old knot 2 (new 2 -> new 0).
    EXPECT_EQ(path->knots[2].next, 0);
    // Only the segment that bridges the gap, from new knot 2, ends picked.
    EXPECT_EQ(picked_segments(editor), std::vector<int>{2});
}

TEST(PathDeletePoints, EndsLoseTheirLinks)
{
    struct Case {
        const char* what;
        std::initializer_list<int> picked;
    } cases[] = {{"first", {0}}, {"last", {3}}, {"both ends", {0, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePathEditor editor;
        // Deleting end knots bridges no gap; the knot that becomes an end loses its outward link
        // and its segment length.
        editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0), vec(0, 120, 0)}, false));
        editor.pick_knots(c.picked);
        ASSERT_EQ(path_delete_points(&editor), 1);
        const Object* path = editor.owned;
        int n = path->knot_count;
        EXPECT_FALSE(path->knots[0].flags & KNOT_HAS_PREV);
        EXPECT_FALSE(path->knots[n - 1].flags & KNOT_HAS_NEXT);
        EXPECT_EQ(path->knots[n - 1].lengths[KNOT_SEGMENT], 0.0f);
        expect_links_agree(path);
        // No gap was bridged, so nothing is picked and nothing redrawn.
        EXPECT_EQ(editor.path.picked_segment_count, 0);
        EXPECT_EQ(editor.knots_drawn, 0);
    }
}

TEST(PathDeletePoints, SplineBridgeTakesAThirdOnBothHandles)
{
    FakePathEditor editor;
    editor.edit(
        make_path({vec(0, 0, 0), vec(30, 0, 40), vec(90, 0, 0), vec(120, 0, 0)}, false, true));
    editor.pick_knots({1});
    ASSERT_EQ(path_delete_points(&editor), 1);
    const Knot* k = editor.owned->knots;
    ASSERT_EQ(editor.owned->knot_count, 3);
    Vector incoming;
    vneg(&incoming, &k[1].frame.axes.X);
    float solved = path_segment_handle_length(&k[0].frame.origin, &k[0].frame.axes.Z,
                                              &k[1].frame.origin, &incoming);
    // Both handles of the bridge take SPLINE_HANDLE_SHARE of the solved length and equal each
    // other.
    EXPECT_FLOAT_EQ(k[0].lengths[KNOT_SIDE_Z], solved * SPLINE_HANDLE_SHARE);
    EXPECT_EQ(k[0].lengths[KNOT_SIDE_Z], k[1].lengths[KNOT_SIDE_X]);
    EXPECT_EQ(picked_segments(editor), std::vector<int>{0});
}

TEST(PathDeletePoints, SplineEndsTurnTheirFreeHandle)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(30, 0, 40), vec(90, 0, 0)}, false, true));
    Knot& middle = editor.owned->knots[1];
    // Turning the incoming handle off the line of the outgoing one makes knot 1 a corner.
    middle.frame.axes.X = vec(0, 0, 1); // a corner: the handles differ
    middle.flags |= KNOT_DISCONTINUOUS;
    editor.pick_knots({0});
    // Deleting the first knot leaves the old middle knot with no incoming
    // handle: it lies opposite the outgoing one, with length 0.
    Object* path = editor.owned;
    Vector out = path->knots[1].frame.axes.Z;
    ASSERT_EQ(path_delete_points(&editor), 1);
    ASSERT_EQ(path->knot_count, 2);
    const Knot& first = path->knots[0];
    EXPECT_EQ(first.lengths[KNOT_SIDE_X], 0.0f);
    // The new first knot has no incoming segment, so its X handle is set to the negated Z handle
    // with length 0, and the corner flag stays.
    EXPECT_EQ(first.frame.axes.X.x, -out.x);
    EXPECT_EQ(first.frame.axes.X.z, -out.z);
    EXPECT_TRUE(first.flags & KNOT_DISCONTINUOUS);
}

TEST(PathDeletePoints, TooFewLeftIsRefusedForPathsAndSplines)
{
    // Three knots are always built. Each picked set would leave fewer than two knots, so every
    // case is refused with a message, and the knots, picks and undo count all stay as they were.
    struct Case {
        const char* what;
        bool spline;
        std::initializer_list<int> picked;
    } cases[] = {
        {"path, one left", false, {0, 1}},
        {"path, none left", false, {0, 1, 2}},
        {"spline, one left", true, {1, 2}},
        {"spline, none left", true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePathEditor editor;
        editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0)}, false, c.spline));
        editor.pick_knots(c.picked);
        std::vector<Knot> before = knots_of(editor.owned);
        MessageRecorder messages;
        EXPECT_EQ(path_delete_points(&editor), 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "You must leave at least two points");
        EXPECT_TRUE(same_knots(editor.owned, before));
        EXPECT_EQ(editor.undo_asked, 0);
        EXPECT_EQ(std::size_t{editor.path.picked_knot_count}, c.picked.size());
    }
}

TEST(PathDeletePoints, OnlyInEditPathWithPickedKnots)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0)}, false));
    MessageRecorder messages;
    EXPECT_EQ(path_delete_points(&editor), 0); // nothing picked
    editor.pick_knots({1});
    // Neither command acts outside PICK_MODE_EDIT_PATH; both return 0 without a message.
    for (int mode : {0, 1, 12}) {
        editor.pick_mode = mode;
        EXPECT_EQ(path_delete_points(&editor), 0);
        EXPECT_EQ(path_split_segments(&editor), 0);
    }
    // Arrays that belong to another knot count are not trusted.
    editor.pick_mode = PICK_MODE_EDIT_PATH;
    // The object now claims two knots while the editor's arrays hold three, so the commands refuse
    // and break changes nothing.
    editor.owned->knot_count = 2;
    EXPECT_EQ(path_delete_points(&editor), 0);
    EXPECT_EQ(path_split_segments(&editor), 0);
    path_break_segments(&editor);
    // The count is restored before checking that knot 1 was left untouched.
    editor.owned->knot_count = 3;
    EXPECT_EQ(editor.owned->knots[1].flags, KNOT_LINKED);
    EXPECT_EQ(editor.undo_asked, 0);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(PathDeletePoints, LinksThatLeadNowhereAreDropped)
{
    // Knot 0 runs into a ring of deleted knots (1 -> 2 -> 1) and knot 3
    // holds a previous link outside the array, as damaged files may.
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0), vec(0, 120, 0)}, false));
    Knot* k = editor.owned->knots;
    // Knot 2 links back to knot 1, so knot 0's forward chain never leaves the deleted knots. Knot
    // 3's previous index, 40000, lies outside the array.
    k[2].next = 1;
    k[3].prev = 40000;
    editor.pick_knots({1, 2});
    ASSERT_EQ(path_delete_points(&editor), 1);
    ASSERT_EQ(editor.owned->knot_count, 2);
    // Both surviving knots lose every link, and knot 0 loses its segment length too.
    EXPECT_EQ(editor.owned->knots[0].flags, 0);
    EXPECT_EQ(editor.owned->knots[1].flags, 0);
    EXPECT_EQ(editor.owned->knots[0].lengths[KNOT_SEGMENT], 0.0f);
}

TEST(PathDeletePoints, KnotsLinkedToThemselves)
{
    // Knots 0 and 1 form a loop of their own, knot 2 is a loop of one, knot
    // 3 stands alone. Deleting knot 1 leaves knot 0 a loop that only comes
    // back round to itself: it loses both links. Knot 2's own links stay.
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0), vec(0, 120, 0)}, false));
    Knot* k = editor.owned->knots;
    // Knots 0 and 1 link to each other, knot 2 links only to itself, and knot 3 has no links.
    k[0].flags = k[1].flags = k[2].flags = KNOT_LINKED;
    k[0].next = k[0].prev = 1;
    k[1].next = k[1].prev = 0;
    k[2].next = k[2].prev = 2;
    k[3].flags = 0;
    editor.pick_knots({1});
    ASSERT_EQ(path_delete_points(&editor), 1);
    ASSERT_EQ(editor.owned->knot_count, 3);
    k = editor.owned->knots;
    EXPECT_EQ(k[0].flags, 0);
    EXPECT_EQ(k[0].lengths[KNOT_SEGMENT], 0.0f);
    // Old knot 2 is now knot 1, so its self-links are renumbered to 1.
    EXPECT_EQ(k[1].flags, KNOT_LINKED);
    EXPECT_EQ(k[1].next, 1);
    EXPECT_EQ(k[1].prev, 1);
    EXPECT_EQ(editor.path.picked_segment_count, 0);
}

TEST(PathDeletePoints, RefusedUndoChangesNothing)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0)}, false));
    editor.pick_knots({1});
    // An undo answer of 0 makes each command ask once and then back out, leaving the knots, the
    // editor count and knot 1's picked mark unchanged.
    editor.undo_answer = 0;
    std::vector<Knot> before = knots_of(editor.owned);
    MessageRecorder messages;
    EXPECT_EQ(path_delete_points(&editor), 0);
    EXPECT_EQ(path_split_segments(&editor), 0);
    EXPECT_EQ(editor.undo_asked, 2);
    EXPECT_TRUE(same_knots(editor.owned, before));
    EXPECT_EQ(editor.path.knot_count, 3);
    EXPECT_EQ(editor.path.knot_marks[1], 15 | KNOT_MARK_PICKED);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(PathDeletePoints, MemoryShortageChangesNothing)
{
    expect_memory_shortage_changes_nothing(
        [](FakePathEditor& editor) {
            editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0)}, true));
            editor.pick_knots({1});
        },
        [](FakePathEditor& editor) { return path_delete_points(&editor); });
}

// --- Split segments ----------------------------------------------------------

TEST(PathSplitSegments, ClosedTwoKnotPathSplitAtBothKnots)
{
    FakePathEditor editor;
    // create_path_object(1) gives a closed two-knot path, so both of its segments are split.
    Object* created = create_path_object(1);
    ASSERT_TRUE(created);
    editor.edit(created);
    add_shape_state(created);
    const double total = knot_length_sum(created);
    editor.pick_knots({0, 1});
    ASSERT_EQ(path_split_segments(&editor), 1);
    const Object* path = editor.owned;
    ASSERT_EQ(path->knot_count, 4);
    EXPECT_TRUE(path->type & TYPE_CLOSED_PATH);
    expect_links_agree(path);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(path->knots[i].flags, KNOT_LINKED);
        // The four knots must form the ring 0→1→2→3→0.
        EXPECT_EQ(path->knots[i].next, (i + 1) % 4);
    }
    // Each half is a Hermite segment of its own, solved again, so the sum
    // stays close to the old total without matching it exactly.
    EXPECT_NEAR(knot_length_sum(path), total, 0.01 * total);
    // The new knots lie at the far sides of the loop.
    EXPECT_NEAR(path->knots[1].frame.origin.y, 0.0f, 1e-3);
    EXPECT_LT(path->knots[1].frame.origin.x, -10.0f);
    EXPECT_GT(path->knots[3].frame.origin.x, 10.0f);
    EXPECT_EQ(picked_knots(editor), (std::vector<int>{0, 1, 2, 3}));
    // Picked segments are listed in the order the command adds them, not sorted.
    EXPECT_EQ(picked_segments(editor), (std::vector<int>{0, 3, 1, 2}));
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(editor.path.knot_marks[i], 15 | KNOT_MARK_PICKED);
        EXPECT_EQ(editor.path.segment_marks[i], 15 | KNOT_MARK_PICKED);
    }
    EXPECT_FALSE(has_knot_data(path));
    EXPECT_EQ(editor.undo_asked, 1);
}

TEST(PathSplitSegments, OpenPathKeepsItsShape)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(40, 60, 0), vec(0, 100, 0)}, false));
    Object* path = editor.owned;
    // The expected new knot is computed from copies of knots 1 and 2 at t = 0.5, before the split
    // changes them.
    Knot a = path->knots[1], b = path->knots[2];
    Knot middle{};
    path_segment_frame(&middle, &a, &b, 0.5);
    editor.pick_knots({1, 2}); // the last knot has no segment to split
    ASSERT_EQ(path_split_segments(&editor), 1);
    ASSERT_EQ(path->knot_count, 4);
    expect_links_agree(path);
    const Knot& added = path->knots[2];
    EXPECT_EQ(added.flags, KNOT_LINKED);
    // The new knot's frame must match that midpoint frame bit for bit.
    EXPECT_EQ(std::memcmp(&added.frame, &middle.frame, sizeof(AxisFrame)), 0);
    EXPECT_EQ(added.lengths[KNOT_SIDE_X], middle.lengths[KNOT_SIDE_X]);
    EXPECT_EQ(path->knots[3].frame.origin.y, 100.0f);
    // Both halves solved from their own ends.
    for (int i : {1, 2}) {
        const Knot& k = path->knots[i];
        const Knot& n = path->knots[i + 1];
        EXPECT_EQ(k.lengths[KNOT_SEGMENT],
                  path_segment_handle_length(&k.frame.origin, &k.frame.axes.Y, &n.frame.origin,
                                             &n.frame.axes.Y));
    }
    // The split knot and the new one end picked; the old last knot (now 3)
    // split nothing and is picked no more.
    EXPECT_EQ(picked_knots(editor), (std::vector<int>{1, 2}));
    // The first knot's segment ends picked as well, ahead of the two halves.
    EXPECT_EQ(picked_segments(editor), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(path->knots[3].lengths[KNOT_SEGMENT], 0.0f);
}

TEST(PathSplitSegments, SplineSegmentsSplitTheirCurveAndSpareWord)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(60, 0, 30), vec(100, 0, 0)}, false, true));
    Object* path = editor.owned;
    // A spare word of 7 on the split knot ends as 3 on both halves.
    path->knots[0].extra = 7;
    // The midpoint of the whole cubic at t = 0.5 is where the new knot must sit.
    SegmentCubic whole = knot_segment_cubic(&path->knots[0], &path->knots[1]);
    Vector middle;
    segment_point(&middle, &whole, 0.5);
    editor.pick_knots({0});
    ASSERT_EQ(path_split_segments(&editor), 1);
    ASSERT_EQ(path->knot_count, 4);
    const Knot& added = path->knots[1];
    // The new knot takes the spline flag and both links.
    EXPECT_EQ(added.flags, KNOT_SPLINE | KNOT_LINKED);
    EXPECT_EQ(added.extra, 3);
    EXPECT_EQ(path->knots[0].extra, 3);
    EXPECT_NEAR(added.frame.origin.x, middle.x, 1e-4);
    EXPECT_NEAR(added.frame.origin.z, middle.z, 1e-4);
    EXPECT_EQ(added.frame.axes.Y.y, 1.0f);
    expect_links_agree(path);
}

TEST(PathSplitSegments, NothingToSplitDoesNothing)
{
    FakePathEditor editor;
    // This path has two knots; picking the last one leaves no segment to split, so the command
    // returns 0 without asking for undo.
    editor.edit(straight_path());
    editor.pick_knots({1});
    EXPECT_EQ(path_split_segments(&editor), 0);
    EXPECT_EQ(editor.owned->knot_count, 2);
    EXPECT_EQ(editor.undo_asked, 0);
}

TEST(PathSplitSegments, TooManySegmentsIsRefused)
{
    // With MAX_ELEMENTS knots already, any split would go past the limit.
    std::vector<Vector> at(MAX_ELEMENTS);
    for (int i = 0; i < MAX_ELEMENTS; i++)
        at[i] = vec(0, i, 0);
    FakePathEditor editor;
    editor.edit(make_path(at, false, true));
    editor.pick_knots({0});
    MessageRecorder messages;
    EXPECT_EQ(path_split_segments(&editor), 0);
    EXPECT_EQ(messages.last_text(), "That would result in too many segments");
    EXPECT_EQ(editor.owned->knot_count, MAX_ELEMENTS);
    EXPECT_EQ(editor.undo_asked, 0);
}

TEST(PathSplitSegments, MemoryShortageChangesNothing)
{
    expect_memory_shortage_changes_nothing(
        [](FakePathEditor& editor) {
            editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0)}, true));
            // Picks knots 0 and 2 of a closed three-knot path, so two segments are split,
            // including the closing one.
            editor.pick_knots({0, 2});
        },
        [](FakePathEditor& editor) { return path_split_segments(&editor); });
}

// --- Break segments ----------------------------------------------------------

TEST(PathBreakSegments, CutOpensTheLoopAndKeepsLengths)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(50, 0, 0), vec(50, 50, 0)}, true));
    Object* path = editor.owned;
    std::vector<Knot> before = knots_of(path);
    editor.pick_knots({1});
    // Only segment 1, the one from picked knot 1, is cut; segment 0 is also picked to show that
    // its pick survives.
    editor.path.segment_marks[0] |= KNOT_MARK_PICKED;
    editor.path.segment_marks[1] |= KNOT_MARK_PICKED | KNOT_MARK_HIGHLIGHTED;
    path_break_segments(&editor);
    EXPECT_FALSE(path->type & TYPE_CLOSED_PATH);
    EXPECT_EQ(path->knots[1].flags, KNOT_HAS_PREV);
    EXPECT_EQ(path->knots[2].flags, KNOT_HAS_NEXT);
    expect_links_agree(path);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(path->knots[i].lengths[KNOT_SEGMENT], before[i].lengths[KNOT_SEGMENT]);
    EXPECT_EQ(editor.path.records[1].knot.flags, KNOT_HAS_PREV);
    EXPECT_EQ(editor.path.records[2].knot.flags, KNOT_HAS_NEXT);
    // The cut segment loses its picked and highlighted bits but keeps its view bits.
    EXPECT_EQ(editor.path.segment_marks[1], 15);
    EXPECT_EQ(picked_segments(editor), std::vector<int>{0});
    EXPECT_EQ(editor.knots_drawn, 1);
}

TEST(PathBreakSegments, OpenEndsAndForeignLinksStay)
{
    // Knot 0 claims knot 1 as its next, but knot 1's previous link points
    // elsewhere: only knot 0's side is cut.
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(0, 80, 0)}, false));
    Object* path = editor.owned;
    // Knot 1's previous link points to knot 2, so cutting after knot 0 clears only knot 0's next
    // link.
    path->knots[1].prev = 2;
    editor.pick_knots({0});
    path_break_segments(&editor);
    EXPECT_EQ(path->knots[0].flags, 0);
    EXPECT_EQ(path->knots[1].prev, 2);
    EXPECT_TRUE(path->knots[1].flags & KNOT_HAS_PREV);
}

// --- Append knot ---------------------------------------------------------------

TEST(PathAppendKnot, NewLoneSplineKnotAtTheEnd)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(40, 0, 0)}, false, true));
    Object* path = editor.owned;
    path->knots[0].frame.axes.Y = vec(0, -1, 0);
    // The editor's arrays are rebuilt after the direct change to knot 0.
    ASSERT_EQ(path_edit_refresh(&editor, 0), 1);
    add_shape_state(path);
    editor.pick_knots({1});
    // With knot 0 current, the new knot copies knot 0's downward Y axis; afterwards no knot is
    // current.
    editor.path.current_knot = 0;
    Vector at = vec(70, 5, 20);
    ASSERT_EQ(path_append_knot(&editor, &at), 1);
    ASSERT_EQ(path->knot_count, 3);
    Knot expected{};
    expected.flags = KNOT_SPLINE;
    expected.frame.origin = at;
    expected.frame.axes.Y = vec(0, -1, 0);
    // The new knot is zero apart from the spline flag, its position and its Y axis: no links, no
    // lengths.
    EXPECT_EQ(std::memcmp(&path->knots[2], &expected, sizeof(Knot)), 0);
    EXPECT_EQ(std::memcmp(&editor.path.records[2].knot, &expected, sizeof(Knot)), 0);
    EXPECT_EQ(editor.path.knot_marks[2], 15);
    EXPECT_EQ(editor.path.segment_marks[2], 15);
    // The marks and picks of the knots that were there stay.
    EXPECT_EQ(editor.path.knot_marks[1], 15 | KNOT_MARK_PICKED);
    EXPECT_EQ(picked_knots(editor), std::vector<int>{1});
    EXPECT_EQ(editor.path.current_knot, NO_KNOT);
    EXPECT_FALSE(has_knot_data(path));
}

TEST(PathAppendKnot, FirstKnotOfAnEmptyOutline)
{
    FakePathEditor editor;
    editor.edit(new_object());
    // Appending is also accepted in pick mode 12.
    editor.pick_mode = 12;
    Vector at = vec(1, 0, 2);
    ASSERT_EQ(path_append_knot(&editor, &at), 1);
    ASSERT_EQ(editor.owned->knot_count, 1);
    // The first knot of an empty outline gets an upward Y axis.
    EXPECT_EQ(editor.owned->knots[0].frame.axes.Y.y, 1.0f);
    EXPECT_EQ(editor.path.knot_count, 1);
    EXPECT_EQ(editor.path.knot_marks[0], 15);
}

TEST(PathAppendKnot, RefusedOutsideTheKnotModesAndWhenFull)
{
    FakePathEditor editor;
    editor.edit(straight_path());
    Vector at = vec(0, 0, 0);
    MessageRecorder messages;
    // Mode 1 is refused without a message.
    editor.pick_mode = 1;
    EXPECT_EQ(path_append_knot(&editor, &at), 0);
    EXPECT_EQ(messages.count(), 0u);

    std::vector<Vector> many(MAX_ELEMENTS, vec(0, 0, 0));
    FakePathEditor full;
    // A path already holding MAX_ELEMENTS knots refuses to grow and says so.
    full.edit(make_path(many, false, true));
    EXPECT_EQ(path_append_knot(&full, &at), 0);
    EXPECT_EQ(messages.last_text(), "Too many points");
    EXPECT_EQ(full.owned->knot_count, MAX_ELEMENTS);
}

TEST(PathAppendKnot, MemoryShortageChangesNothing)
{
    expect_memory_shortage_changes_nothing(
        [](FakePathEditor& editor) { editor.edit(straight_path()); },
        [](FakePathEditor& editor) {
            Vector at = vec(3, 3, 3);
            return path_append_knot(&editor, &at);
        });
}

// --- Path length -------------------------------------------------------------

std::string formatted(const char* format, double a, double b = 0.0)
{
    // Formats the expected message with the same format string, so the comparison does not depend
    // on rounding.
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

TEST(ShowPathLength, WholeAndPickedLengths)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(0, 40, 0), vec(30, 80, 0)}, false));
    Object* path = editor.owned;
    list_add_tail(&editor.picked_objects, &path->pick_node);
    const float total = path_total_length(path);
    MessageRecorder messages;

    // Outside path editing, the whole length of the picked path is reported.
    editor.pick_mode = 0;
    show_path_length(&editor);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), formatted("Path length = %.4f", total));

    editor.pick_mode = PICK_MODE_EDIT_PATH;
    // Only knot 1's segment counts, since knot 2 is the last knot and has no segment.
    editor.pick_knots({1, 2});
    show_path_length(&editor);
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last_text(), formatted("Path length (picked) = %.4f of %.4f",
                                              path->knots[1].lengths[KNOT_SEGMENT], total));
    // The path is unlinked from the editor's pick list before the objects go away.
    list_remove(&path->pick_node);
}

TEST(ShowPathLength, SaysNothingWithoutAPath)
{
    FakePathEditor editor;
    MessageRecorder messages;
    editor.pick_mode = 0;
    // With no picked path, no path bit, or no knots, show_path_length stays silent.
    show_path_length(&editor); // nothing picked
    editor.edit(straight_path());
    Object* path = editor.owned;
    list_add_tail(&editor.picked_objects, &path->pick_node);
    path->type &= ~TYPE_PATH;
    show_path_length(&editor); // no path bit
    path->type |= TYPE_PATH;
    Knot* knots = path->knots;
    path->knots = nullptr;
    show_path_length(&editor); // no knots
    path->knots = knots;
    EXPECT_EQ(messages.count(), 0u);
    list_remove(&path->pick_node);
}

} // namespace
