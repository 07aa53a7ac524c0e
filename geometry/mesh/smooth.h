// Smoothing of a mesh by moving points toward the centre of their
// neighbours, with the boundary marks that keep an open mesh's rim in place.
#pragma once

#include <cstdint>

struct Object;

// Point mark bit: smoothing leaves the point where it is. Edge mark bit: the
// edge is used by exactly one face (for a moment, while marking).
constexpr uint8_t MARK_LOCKED = 0x20;

// Sets MARK_LOCKED on every edge used by exactly one face. 1, or 0 when out of
// memory.
int mark_boundary_edges(Object* object);
// mark_boundary_edges, then every marked edge loses the mark and locks its two
// points. 1 or 0.
int mark_boundary_points(Object* object);
// |iterations| passes; each moves every free point with neighbours to
// c + f·(p - c), c the mean of its neighbours, f = k / (k + 1) for k
// neighbours (-k / (k + 1) when iterations is negative). 1, or 0 when out of
// memory with the points unchanged.
int smooth_points(Object* object, int iterations);
// With lock_perimeter the boundary points are locked first; the point locks
// are cleared afterwards.
int smooth_object(Object* object, int iterations, bool lock_perimeter);
