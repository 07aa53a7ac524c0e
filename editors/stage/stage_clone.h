// Object/Clone on the actors: deep copies of the picked objects' actors,
// each renamed to a name the project does not hold yet, moved up so that it
// stands apart from its original, and with the references among the copied
// actors (followed path, tracked object, association) turned to the copies.
#pragma once

#include <vector>

struct Actor;
struct List;

// Height by which a copy's position bars are raised, once for the copy
// itself and once more for every copy of the same command.
constexpr float CLONE_RAISE = 10.0f;

// Copies of the source actors, in their order, appended to `copies`; each
// copy's copy link names its source. Names are made unique against `actors`
// and the copies made before. 1; 0 when memory ran out (nothing is left in
// `copies` and `actors` is as it was).
int clone_actors(const std::vector<Actor*>& sources, List* actors, List* copies);
