// Deleting picked knots and bridging the gaps they leave.
#include "core/kernel/messages.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_command_support.h"
#include "geometry/path/path_commands.h"
#include "geometry/path/segment.h"

namespace {

// Where the link of knot `self` to knot `from` leads once the deleted knots
// are gone: from itself when it survives (a knot linked to itself included),
// else the links (previous or next) are followed on through deleted knots.
// The surviving knot reached, or -1 when the chain ends on a deleted knot,
// comes back round to the knot itself, or circles among deleted knots.
int follow_deleted(const Knot* knots, int count, const uint16_t* map, int self, int from,
                   bool forward)
{
    int at = from;
    for (int steps = 0; steps < count; steps++) {
        if (at < 0)
            return -1;
        if (map[at] != NO_KNOT)
            return at == self && steps > 0 ? -1 : at;
        at = forward ? knot_next(&knots[at], count) : knot_prev(&knots[at], count);
    }
    return -1;
}

} // namespace

int path_delete_points(CPathEditContext* editor)
{
    Object* object = path_command_object(editor);
    if (!object)
        return 0;
    const int count = object->knot_count;
    const Knot* old = object->knots;
    const uint8_t* marks = editor->path.knot_marks;
    int kept = 0;
    for (int i = 0; i < count; i++) {
        if (!(marks[i] & KNOT_MARK_PICKED))
            kept++;
    }
    if (kept == count)
        return 0;
    // Spline outlines are held to the same floor as paths: an outline of one
    // knot or none is no outline.
    if (kept < 2) {
        error_message("You must leave at least two points");
        return 0;
    }

    KnotRebuild work;
    if (!begin_knot_rebuild(editor, &work, count, kept))
        return 0;
    ScratchArray<Knot>& knots = work.knots;
    ScratchArray<uint16_t>& map = work.map;       // old knot -> new knot, NO_KNOT when deleted
    ScratchArray<uint8_t>& bridged = work.marked; // new knots whose next link was bridged

    for (int i = 0, j = 0; i < count; i++) {
        if (marks[i] & KNOT_MARK_PICKED) {
            map[i] = NO_KNOT;
        } else {
            map[i] = static_cast<uint16_t>(j);
            knots[j++] = old[i];
        }
    }

    bool opened = false;
    // Previous links first, so that the next links below see which knots
    // kept a previous neighbour.
    for (int i = 0; i < count; i++) {
        if (map[i] == NO_KNOT)
            continue;
        Knot& knot = knots[map[i]];
        if (!(knot.flags & KNOT_HAS_PREV))
            continue;
        int to = follow_deleted(old, count, map.get(), i, knot_prev(&old[i], count), false);
        if (to >= 0) {
            knot.prev = map[to];
            continue;
        }
        knot.flags &= ~KNOT_HAS_PREV;
        knot.prev = 0;
        if (knot_is_spline(&knot)) {
            knot.lengths[KNOT_SIDE_X] = 0.0f;
            if (knot.flags & KNOT_HAS_NEXT)
                vneg(&knot.frame.axes.X, &knot.frame.axes.Z);
        }
        opened = true;
    }
    for (int i = 0; i < count; i++) {
        if (map[i] == NO_KNOT)
            continue;
        Knot& knot = knots[map[i]];
        if (!(knot.flags & KNOT_HAS_NEXT))
            continue;
        int first = knot_next(&old[i], count);
        int to = follow_deleted(old, count, map.get(), i, first, true);
        if (to >= 0) {
            knot.next = map[to];
            if (to != first)
                bridged[map[i]] = 1;
            continue;
        }
        knot.flags &= ~KNOT_HAS_NEXT;
        knot.next = 0;
        if (knot_is_spline(&knot)) {
            knot.lengths[KNOT_SIDE_Z] = 0.0f;
            if (knot.flags & KNOT_HAS_PREV)
                vneg(&knot.frame.axes.Z, &knot.frame.axes.X);
        } else {
            knot.lengths[KNOT_SEGMENT] = 0.0f;
        }
        opened = true;
    }
    // The bridging segments are solved once every link is in place.
    for (int j = 0; j < kept; j++) {
        if (bridged[j])
            solve_knot_segment(&knots[j], &knots[knots[j].next]);
    }
    // A loop that lost a link is open; the closed bit follows the links.
    if (opened)
        object->type &= ~TYPE_CLOSED_PATH;

    path_edit_swap(editor, object, knots.release(), kept, &work.fresh, 0);
    PathEditArrays& arrays = editor->path;
    for (int j = 0; j < kept; j++) {
        if (bridged[j])
            path_pick_segment(&arrays, j);
    }
    if (arrays.picked_segment_count > 0) {
        editor->DrawPickedKnots();
        editor->UpdatePicks();
    }
    return 1;
}
