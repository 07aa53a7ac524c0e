/*
 * Keeps the per-knot work arrays of a path editor in step with its current object. path_edit_begin
 * frees any old arrays, allocates zeroed ones sized to the object's knot count and fills them
 * through path_edit_refresh. path_edit_refresh rebuilds every record from the knots and resets the
 * marks unless told to keep them. path_edit_end and the destructor free the arrays.
 * path_edit_object hands out the object only while the arrays were built for its knot count, so
 * the commands never index arrays of another size.
 */
#include "geometry/path/path_edit.h"

#include "core/kernel/memory.h"
#include "geometry/path/knot.h"

#include <cstring>

namespace {

template <typename T> T* alloc_zeroed(int count, bool* ok)
{
    // Once one allocation has failed the later ones are skipped, so a single flag at the end tells
    // whether all five succeeded.
    if (!*ok)
        return nullptr;
    auto* block =
        static_cast<T*>(mem_alloc(sizeof(T) * static_cast<std::size_t>(count), MEMF_CLEAR));
    *ok = block != nullptr;
    return block;
}

// Marks every knot and segment shown and unpicked, and empties both pick
// lists.
void reset_marks(PathEditArrays* arrays)
{
    int count = arrays->knot_count;
    if (count == 0)
        return;
    // 0x0f shows each knot and segment in all four views with the picked and highlighted bits
    // clear.
    std::memset(arrays->knot_marks, KNOT_MARK_VIEWS, count);
    std::memset(arrays->segment_marks, KNOT_MARK_VIEWS, count);
    std::memset(arrays->picked_knots, 0, sizeof(uint16_t) * count);
    std::memset(arrays->picked_segments, 0, sizeof(uint16_t) * count);
    arrays->picked_knot_count = 0;
    arrays->picked_segment_count = 0;
}

} // namespace

int path_edit_arrays_alloc(PathEditArrays* arrays, int count)
{
    *arrays = PathEditArrays{};
    // A count of 0 or less leaves every field zeroed and still counts as success.
    if (count <= 0)
        return 1;
    bool ok = true;
    arrays->records = alloc_zeroed<KnotWorkRecord>(count, &ok);
    arrays->knot_marks = alloc_zeroed<uint8_t>(count, &ok);
    arrays->segment_marks = alloc_zeroed<uint8_t>(count, &ok);
    arrays->picked_knots = alloc_zeroed<uint16_t>(count, &ok);
    arrays->picked_segments = alloc_zeroed<uint16_t>(count, &ok);
    if (!ok) {
        path_edit_arrays_free(arrays);
        return 0;
    }
    // The count is set only after all five blocks exist, so a failed allocation leaves it 0 and
    // path_edit_object returns null.
    arrays->knot_count = static_cast<uint16_t>(count);
    return 1;
}

void path_edit_arrays_free(PathEditArrays* arrays)
{
    std::size_t count = arrays->knot_count;
    mem_free(arrays->records, sizeof(KnotWorkRecord) * count);
    mem_free(arrays->knot_marks, count);
    mem_free(arrays->segment_marks, count);
    mem_free(arrays->picked_knots, sizeof(uint16_t) * count);
    mem_free(arrays->picked_segments, sizeof(uint16_t) * count);
    *arrays = PathEditArrays{};
}

void path_knot_handles(KnotWorkRecord* record, const Knot* knot)
{
    std::memset(record->points, 0, sizeof record->points);
    record->knot = *knot;
    const Vector& origin = knot->frame.origin;
    // Example: origin (0,0,0), X axis (1,0,0), X length 32 gives the X handle end at (32,0,0) and
    // its grab tip at (40,0,0).
    const double x_handle = knot->lengths[KNOT_SIDE_X];
    const double z_handle = knot->lengths[KNOT_SIDE_Z];
    Vector at[KNOT_DISPLAY_POINTS];
    at[KNOT_POINT] = origin;
    vaddscaled(&at[KNOT_POINT_X_HANDLE], &origin, x_handle, &knot->frame.axes.X);
    vaddscaled(&at[KNOT_POINT_Z_HANDLE], &origin, z_handle, &knot->frame.axes.Z);
    vaddscaled(&at[KNOT_POINT_X_TIP], &origin, x_handle + KNOT_TIP_DISTANCE, &knot->frame.axes.X);
    vaddscaled(&at[KNOT_POINT_Z_TIP], &origin, z_handle + KNOT_TIP_DISTANCE, &knot->frame.axes.Z);
    for (int i = 0; i < KNOT_DISPLAY_POINTS; i++)
        cache_point_set(&record->points[i], &at[i]);
}

CPathEditContext::CPathEditContext()
{
    list_new(&picked_objects);
}

CPathEditContext::~CPathEditContext()
{
    path_edit_arrays_free(&path);
}

int path_edit_begin(CPathEditContext* editor)
{
    path_edit_arrays_free(&editor->path);
    if (!path_edit_arrays_alloc(&editor->path, object_knot_count(editor->current_object)))
        return 0;
    return path_edit_refresh(editor, 0);
}

void path_edit_end(CPathEditContext* editor)
{
    path_edit_arrays_free(&editor->path);
}

int path_edit_refresh(CPathEditContext* editor, int keep_marks)
{
    PathEditArrays* arrays = &editor->path;
    const Object* object = editor->current_object;
    int count = object_knot_count(object);
    // Old marks and picks index knots that no longer match, so new arrays always start with their
    // marks reset.
    if (count != arrays->knot_count) {
        path_edit_arrays_free(arrays);
        if (!path_edit_arrays_alloc(arrays, count))
            return 0;
        keep_marks = 0;
    }
    for (int i = 0; i < count; i++)
        path_knot_handles(&arrays->records[i], &object->knots[i]);
    if (!keep_marks)
        reset_marks(arrays);
    // The records were just rebuilt, so no knot stays under the cursor.
    arrays->current_knot = NO_KNOT;
    return 1;
}

Object* path_edit_object(const CPathEditContext* editor)
{
    Object* object = editor->current_object;
    int count = object_knot_count(object);
    if (count == 0 || count != editor->path.knot_count || !editor->path.records)
        return nullptr;
    return object;
}
