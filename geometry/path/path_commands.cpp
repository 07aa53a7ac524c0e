// Break, append and path length, and what every knot command shares.
#include "geometry/path/path_commands.h"

#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_command_support.h"
#include "geometry/path/path_distance.h"

#include <cstring>

// Returns null outside Edit Path mode or when no knot is picked.
Object* path_command_object(const CPathEditContext* editor)
{
    if (editor->pick_mode != PICK_MODE_EDIT_PATH || editor->path.picked_knot_count == 0)
        return nullptr;
    return path_edit_object(editor);
}

// The shape state data are deleted before the old knots are freed, and the old count frees them,
// so knot_count must still be the old one here. The object takes ownership of knots. The editor
// takes fresh's arrays and fresh is emptied, so it no longer names arrays the editor now owns.
void path_edit_swap(CPathEditContext* editor, Object* object, Knot* knots, int count,
                    PathEditArrays* fresh, int keep_marks)
{
    states_delete_data(object, STATE_SHAPE);
    mem_free(object->knots, sizeof(Knot) * object->knot_count);
    object->knots = knots;
    object->knot_count = static_cast<uint16_t>(count);
    path_edit_arrays_free(&editor->path);
    editor->path = *fresh;
    *fresh = PathEditArrays{};
    // The arrays match the knots, so the refresh cannot fail.
    path_edit_refresh(editor, keep_marks);
    update_object_cache(object, nullptr);
}

bool begin_knot_rebuild(CPathEditContext* editor, KnotRebuild* work, int count, int total)
{
    // The knots, the flag bytes and the work arrays get total entries; map gets one per old knot.
    // On any failure the ScratchArray members are freed with work; fresh is freed here only when
    // the undo memory is refused.
    if (!work->knots.alloc(total) || !work->map.alloc(count) || !work->marked.alloc(total) ||
        !path_edit_arrays_alloc(&work->fresh, total)) {
        error_no_memory();
        return false;
    }
    if (!editor->AskUndoMemory()) {
        path_edit_arrays_free(&work->fresh);
        return false;
    }
    editor->EraseDirtyRects();
    return true;
}

void path_pick_segment(PathEditArrays* arrays, int s)
{
    // The mark makes a second pick of segment s do nothing, so picked_segments lists each segment
    // once.
    if (arrays->segment_marks[s] & KNOT_MARK_PICKED)
        return;
    arrays->segment_marks[s] |= KNOT_MARK_PICKED;
    arrays->picked_segments[arrays->picked_segment_count++] = static_cast<uint16_t>(s);
}

// For each picked knot with a next link, the link is cut and the handles of both touched knots are
// recomputed. The segment marks of cut segments are cleared and picked_segments is rebuilt from
// the remaining marks.
void path_break_segments(CPathEditContext* editor)
{
    Object* object = path_command_object(editor);
    if (!object)
        return;
    const int count = object->knot_count;
    Knot* knots = object->knots;
    PathEditArrays& arrays = editor->path;
    bool cut = false;
    for (int i = 0; i < count; i++) {
        if (!(arrays.knot_marks[i] & KNOT_MARK_PICKED) || !(knots[i].flags & KNOT_HAS_NEXT))
            continue;
        int next = knot_next(&knots[i], count);
        knots[i].flags &= ~KNOT_HAS_NEXT;
        knots[i].next = 0;
        // The other side is cut only where it leads back here.
        if (next >= 0 && knot_prev(&knots[next], count) == i) {
            knots[next].flags &= ~KNOT_HAS_PREV;
            knots[next].prev = 0;
            path_knot_handles(&arrays.records[next], &knots[next]);
        }
        path_knot_handles(&arrays.records[i], &knots[i]);
        arrays.segment_marks[i] &= ~(KNOT_MARK_PICKED | KNOT_MARK_HIGHLIGHTED);
        cut = true;
    }
    // A loop with a cut is open: the closed bit follows the links.
    if (cut)
        object->type &= ~TYPE_CLOSED_PATH;
    // Rebuilt in index order, so segments whose marks were cleared above drop out of the list.
    arrays.picked_segment_count = 0;
    for (int i = 0; i < count; i++) {
        if (arrays.segment_marks[i] & KNOT_MARK_PICKED)
            arrays.picked_segments[arrays.picked_segment_count++] = static_cast<uint16_t>(i);
    }
    editor->DrawPickedKnots();
}

