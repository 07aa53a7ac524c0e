// Mesh generation for forms objects. A forms object carries a FormsData block:
// a few key cross sections of P points, the slice at which each applies, and
// former (or spacer) points that give every one of the S slices its place and
// extent. build_forms_mesh turns the block into the object's points, edges and
// faces; the object file reader calls it for every forms object it reads and
// the Forms editor after every edit.
#pragma once

#include <cstdint>

struct Object;
struct ObjectEditorHooks;

// Flags word of a forms block.
constexpr uint16_t FORMS_SECTIONS_XY = 0x0001; // sections in the X-Y plane (else Y-Z)
constexpr uint16_t FORMS_TYPE_MASK = 0x0006;   // 0 two former views, 2 one, 4 one spacer view
constexpr uint16_t FORMS_SYMMETRY_MASK = 0x0018;
constexpr uint16_t FORMS_SEALED_START = 0x0020;
constexpr uint16_t FORMS_SEALED_END = 0x0040;

// Former lines per slice for the forms type of a flags word: 4 for two former
// views, 2 for one, 1 for a spacer line.
int forms_formers_per_slice(uint16_t flags);

// Points in a block's point array: formers per slice x S + K x P.
uint32_t forms_point_count(uint16_t points_per_section, uint16_t slices, uint16_t flags,
                           uint16_t key_sections);

// Counts of the mesh that a block gives. Returns false when the block cannot
// give a mesh: a zero count, a forms type above 4, no ring left between the
// sealed ends, or a mesh beyond 32767 points, edges or faces.
struct FormsMeshCounts {
    uint32_t points;
    uint32_t edges;
    uint32_t faces;
};
bool forms_mesh_counts(uint16_t points_per_section, uint16_t slices, uint16_t flags,
                       uint16_t key_sections, FormsMeshCounts* counts);

// A 2-D box in section coordinates: u min, v min, u max, v max.
struct SectionBox {
    float u_min, v_min, u_max, v_max;
};

// Section coordinates of a point (x, y, z): u = x, v = y when sections lie in
// the X-Y plane; u = -z, v = y when they lie in the Y-Z plane.
SectionBox section_bounds(const float* section, int points, int sections_xy);

// Blends key sections a (at slice slice_a) and b (at slice_b) for slice s,
// each scaled to the mean size of the two, into out (P points), and gives the
// box of the result.
void interpolate_section(float* out, const float* section_a, const float* section_b,
                         SectionBox* out_box, const SectionBox& box_a, const SectionBox& box_b,
                         int slice, int slice_a, int slice_b, int points, int sections_xy,
                         int forms_type);

// Builds the object's points, edges and faces from its forms data, applying
// the block's orientation when asked. Arrays whose count changes (or that are
// missing) are made anew: marks 0x0f, the face colour list white, the other
// two face lists zero. 1 when built; 0, with the object untouched, when it has
// no usable forms data or memory is short. The shade data goes through the
// hooks (may be null).
int build_forms_mesh(Object* object, int apply_orientation, const ObjectEditorHooks* hooks);

// The core of build_forms_mesh on plain arrays, for callers that hold the
// block's fields themselves. The outputs must hold the counts that
// forms_mesh_counts gives; `work` holds P points. Returns false when the
// block gives no mesh.
struct FormsBlockView {
    uint16_t points_per_section; // P
    uint16_t slices;             // S
    uint16_t flags;
    uint16_t key_sections;      // K
    const float* axes;          // 9 floats, rows X, Y, Z
    const float* offset;        // 3 floats
    const float* points;        // forms_point_count triples
    const uint16_t* key_slices; // K slice numbers
};
bool forms_mesh_generate(const FormsBlockView& block, int apply_orientation, float* points,
                         uint16_t* edges, uint16_t* faces, float* work);
