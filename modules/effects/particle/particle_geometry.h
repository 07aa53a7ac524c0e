// The particle effect's changes to an object's mesh: marked faces detached
// into free triangles, or copies of chosen faces appended as free triangles.
// New arrays come from the host and the old ones go back to it; the shape
// states' point blocks follow the new point numbers. A failure is reported
// and leaves the object's arrays as they were.
#pragma once

#include "modules/api/fx_module.h"

#include <cstdint>

struct Object;
struct Subgroup;

namespace particle {

// Work mark of the faces that move, bit 0x10 of the face flag byte.
constexpr uint8_t FACE_MOVES = 0x10;

// Each face marked FACE_MOVES gets three points and three edges of its own
// (points flag 0x0f, edges 0x8f): points, edges and faces keep their numbers
// where they can, the new ones filling freed slots first (in ascending
// order) and then the end. An edge survives when no face or an unmarked face
// uses it; a point when no edge or a surviving edge uses it. With a subgroup
// whose face count differs from the marked faces, its list becomes the marked
// faces (none: the low four bits of its mode word are cleared). When every
// edge then carries 0x80, the object loses bit 0 of its Phong switch.
// Marked faces must have valid corners. 1, or 0 after a report.
int detach_marked_faces(const FxServices* services, Object* object, Subgroup* subgroup);

// Appends `count` copies of faces chosen from the candidates (partly
// shuffled by the seed; the list is reordered) as free triangles: three new
// points (0x0f), three new edges (0x0f) and the face (0x1f, marked) with the
// source face's colours. Old elements lose bit 0x10. With a subgroup, its list
// becomes the new faces. Candidates must have valid corners; 1 <= count <=
// candidate_count. 1, or 0 after a report.
int emit_faces(const FxServices* services, Object* object, Subgroup* subgroup, int* candidates,
               int candidate_count, int count, int32_t seed);

extern const char* const TOO_MANY_FACES;
extern const char* const NO_MEMORY;

} // namespace particle
