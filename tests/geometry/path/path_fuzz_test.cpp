// Random knot arrays of the kind a damaged file may hold (links to anywhere,
// any flags, lengths and axes that are huge, zero or no numbers), run through
// every path routine in random order. They must neither crash nor hang nor
// touch memory they do not own (the sanitizer build watches), and the knot
// commands must leave arrays that match the knots and links that stay inside
// the array.
#include "geometry/path/knot.h"
#include "geometry/path/path_commands.h"
#include "geometry/path/path_distance.h"
#include "geometry/path/path_objects.h"
#include "geometry/path/segment.h"
#include "path_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Produces random knot arrays and edit state from a seeded mt19937, so each seed reproduces the
// same case.
class KnotFuzzer {
public:
    explicit KnotFuzzer(uint32_t seed) : random_(seed) {}

    // Uniform over 0 to n-1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }

    // Mostly ordinary values, sometimes the extremes a damaged file holds.
    float value()
    {
        // Cases 0 to 4 each come up one time in 20, so a quarter of all values are extreme or
        // special.
        switch (below(20)) {
        case 0:
            return 0.0f;
        case 1:
            return std::numeric_limits<float>::quiet_NaN();
        case 2:
            return chance(50) ? std::numeric_limits<float>::infinity()
                              : -std::numeric_limits<float>::infinity();
        case 3:
            return chance(50) ? 1e30f : -1e30f;
        case 4:
            return 1e-30f;
        default:
            return std::uniform_real_distribution<float>(-200.0f, 200.0f)(random_);
        }
    }
    // A length: mostly positive and ordinary.
    float length()
    {
        // The other 20 percent may be negative, zero, huge or NaN.
        return chance(80) ? std::uniform_real_distribution<float>(0.0f, 150.0f)(random_) : value();
    }
    Vector vector() { return Vector{value(), value(), value()}; }
    // A unit vector most of the time.
    Vector axis()
    {
        Vector v = vector();
        // The remaining 15 percent keep their raw length, which may be zero, huge or not a number.
        if (chance(85))
            vnormalize(&v);
        return v;
    }
    // A link: into the array mostly, anywhere sometimes.
    uint16_t link(int count)
    {
        // Otherwise any 16-bit index, which can point far outside the array.
        if (count > 0 && chance(85))
            return static_cast<uint16_t>(below(count));
        return static_cast<uint16_t>(below(65536));
    }

    Knot knot(int count)
    {
        Knot k{};
        // Positions are mostly ordinary so that segments have sensible lengths, while a tenth take
        // the extreme values.
        k.frame.origin = chance(90)
                             ? Vector{std::uniform_real_distribution<float>(-300, 300)(random_),
                                      std::uniform_real_distribution<float>(-300, 300)(random_),
                                      std::uniform_real_distribution<float>(-300, 300)(random_)}
                             : vector();
        k.frame.axes.X = axis();
        k.frame.axes.Y = axis();
        k.frame.axes.Z = axis();
        for (float& l : k.lengths)
            l = length();
        k.prev = link(count);
        k.next = link(count);
        // Mostly the low flag combinations, sometimes any bit pattern.
        k.flags = static_cast<uint16_t>(chance(80) ? below(8) : below(65536));
        k.extra = static_cast<uint16_t>(below(65536));
        return k;
    }

