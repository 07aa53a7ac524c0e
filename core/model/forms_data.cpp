// Storing, copying and freeing the Forms data block by its counts.
#include "core/model/forms_data.h"

#include "core/model/forms_mesh.h"
#include "core/kernel/memory.h"

// The total comes from forms_point_count: formers per slice times slice_count, plus key_count
// times point_count. It matches the arrays only while the counts still describe them.
std::size_t forms_point_total(const FormsData* forms)
{
    return forms_point_count(forms->point_count, forms->slice_count, forms->flags,
                             forms->key_count);
}

FormsData* new_forms_data(uint16_t point_count, uint16_t slice_count, uint16_t flags,
                          uint16_t key_count)
{
    // The cleared block starts with both array pointers null and a zero offset. The counts are
    // stored before any array is allocated, so free_forms_block, which sizes the arrays from them,
    // can undo a partial build.
    auto* forms = static_cast<FormsData*>(mem_alloc(sizeof(FormsData), MEMF_CLEAR));
    if (!forms)
        return nullptr;
    forms->point_count = point_count;
    forms->slice_count = slice_count;
    forms->flags = flags;
    forms->key_count = key_count;
    forms->orientation = identity_axes();
    std::size_t points = forms_point_total(forms);
    bool ok = true;
    if (points > 0) {
        forms->points = static_cast<Vector*>(mem_alloc(points * sizeof(Vector), MEMF_CLEAR));
        ok = forms->points != nullptr;
    }
    if (ok && key_count > 0) {
        forms->key_slices =
            static_cast<uint16_t*>(mem_alloc(key_count * sizeof(uint16_t), MEMF_CLEAR));
        ok = forms->key_slices != nullptr;
    }
    if (!ok) {
        free_forms_block(forms);
        return nullptr;
    }
    return forms;
}

FormsData* copy_forms_data(const FormsData* forms)
{
    FormsData* copy =
        new_forms_data(forms->point_count, forms->slice_count, forms->flags, forms->key_count);
    if (!copy)
        return nullptr;
    // new_forms_data set the identity orientation, so the source's frame is written over it here.
    copy->orientation = forms->orientation;
    copy->offset = forms->offset;
    std::size_t points = forms_point_total(forms);
    // A source without an array leaves the copy's array zeroed; mem_copy takes the source first.
    if (points > 0 && forms->points)
        mem_copy(forms->points, copy->points, points * sizeof(Vector));
    if (forms->key_count > 0 && forms->key_slices)
        mem_copy(forms->key_slices, copy->key_slices, forms->key_count * sizeof(uint16_t));
    return copy;
}

void free_forms_block(FormsData* forms)
{
    if (!forms)
        return;
    mem_free(forms->points, forms_point_total(forms) * sizeof(Vector));
    mem_free(forms->key_slices, forms->key_count * sizeof(uint16_t));
    mem_free(forms, sizeof(FormsData));
}
