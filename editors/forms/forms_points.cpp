// Adding and deleting points in the Forms editor: a former point adds or
// deletes slices, a section point adds or deletes section points in every key
// section alike (with their symmetric images). Each builds new arrays for
// the block and the edit object again.
#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/forms_data.h"
#include "core/model/forms_edit.h"
#include "editors/forms/forms_editor.h"

namespace {

// Arrays for the block's new counts; both or neither.
struct NewArrays {
    Vector* points = nullptr;
    uint16_t* keys = nullptr;
    int pointCount = 0;
    int keyCount = 0;

    // Stores the counts first so that release frees with matching sizes. If either allocation
    // fails, both are released and both pointers are left null.
    bool allocate(int points_, int keys_)
    {
        pointCount = points_;
        keyCount = keys_;
        points = static_cast<Vector*>(mem_alloc(std::size_t(pointCount) * sizeof(Vector), 0));
        keys = static_cast<uint16_t*>(mem_alloc(std::size_t(keyCount) * sizeof(uint16_t), 0));
        if (points && keys)
            return true;
        release();
        return false;
    }
    // Frees with the sizes recorded by allocate and then nulls the pointers; the counts are kept.
    void release()
    {
        mem_free(points, std::size_t(pointCount) * sizeof(Vector));
        mem_free(keys, std::size_t(keyCount) * sizeof(uint16_t));
        points = nullptr;
        keys = nullptr;
    }
};

// The index, within a section of P + n points, of the point inserted after
// position `after`.
int inserted_index(int after, const int* positions, int n)
{
    // Each inserted position before `after` shifts the new point one place further. Example:
    // positions {2, 5} with after 5: one position (2) lies before it, so the new point sits at 5 +
    // 1 + 1 = 7.
    int before = 0;
    for (int i = 0; i < n; ++i)
        before += positions[i] < after;
    return after + 1 + before;
}

} // namespace

void CFormsEditor::AddPoint(int point, QWidget* pane, int x, int y)
{
    FormsData* f = formsObject ? formsObject->forms : nullptr;
    if (!f || !editObject)
        return;
    const int group = forms_point_group(forms, currentKey, point);
    if (group == FORMS_GROUP_NONE)
        return;
    const bool section = group == FORMS_GROUP_SECTION;
    int positions[4] = {0, 0, 0, 0};
    int n = 0;
    // j is the clicked point's index within the current key's section; only a section add uses it.
    const int j = point - forms_section_point(forms, currentKey);
    if (section)
        n = forms_add_positions(j, forms.P, forms.symmetry, positions);
    // A section add widens every section by n; a former add keeps P and gains one slice.
    const int P = forms.P + n;
    const int S = section ? forms.S : forms.S + 1;
    const uint16_t flags = forms_layout_flags(forms);
    // Limits are checked before anything is allocated, so a refusal leaves the block as it was.
    if (!forms_within_limits(uint16_t(P), uint16_t(S), flags, uint16_t(forms.K))) {
        error_message("Too many points");
        return;
    }
    const FormsLayout next = forms_layout(uint16_t(P), uint16_t(S), flags, uint16_t(forms.K));
    NewArrays arrays;
    if (!arrays.allocate(next.points, forms.K)) {
        error_no_memory();
        return;
    }
    // Undo memory is asked for only after the arrays exist, and a refusal frees them again.
    if (!AskUndoMemory()) {
        arrays.release();
        return;
    }
    // The point picked afterwards: the one added beside the clicked point.
    int added;
    if (section) {
        forms_insert_section_points(forms, editObject->points, positions, n, arrays.points);
        mem_copy(f->key_slices, arrays.keys, std::size_t(forms.K) * sizeof(uint16_t));
        // The new point follows either the clicked point's position or its predecessor's, wrapping
        // at the section start. With P = 8 and j = 0 the candidates are 0 and 7; if neither is
        // found, the first position is used.
        int after = positions[0];
        for (int i = 0; i < n; ++i)
            if (positions[i] == j || positions[i] == (j + forms.P - 1) % forms.P) {
                after = positions[i];
                break;
            }
        // Sections are laid out key by key at the new P, so the key's base is sectionStart +
        // currentKey * P.
        added = forms.sectionStart + currentKey * P + inserted_index(after, positions, n);
    } else {
        const int slice = forms_slice_of_former(forms, point);
        forms_insert_slice(forms, editObject->points, f->key_slices, slice, arrays.points,
                           arrays.keys);
        const int line = point / forms.S;
        added = line * S + (slice < forms.S - 1 ? slice + 1 : forms.S - 1);
    }
    // If the replacement fails, the scene is still redrawn but nothing is picked or dragged.
    if (!ReplaceBlockArrays(arrays.points, arrays.keys, P, S, forms.K)) {
        RefreshScene(1);
        return;
    }
    RestartSolidView();
    RefreshScene(1);
    // The button press that added the point also drags it.
    if (PickPoint(added) && pane)
        DragPicked(pane, x, y);
}

void CFormsEditor::DeletePicked()
{
    FormsData* f = formsObject ? formsObject->forms : nullptr;
    if (!f || !editObject || !picks.points.count)
        return;
    // One mark per current point; the buffer is freed on every path below.
    auto* marks = static_cast<uint8_t*>(mem_alloc(std::size_t(forms.points), 0));
    if (!marks) {
        error_no_memory();
        return;
    }
    // P and S start at the current counts, and forms_mark_deletion rewrites them through the
    // pointers.
    int P = forms.P, S = forms.S;
    const int refusal = forms_mark_deletion(forms, f->key_slices, currentKey, picks.points.items,
                                            picks.points.count, marks, &P, &S);
    if (refusal != FORMS_DELETE_OK) {
        mem_free(marks, std::size_t(forms.points));
        // A refusal with no message still drops the picks and the highlights.
        if (const char* message = forms_delete_message(refusal))
            error_message(message);
        UnpickAll();
        ClearHighlights();
        RefreshScene(0);
        return;
    }
    const FormsLayout next =
        forms_layout(uint16_t(P), uint16_t(S), forms_layout_flags(forms), uint16_t(forms.K));
    NewArrays arrays;
    if (!arrays.allocate(next.points, forms.K)) {
        mem_free(marks, std::size_t(forms.points));
        error_no_memory();
        return;
    }
    forms_delete_marked(forms, editObject->points, f->key_slices, marks, arrays.points,
                        arrays.keys);
    // The marks are freed before the swap, because only forms_delete_marked reads them.
    mem_free(marks, std::size_t(forms.points));
    if (!ReplaceBlockArrays(arrays.points, arrays.keys, P, S, forms.K)) {
        RefreshScene(1);
        return;
    }
    RestartSolidView();
    RefreshScene(1);
}
