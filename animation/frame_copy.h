// Frame copies of an object and cycle stepping. A cycle object holds key
// cells: poses (frame and size) of each object of its hierarchy at numbered
// key positions. Before a cycle is stepped to a phase, the object's frame,
// size, points, Forms vectors and brush and texture axes are copied; the
// step then poses every object from its copy.
//
// The copies live in the object's working blocks: the frame and size in
// frame_size_copy, the Forms vectors (orientation and offset) in the frame of
// the first path block (frame_path[0]), the points in frame_points, two axes
// of each map in its spare words.
#pragma once

struct Object;

// 1, or 0 when memory ran out (what was made stays attached and is freed by
// free_frame_transform).
int save_frame_copy(Object* object);
// The object and every object below it; 0 at the first failure.
int save_frame_copy_tree(Object* object);
// free_frame_transform on the object and every object below it.
void free_frame_transform_tree(Object* object);

// A cycle phase brought into 0..1: above 1 its fraction, below 0 one less
// the fraction of its opposite (exactly 0 for whole numbers).
double cycle_phase(double phase);
// The key position of a phase over a cycle of `length` key positions; within
// 0.001 of a whole number it is that number.
double key_position(double length, double phase);
// The cycle's length in key positions: the highest key-cell id of the
// hierarchy.
double cycle_length(const Object* object);

// Poses the hierarchy at the phase of its cycle: each object takes the frame
// and size of its key cells at the key position (between two cells,
// proportionally), and its geometry follows from the frame copies. Nothing
// happens to an object without key cells or frame copy.
void step_cycle_object(Object* object, double phase);
