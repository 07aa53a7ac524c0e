// Scenes of the scanline and wire renderer tests and benchmark, built in
// code, the same as the ray tracer's. The two-sphere scene: a matte red
// sphere, a mirror sphere, a glass box, a ground at height -1 and two point
// lights that cast shadows, under a sky gradient, seen at 160 x 120. The
// benchmark scene: four spheres of two hemisphere meshes each (101,120
// triangles) over a ground, two shadowed lights, 640 x 480.
#pragma once

#include "core/model/scene.h"

#include <memory>

class CPackedTarget;

// Fills the scene (render mode as given) with the two-sphere scene; its
// perfect spheres are meshed by the renderer.
void build_two_sphere_scene(CScene* scene, int mode);
// The camera of that scene on a target of width x height.
std::unique_ptr<CPackedTarget> two_sphere_target(int width, int height);

// The benchmark scene and its camera.
void build_bench_scene(CScene* scene, int mode);
std::unique_ptr<CPackedTarget> bench_target(int width, int height);
