// The Forms data block of a forms object: key cross sections and the former
// or spacer points that place every slice. The object model only stores,
// copies and frees the block by its counts; the Forms geometry gives the
// fields their meaning and builds the mesh from them.
#pragma once

#include "core/kernel/axis_frame.h"

#include <cstddef>
#include <cstdint>

struct Object;

struct FormsData {
    uint16_t point_count; // points per cross section (a)
    uint16_t slice_count; // slices (b)
    uint16_t flags;       // bits 1-2: forms type, which sets the formers per slice
    uint16_t key_count;   // key sections (c)
    Axes orientation;
    Vector offset;
    Vector* points;       // forms_point_total entries, owned
    uint16_t* key_slices; // key_count entries, owned
};

// Points of the block's array: formers per slice × slice_count +
// key_count × point_count.
std::size_t forms_point_total(const FormsData* forms);

// A block with zeroed arrays for these counts and identity orientation, or
// null.
FormsData* new_forms_data(uint16_t point_count, uint16_t slice_count, uint16_t flags,
                          uint16_t key_count);

// A copy of the block with its two arrays, or null.
FormsData* copy_forms_data(const FormsData* forms);

// Frees a block and its arrays; null is ignored.
void free_forms_block(FormsData* forms);
