// How the shredder breaks an object into pieces: the whole object, its
// subgroups, or random patches of faces that share edges, grown by short
// random walks; faces outside the bounding subgroup stay with the object.
#pragma once

#include "core/kernel/crt_rand.h"
#include "modules/api/fx_module.h"
#include "modules/effects/shredder/shredder_fields.h"

struct Object;

namespace shredder {

// What the objects of one apply call share: the services, the random
// generator seeded once, and which warnings were given already.
struct Call {
    const FxServices* services = nullptr;
    CrtRand rand;
    bool told_bad_face = false;
    bool told_too_many = false;
};

// Fills the piece number of each face (-1: stays where it is) and returns
// the number of piece numbers used, or -1 when memory ran out. Face numbers
// out of range in the subgroups are skipped; those of the pieces' subgroups
// are reported once per call ("blech").
int form_pieces(Call& call, Object* object, const Params& params, int* piece);

} // namespace shredder
