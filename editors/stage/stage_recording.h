// Recording an edited placement into an actor's bars: the object that the
// frame evaluator built for the actor has been moved, turned or sized in the
// current frame, and its position, alignment and size become values of the
// bars at that frame. A set mask bit records its track even where no bar ends
// at the frame (a new bar is made or a running one split there); a clear bit
// still updates a bar that ends exactly at the frame.
#pragma once

struct Actor;
struct List;
struct Object;

enum RecordMask : int {
    RECORD_POSITION = 1,
    RECORD_ALIGNMENT = 2,
    RECORD_SIZE = 4,
};

// Records the object's placement into the actor's bars at `frame`, when the
// object is the actor's object of the frame (else nothing). 1, also when
// there was nothing to record; 0 when a bar could not be made (the bars
// changed before stay changed).
int record_actor_frame(Actor* actor, const Object* object, int mask, int frame);

// Records every picked object (the picked list, linked through the objects'
// pick nodes) that has an actor, and each object of its hierarchy that has
// one. Stops at the first failure: 0, else 1.
int record_picked_actors(List* picked, int mask, int frame);
