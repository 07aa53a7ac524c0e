// Element commands of the Detail editor that work on the current object's
// points, edges and faces: deleting picked elements with the compaction of
// the geometry arrays, the edge bits (sharp, quick), picking the sharp edges
// and random face colours. Headless: the editor saves undo, asks about state
// data and redraws around these calls.
#pragma once

#include "core/kernel/crt_rand.h"

#include <cstdint>

class CPickContext;
struct Object;
struct ObjectEditorHooks;

// Deletes elements of the object: in PICK_FACES the faces listed in picked,
// in PICK_EDGES the edges, in PICK_POINTS the points. Deleting a point
// deletes every edge on it; deleting an edge every face on it. Elements that
// name elements the object does not have (a damaged file) go too. The
// survivors keep their order, marks (without the pick bit), display-cache
// entries and per-face colours; subgroups keep their surviving faces. The
// Shape data of the object's states go when the point count changed, their
// Face Colors data when the face count changed; the Forms data and the shade
// data go. view (may be null) erases the deleted points and edges from the
// panes first. 1 when done (also when nothing was to delete); 0 when memory
// ran out, with the object unchanged.
int delete_elements(Object* object, int mode, const uint16_t* picked, int picked_count,
                    CPickContext* view, const ObjectEditorHooks* hooks);

// Each listed edge's mark becomes (mark AND and_mask) OR bits.
void set_edge_bits(Object* object, const uint16_t* edges, int count, uint8_t and_mask,
                   uint8_t bits);

// Edge bits of the Make Sharp / Make Soft / Make Quick / Unmake Quick Edges
// commands.
struct EdgeBitsRow {
    unsigned command;
    uint8_t and_mask;
    uint8_t bits;
};
extern const EdgeBitsRow edge_bits_table[4];
const EdgeBitsRow* find_edge_bits_row(unsigned command);

// Pick Sharp Edges: without keep the current picks go first; then every
// sharp edge (bit 0x80) that is not picked is picked with its end points, in
// edge order, each drawn as it is picked. Returns the number newly picked.
int pick_sharp_edges(CPickContext* ctx, bool keep);

// Gives every face of a plain object a random colour in face order.
// 0 when the colour list could not be made ("Not enough memory" told).
int randomize_object_face_colors(Object* object, CrtRand& random, const ObjectEditorHooks* hooks);
// Gives the listed faces random colours, from the last listed to the first.
int randomize_picked_face_colors(Object* object, const uint16_t* faces, int count, CrtRand& random,
                                 const ObjectEditorHooks* hooks);
