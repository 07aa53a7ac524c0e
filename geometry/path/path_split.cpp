// Splitting (fracturing) the segments that leave the picked knots.
#include "core/kernel/messages.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_command_support.h"
#include "geometry/path/path_commands.h"
#include "geometry/path/segment.h"

namespace {

// Every segment is split at its middle.
constexpr double kSplitAt = 0.5;

} // namespace

int path_split_segments(CPathEditContext* editor)
{
    Object* object = path_command_object(editor);
    if (!object)
        return 0;
    const int count = object->knot_count;
    const Knot* old = object->knots;
    const uint8_t* marks = editor->path.knot_marks;
    auto splits = [&](int i) {
        return (marks[i] & KNOT_MARK_PICKED) && knot_next(&old[i], count) >= 0;
    };
    int added = 0;
    for (int i = 0; i < count; i++)
        added += splits(i) ? 1 : 0;
    if (added == 0)
        return 0;
    const int total = count + added;
    if (total > MAX_ELEMENTS) {
        error_message("That would result in too many segments");
        return 0;
    }

    KnotRebuild work;
    if (!begin_knot_rebuild(editor, &work, count, total))
        return 0;
    ScratchArray<Knot>& knots = work.knots;
    ScratchArray<uint16_t>& map = work.map;      // old knot -> new knot
    ScratchArray<uint8_t>& marked = work.marked; // split knots and new knots, to be picked

    // Copy in order, leaving an empty slot after each knot whose segment
    // is split.
    for (int i = 0, j = 0; i < count; i++) {
        map[i] = static_cast<uint16_t>(j);
        knots[j] = old[i];
        if (splits(i)) {
            marked[j] = marked[j + 1] = 1;
            j += 2;
        } else {
            j += 1;
        }
    }
    // Remap the copied links; a link that leads outside the array is dropped.
    for (int i = 0; i < count; i++) {
        Knot& knot = knots[map[i]];
        int prev = knot_prev(&old[i], count);
        int next = knot_next(&old[i], count);
        knot.flags &= ~KNOT_LINKED;
        knot.prev = knot.next = 0;
        if (prev >= 0) {
            knot.flags |= KNOT_HAS_PREV;
            knot.prev = map[prev];
        }
        if (next >= 0) {
            knot.flags |= KNOT_HAS_NEXT;
            knot.next = map[next];
        }
    }
    // Link each new knot between its predecessor and the predecessor's old
    // next knot, then place it on the segment.
    for (int i = 0; i < count; i++) {
        if (!splits(i))
            continue;
        const int a = map[i];
        const int slot = a + 1;
        const int b = map[knot_next(&old[i], count)];
        Knot& start = knots[a];
        Knot& fresh_knot = knots[slot];
        fresh_knot.flags = static_cast<uint16_t>((start.flags & KNOT_SPLINE) | KNOT_LINKED);
        fresh_knot.prev = static_cast<uint16_t>(a);
        fresh_knot.next = static_cast<uint16_t>(b);
        start.next = static_cast<uint16_t>(slot);
        knots[b].flags |= KNOT_HAS_PREV;
        knots[b].prev = static_cast<uint16_t>(slot);
        if (knot_is_spline(&start)) {
            start.extra = fresh_knot.extra = static_cast<uint16_t>(start.extra / 2);
            bezier_segment_split(&fresh_knot, &start, &knots[b], kSplitAt);
        } else {
            path_segment_frame(&fresh_knot, &start, &knots[b], kSplitAt);
            solve_knot_segment(&start, &fresh_knot);
            solve_knot_segment(&fresh_knot, &knots[b]);
        }
    }

    path_edit_swap(editor, object, knots.release(), total, &work.fresh, 0);
    PathEditArrays& arrays = editor->path;
    const Knot* now = object->knots;
    for (int j = 0; j < total; j++) {
        if (!marked[j])
            continue;
        arrays.knot_marks[j] |= KNOT_MARK_PICKED;
        arrays.picked_knots[arrays.picked_knot_count++] = static_cast<uint16_t>(j);
        if (knot_next(&now[j], total) >= 0)
            path_pick_segment(&arrays, j);
        int prev = knot_prev(&now[j], total);
        if (prev >= 0 && knot_next(&now[prev], total) == j)
            path_pick_segment(&arrays, prev);
    }
    editor->DrawPickedKnots();
    editor->UpdatePicks();
    return 1;
}
