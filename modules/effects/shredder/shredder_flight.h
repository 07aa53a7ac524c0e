// How one piece of the shredder flies: thrown outward from the root with a
// random deviation, under gravity, bouncing on the ground with a random
// elasticity, spinning about a random axis and scaling toward a random
// final scale. The random numbers are drawn in a fixed order whatever the
// piece's time, so a piece flies the same way at every frame.
#pragma once

#include "core/kernel/crt_rand.h"
#include "modules/effects/framework/fx_vector.h"
#include "modules/effects/shredder/shredder_fields.h"

namespace shredder {

// A piece's place: its centre and the nearest, farthest and mean distance
// of its points from it.
struct PieceShape {
    FxVec centre;
    double nearest = 0, farthest = 0, mean = 0;
};

// Where the piece is after its time: moved by `displacement`, turned about
// `axis` (through the centre) by `angle`, scaled about the centre.
struct PieceFlight {
    FxVec displacement;
    FxVec axis;
    double angle = 0;
    double scale = 1;
};

// Contacts with the ground after which a piece that still bounces slides on.
constexpr int MAX_CONTACTS = 10000;

// The flight of a piece whose time is `time` (the random numbers are drawn
// also when it is 0 or less).
PieceFlight fly_piece(CrtRand& rand, const Params& params, const PieceShape& shape,
                      const FxVec& root, double time);

} // namespace shredder
