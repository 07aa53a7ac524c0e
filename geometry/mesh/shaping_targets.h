// Which objects the shaping commands (deformations, conformations, the
// deform tool) move: every picked object; in pick mode Groups each one's
// descendants too, depth first; in the element modes only the first picked
// object, the one whose elements are edited.
#pragma once

#include <vector>

struct List;
struct Object;

// Pick modes the shaping commands tell apart.
constexpr int SHAPING_PICK_GROUPS = 0;
constexpr int SHAPING_PICK_FACES = 2;
constexpr int SHAPING_PICK_POINTS = 4;

// The objects in the order they are moved; skip (may be null) is left out.
std::vector<Object*> shaping_targets(const List* picked, int pick_mode,
                                     const Object* skip = nullptr);

// The first picked object, or null.
Object* first_picked_object(const List* picked);
