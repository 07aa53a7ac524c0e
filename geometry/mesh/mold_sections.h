// The rebuilding of an object for mold (extrude, replicate, spin, sweep):
// which points, edges and faces are repeated into the sections, which stay,
// and the numbering of everything in the rebuilt arrays. The placement of
// the sections is the caller's (mold.h); this file only builds the mesh and
// says where each new point comes from.
//
// Numbering. Points: the kept points in input order (Spin's two axis points
// among them), then copy 0 of the extruded points, copy 1, and so on. Edges:
// the kept edges; then for each step from copy k to copy k + 1 (a closed
// extrusion's last copy joins copy 0) the copy-k extruded edges, one rail
// per extruded point and one diagonal per extruded edge off the axis; an
// open extrusion ends with its last copy's extruded edges. Faces: the kept
// faces, then per step two side faces per extruded edge (one for an edge
// touching Spin's axis). An open extrusion of a whole object (pick modes
// Groups and Object) also holds a second copy of what was not extruded,
// after everything else in each array, for the far end.
#pragma once

#include <cstdint>
#include <vector>

struct Object;

// Pick modes mold tells apart.
constexpr int MOLD_PICK_FACES = 2;
constexpr int MOLD_PICK_EDGES = 3;

struct MoldRequest {
    int pick_mode = 1; // 0 Groups, 1 Object, 2 Faces, 3 Edges
    int sections = 1;  // s
    int closed = 0;    // s copies and the last joins the first, else s + 1
    int axis_ends = 0; // Spin: the first and last points lie on the axis
    int replicate = 0; // every element repeated, copies not joined
};

// Where a point of the rebuilt object goes.
enum MoldPlacement : uint8_t {
    MOLD_STAYS = 0,   // where it was
    MOLD_SECTION = 1, // in section `section`
    MOLD_FAR = 2,     // the far-end copy of an unextruded point (mirrored ends apply)
    MOLD_MOVED = 3,   // a picked face's inner point, moved to the last section
};

struct MoldLayout {
    int copies = 0;
    int extruded_points = 0; // P, points repeated per copy
    int extruded_edges = 0;  // E
    int axis_edges = 0;      // A, extruded edges with one end on Spin's axis
    // Per new point: the old point it comes from, how it is placed and the
    // section it is placed in (the last for MOLD_FAR and MOLD_MOVED).
    std::vector<uint16_t> source;
    std::vector<uint8_t> placement;
    std::vector<uint16_t> section;
};

enum MoldResult {
    MOLD_OK = 0,
    MOLD_TOO_MANY = 1, // a count over MAX_ELEMENTS, reported where it was found
    MOLD_NO_MEMORY = 4,
    MOLD_DAMAGED = 5,      // an edge or face names an element the object lacks
    MOLD_NOTHING_OPEN = 6, // a closed extrusion of a whole object that has no edge to extrude
};

// The message of a result ("Not enough memory", ...), empty for MOLD_OK and
// for MOLD_TOO_MANY, which has been reported already.
const char* mold_message(int result);

// Rebuilds the object's arrays for the sections. The new points are copies
// of their sources, not yet placed. On success the object holds the new
// geometry (marks of copies keep the source's view and edge bits; the new
// rails, diagonals and side faces are shown in every view; side faces take
// the colours of the lowest-numbered face on their extruded edge, in the
// element modes the lowest-numbered picked one, else the object's own);
// *previous receives a temporary object that holds the old geometry, for
// the caller to read and free. On failure nothing changed and *previous is
// null.
int mold_add_sections(Object* object, const MoldRequest& request, MoldLayout* layout,
                      Object** previous);