// Adds one unlinked spline knot at point as the last knot, copying the old knots and every work
// array, picked lists included. Returns 1 on success. Returns 0 when there is no object, the
// arrays are out of step with the knots, the count is at MAX_ELEMENTS, or memory is short.
int path_append_knot(CPathEditContext* editor, const Vector* point)
{
    Object* object = editor->current_object;
    if (editor->pick_mode < PICK_MODE_EDIT_PATH || !object)
        return 0;
    const int count = object_knot_count(object);
    PathEditArrays& arrays = editor->path;
    // The copies below read count entries from the arrays, so their size must match the knots.
    if (count != arrays.knot_count)
        return 0;
    if (count >= MAX_ELEMENTS) {
        error_message("Too many points");
        return 0;
    }
    ScratchArray<Knot> knots;
    PathEditArrays fresh;
    if (!knots.alloc(count + 1) || !path_edit_arrays_alloc(&fresh, count + 1)) {
        error_no_memory();
        return 0;
    }
    if (count > 0) {
        std::memcpy(knots.get(), object->knots, sizeof(Knot) * count);
        std::memcpy(fresh.records, arrays.records, sizeof(KnotWorkRecord) * count);
        std::memcpy(fresh.knot_marks, arrays.knot_marks, count);
        std::memcpy(fresh.segment_marks, arrays.segment_marks, count);
        std::memcpy(fresh.picked_knots, arrays.picked_knots, sizeof(uint16_t) * count);
        std::memcpy(fresh.picked_segments, arrays.picked_segments, sizeof(uint16_t) * count);
    }
    fresh.picked_knot_count = arrays.picked_knot_count;
    fresh.picked_segment_count = arrays.picked_segment_count;

    Knot& knot = knots[count];
    knot.flags = KNOT_SPLINE;
    knot.frame.origin = *point;
    // Spline knots carry the outline plane's normal as Y; the first knot of
    // an outline takes the front view's.
    if (count > 0)
        knot.frame.axes.Y = object->knots[0].frame.axes.Y;
    else
        vset(&knot.frame.axes.Y, 0.0, 1.0, 0.0);
    // The new knot is shown in the views but is not picked.
    fresh.knot_marks[count] = KNOT_MARK_VIEWS;
    fresh.segment_marks[count] = KNOT_MARK_VIEWS;
    // release hands the new array to the object, and keep_marks 1 keeps the copied marks.
    path_edit_swap(editor, object, knots.release(), count + 1, &fresh, 1);
    return 1;
}

// In Edit Path mode it prints the summed segment lengths of the picked knots beside the total;
// otherwise it prints only the total of the first picked object. Picked indices at or past the
// knot count are skipped.
void show_path_length(CPathEditContext* editor)
{
    const bool editing = editor->pick_mode == PICK_MODE_EDIT_PATH;
    const Object* object = nullptr;
    if (editing)
        object = path_edit_object(editor);
    else if (editor->picked_objects.head->next)
        object = pick_node_object(editor->picked_objects.head);
    if (!object || !(object->type & TYPE_PATH) || object_knot_count(object) == 0)
        return;
    const float total = path_total_length(object);
    if (!editing) {
        error_printf("Path length = %.4f", static_cast<double>(total));
        return;
    }
    const PathEditArrays& arrays = editor->path;
    float picked = 0.0f;
    for (int i = 0; i < arrays.picked_knot_count && i < arrays.knot_count; i++) {
        int k = arrays.picked_knots[i];
        if (k < object->knot_count)
            picked += object->knots[k].lengths[KNOT_SEGMENT];
    }
    error_printf2("Path length (picked) = %.4f of %.4f", static_cast<double>(picked),
                  static_cast<double>(total));
}