    Object* path_object()
    {
        Object* object = new_object();
        // Ten percent of objects have no knots. The rest mostly have 1 to 8, sometimes up to 40.
        int count = chance(10) ? 0 : 1 + below(chance(80) ? 8 : 40);
        if (count > 0) {
            object->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * count, MEMF_CLEAR));
            object->knot_count = static_cast<uint16_t>(count);
            // Often a proper chain, then damaged in a few places.
            bool chain = chance(50);
            bool closed = chance(50);
            for (int i = 0; i < count; i++) {
                object->knots[i] = knot(count);
                if (chain) {
                    // Every knot in a chain takes knot 0's spline flag. At i = 0 knot 0 has just
                    // been generated, so this reads its random flags before they are replaced.
                    uint16_t kind = object->knots[0].flags & KNOT_SPLINE;
                    object->knots[i].flags = kind;
                    // Prev and next links point to the neighbours, wrapping round when the chain
                    // is closed. An open chain's first knot has no prev and its last no next.
                    if (i > 0 || closed) {
                        object->knots[i].flags |= KNOT_HAS_PREV;
                        object->knots[i].prev = static_cast<uint16_t>((i + count - 1) % count);
                    }
                    if (i < count - 1 || closed) {
                        object->knots[i].flags |= KNOT_HAS_NEXT;
                        object->knots[i].next = static_cast<uint16_t>((i + 1) % count);
                    }
                }
            }
            // Zero to two random knots are then overwritten with fresh random ones, damaging the
            // chain.
            for (int spoil = below(3); spoil > 0; spoil--)
                object->knots[below(count)] = knot(count);
        }
        // The closed-path type bit is drawn independently of how the chain was linked, so type and
        // links may disagree.
        object->type = static_cast<uint16_t>(SHAPE_PLAIN | (chance(80) ? TYPE_PATH : 0) |
                                             (chance(50) ? TYPE_CLOSED_PATH : 0));
        return object;
    }

    // Random marks and picks, as the editor's picking would leave them.
    void pick(CPathEditContext* editor)
    {
        PathEditArrays& arrays = editor->path;
        arrays.picked_knot_count = 0;
        // The picked list is rebuilt from the picked bit of the random marks, so marks and list
        // always agree. The segment picks are left as they were.
        for (int i = 0; i < arrays.knot_count; i++) {
            arrays.knot_marks[i] = static_cast<uint8_t>(below(64));
            arrays.segment_marks[i] = static_cast<uint8_t>(below(64));
            if (arrays.knot_marks[i] & KNOT_MARK_PICKED)
                arrays.picked_knots[arrays.picked_knot_count++] = static_cast<uint16_t>(i);
        }
    }

    float distance()
    {
        // One sixth special values, one sixth plus or minus 1e30, the rest within 1000 either way.
        switch (below(6)) {
        case 0:
            return value();
        case 1:
            return chance(50) ? 1e30f : -1e30f;
        default:
            return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random_);
        }
    }

private:
    std::mt19937 random_;
};

// Links that a command rebuilt all lead into the array.
void expect_links_inside(const Object* object)
{
    // Only links whose flag says they exist are checked. ASSERT only returns from this helper; the
    // test loop then stops on HasFatalFailure.
    for (int i = 0; i < object->knot_count; i++) {
        const Knot& k = object->knots[i];
        if (k.flags & KNOT_HAS_PREV) {
            ASSERT_LT(k.prev, object->knot_count);
        }
        if (k.flags & KNOT_HAS_NEXT) {
            ASSERT_LT(k.next, object->knot_count);
        }
    }
}

void expect_arrays_match(const CPathEditContext& editor, const Object* object)
{
    // Whenever arrays exist they must be sized for the object's current knot count, and the pick
    // counts can never exceed it.
    ASSERT_EQ(editor.path.knot_count, object->knot_count);
    ASSERT_LE(editor.path.picked_knot_count, editor.path.knot_count);
    ASSERT_LE(editor.path.picked_segment_count, editor.path.knot_count);
}

void run_segment_routines(KnotFuzzer& fuzz, const Object* object)
{
    int count = object_knot_count(object);
    if (count == 0)
        return;
    // The two knots are copies, possibly the same knot twice, so nothing these routines do can
    // alter the object.
    Knot a = object->knots[fuzz.below(count)];
    Knot b = object->knots[fuzz.below(count)];
    path_segment_arclength(&a.frame.origin, &a.frame.axes.Y, &b.frame.origin, &b.frame.axes.Y,
                           fuzz.value());
    bezier_segment_arclength(&a.frame.origin, &a.frame.axes.Z, a.lengths[2], &b.frame.origin,
                             &b.frame.axes.X, b.lengths[0]);
    float h = path_segment_handle_length(&a.frame.origin, &a.frame.axes.Y, &b.frame.origin,
                                         &b.frame.axes.Y);
    // Finite ends and unit tangents always give a finite length.
    Vector ta = a.frame.axes.Y, tb = b.frame.axes.Y;
    // Only when both tangents are unit length, the ends are less than 1e6 apart and the dot
    // product and distance are finite is a finite handle length required. Otherwise only freedom
    // from crashes and hangs is checked.
    if (std::isfinite(vdot(&ta, &tb)) && std::isfinite(vdist(&a.frame.origin, &b.frame.origin)) &&
        std::fabs(vlength(&ta) - 1.0) < 1e-3 && std::fabs(vlength(&tb) - 1.0) < 1e-3 &&
        vdist(&a.frame.origin, &b.frame.origin) < 1e6) {
        EXPECT_TRUE(std::isfinite(h));
    }
    Knot out{};
    // The parameter is a random value, so it can lie outside 0 to 1 or be NaN.
    path_segment_frame(&out, &a, &b, fuzz.value());
    bezier_segment_split(&out, &a, &b, 0.5);
    solve_knot_segment(&a, &b);
}

