// Cutting a piece loose from the rest of its object and moving it: every
// point and edge the piece shares with the rest gets a copy that only the
// piece uses, so that the piece can move alone.
#pragma once

#include "modules/effects/shredder/shredder_flight.h"
#include "modules/effects/shredder/shredder_pieces.h"

struct Object;

namespace shredder {

enum CutResult {
    CUT_DONE,     // the piece is free (also when it shared nothing)
    CUT_SKIPPED,  // told why; the piece stays joined and must not move
    CUT_NO_MEMORY // told; the call ends
};

// Cuts the faces numbered `number` in `piece` loose: shared points and edges
// are copied (appended; points flag 0x0f), the piece's faces and edges are
// renumbered to the copies, and the shape states' point blocks get entries
// for the copies. A piece that would pass 32767 points or edges stays
// joined ("Too many points", "Too many edges", once per call); so does one
// whose work maps cannot be had (" error initializing scratch data").
CutResult cut_piece(Call& call, Object* object, const int* piece, int number);

// Moves each point of the piece once: about the piece's centre by the
// flight's turn and scale, then by its displacement. Moved points keep the
// mark 0x10 (the caller clears it on every point first).
void move_piece(Object* object, const int* piece, int number, const PieceShape& shape,
                const PieceFlight& flight);

extern const char* const NO_MEMORY;

} // namespace shredder
