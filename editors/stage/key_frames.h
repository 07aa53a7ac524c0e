// Next Brk and Prev Brk: the key frames of one track of an actor. A bar whose
// value is reached at its end frame (object file, position, alignment, size,
// globals, light, axis) has its key there; the others (association, effects,
// follow path, align to path, track to object, camera) take effect at their
// start, which is their key.
#pragma once

struct Bar;
struct List;

// Whether a bar of the type (low byte masked with 0x5f) has its key at its
// end frame.
bool bar_keys_at_end(unsigned type);
// The key frame of a bar.
int bar_key_frame(const Bar* bar);

// The key frame after (forward) or before the frame `current` in the track,
// or `current` itself when there is none.
int key_frame_search(const List* track, int current, bool forward);
