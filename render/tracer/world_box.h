// The box a frame is traced in, and the box its octree is built over. A
// frame gives the tracer a world box on the axes where its size is not 0
// (the project's GLOBALS actor gives one 2048 across by default), and the
// objects give it on the others; what lies outside the world box is not
// traced. The octree covers only the part of the world box the objects
// occupy: a small scene in a large box gets the tree of its own extent
// instead of one whose few cells each hold the whole scene.
#pragma once

#include "render/renderer/render_records.h"

// The world box as a centre and a size per axis: the given one where
// `givenSize` is not 0; elsewhere the objects' box (of the objects' points
// and the given box's corners) grown by 1/256, no side below 1/256 of the
// largest (or 1 when all are 0).
void trace_world_box(const Bounds& objects, const float givenCentre[3], const float givenSize[3],
                     float centre[3], float size[3]);

// The octree's root box (x min, x max, y min, y max, z min, z max): on each
// axis the world box cut to the box the objects alone would give. Where
// the objects lie wholly within the world box that is the objects' own
// box, the root of a frame without a given box; the world box as it is
// when no object lies within it.
void octree_root_box(const float worldCentre[3], const float worldSize[3], const Bounds& objects,
                     float box[6]);