TEST(PathFuzz, RandomKnotArraysNeverBreakAnyRoutine)
{
    MessageRecorder messages;
    for (uint32_t seed = 1; seed <= 1000; seed++) {
        SCOPED_TRACE(seed);
        KnotFuzzer fuzz(seed);
        FakePathEditor editor;
        editor.edit(fuzz.path_object());
        Object* object = editor.owned;
        for (int step = 0; step < 25; step++) {
            // Mostly the path edit mode, sometimes any of 14 modes, so the commands also meet
            // modes they do not expect.
            editor.pick_mode = fuzz.chance(85) ? PICK_MODE_EDIT_PATH : fuzz.below(14);
            // Random picks are only laid down while the arrays still match the object's knots.
            if (editor.path.knot_count == object->knot_count && fuzz.chance(60))
                fuzz.pick(&editor);
            switch (fuzz.below(9)) {
            case 0:
                if (path_delete_points(&editor))
                    expect_links_inside(object);
                break;
            case 1:
                if (path_split_segments(&editor))
                    expect_links_inside(object);
                break;
            case 2:
                path_break_segments(&editor);
                break;
            case 3: {
                Vector at = fuzz.vector();
                path_append_knot(&editor, &at);
                break;
            }
            case 4:
                // The object is put on the picked list only for this call and taken off again, so
                // the editor never keeps a link to it between steps.
                list_add_tail(&editor.picked_objects, &object->pick_node);
                show_path_length(&editor);
                list_remove(&object->pick_node);
                break;
            case 5: {
                AxisFrame frame;
                float used;
                path_frame_at_distance(&frame, &used, object, fuzz.distance());
                break;
            }
            case 6:
                run_segment_routines(fuzz, object);
                break;
            case 7:
                path_edit_refresh(&editor, fuzz.below(2));
                break;
            case 8:
                // Ending and restarting the session rebuilds the arrays from whatever state the
                // knots are in now.
                path_edit_end(&editor);
                path_edit_begin(&editor);
                break;
            }
            if (editor.path.records)
                expect_arrays_match(editor, object);
            // Stops at the first fatal failure so later steps do not run on state already known to
            // be bad.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Messages raised for this seed are cleared before the next seed starts.
        messages.clear();
    }
}

TEST(PathFuzz, FramesAlongRandomPathsAreReachedInBoundedTime)
{
    // Many distances per object, the wrap included: every call must return.
    for (uint32_t seed = 1000; seed < 1200; seed++) {
        KnotFuzzer fuzz(seed);
        Object* object = fuzz.path_object();
        for (int i = 0; i < 40; i++) {
            AxisFrame frame;
            // No editor is involved here: the object is measured directly, with no used out-value,
            // and then freed.
            path_frame_at_distance(&frame, nullptr, object, fuzz.distance());
        }
        free_object(object, nullptr);
    }
}

TEST(PathFuzz, MakePathFromRandomAxes)
{
    MessageRecorder messages;
    for (uint32_t seed = 2000; seed < 2100; seed++) {
        KnotFuzzer fuzz(seed);
        List objects;
        list_new(&objects);
        FakePathEditor editor;
        // Whether the editor's undo question is answered yes or no is drawn at random, mostly yes.
        editor.undo_answer = fuzz.chance(90);
        for (int n = fuzz.below(6); n > 0; n--) {
            Object* axis = new_object();
            axis->frame.origin = fuzz.vector();
            axis->frame.axes.Y = fuzz.axis();
            axis->size = fuzz.vector();
            // One axis object in ten carries an extra type bit.
            if (fuzz.chance(10))
                axis->type |= 0x0800;
            list_add_tail(&objects, &axis->node);
            // About four in five axis objects are picked, and picked_count is kept equal to the
            // number added to the list.
            if (fuzz.chance(80)) {
                list_add_tail(&editor.picked_objects, &axis->pick_node);
                editor.picked_count++;
            }
        }
        make_path_from_axes(&editor, fuzz.below(2));
        // Walks the list until a node whose next is null. Any path the call added to the list must
        // have links inside its array.
        for (Node* n = objects.head; n->next; n = n->next) {
            const Object* o = node_object(n);
            if (o->knot_count)
                expect_links_inside(o);
        }
        // The frames of whatever path came out are reachable.
        for (Node* n = objects.head; n->next; n = n->next) {
            AxisFrame frame;
            path_frame_at_distance(&frame, nullptr, node_object(n), fuzz.distance());
        }
        // Freeing the whole list also frees any path that make_path_from_axes added to it.
        free_object_list(&objects, nullptr);
    }
}

} // namespace
